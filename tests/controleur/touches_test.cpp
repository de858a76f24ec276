// tests/controleur/touches_test.cpp — les touches n'ont qu'une source, la
// table des commandes : le tableau « Clavier » du README et la légende de la
// page web nomment chacune de ses touches une fois, sous le nom qu'elle
// porte, et aucune autre.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "controleur/actions.h"

namespace
{

// Les touches d'une case : "F10 (pavé −)" donne F10 et pavé −, "a / q" donne
// a et q, "Espace, Retour arrière" Espace et Retour arrière.
void ajouteTouches(const std::string &cellule, std::vector<std::string> &touches)
{
    const std::regex separateur(R"(\s*[,/()]\s*)");
    for (std::sregex_token_iterator mot(cellule.begin(), cellule.end(), separateur, -1), fin;
         mot != fin; ++mot)
        if (!mot->str().empty())
            touches.push_back(mot->str());
}

// La première colonne des tableaux de la section « ## Commandes ».
std::vector<std::string> touchesDuReadme(std::ifstream &flux)
{
    std::vector<std::string> touches;
    bool section = false;
    for (std::string ligne; std::getline(flux, ligne);) {
        if (ligne.rfind("## ", 0) == 0)
            section = ligne == "## Commandes";
        if (!section || ligne.rfind("| ", 0) != 0 || ligne.rfind("| touches |", 0) == 0)
            continue;
        ajouteTouches(ligne.substr(2, ligne.find(" |", 1) - 2), touches);
    }
    return touches;
}

// Les termes <dt> de <details id="legende">, sauf ceux de la souris et des doigts.
std::vector<std::string> touchesDeLaLegende(std::ifstream &flux)
{
    std::vector<std::string> touches;
    bool legende = false;
    const std::regex terme("<dt>([^<]*)</dt>");
    for (std::string ligne; std::getline(flux, ligne);) {
        if (ligne.find("<details id=\"legende\"") != std::string::npos)
            legende = true;
        else if (ligne.find("</details>") != std::string::npos)
            legende = false;
        std::smatch m;
        if (!legende || !std::regex_search(ligne, m, terme))
            continue;
        const std::string nom = m[1].str();
        if (nom.rfind("Souris", 0) != 0 && nom.rfind("Doigt", 0) != 0 &&
            nom.rfind("Deux doigts", 0) != 0)
            ajouteTouches(nom, touches);
    }
    return touches;
}

struct texteDesTouches {
    const char *nom; // nom du cas de test
    const char *fichier;
    const char *lieu; // où le texte range les touches, pour les messages
    std::vector<std::string> (*lecture)(std::ifstream &flux);
};

class Touches : public ::testing::TestWithParam<texteDesTouches>
{
};

TEST_P(Touches, ChaqueToucheDeLaTableUneFoisEtAucuneAutre)
{
    const texteDesTouches &texte = GetParam();
    std::ifstream flux(std::string(VORN2_SOURCES "/") + texte.fichier);
    ASSERT_TRUE(flux) << texte.fichier << " illisible";
    std::map<std::string, int> ecrites;
    for (const std::string &touche : texte.lecture(flux))
        ecrites[touche]++;
    ASSERT_FALSE(ecrites.empty()) << "aucune touche trouvée dans " << texte.lieu;

    std::set<std::string> table;
    for (const toucheAction &ligne : actionsTouches)
        table.insert(ligne.nom);
    for (const std::string &touche : table) {
        const int fois = ecrites.count(touche) ? ecrites.at(touche) : 0;
        EXPECT_EQ(1, fois) << "« " << touche << " », touche de la table des commandes "
                           << "(controleur/actions.cpp), "
                           << (fois == 0 ? "manque dans "
                                         : "est écrite " + std::to_string(fois) + " fois dans ")
                           << texte.lieu;
    }
    for (const auto &[touche, fois] : ecrites)
        EXPECT_EQ(1u, table.count(touche))
            << "« " << touche << " », dans " << texte.lieu
            << ", n'est pas une touche de la table des commandes (controleur/actions.cpp)";
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Touches,
    ::testing::Values(texteDesTouches{"readme", "README.md",
                                      "README.md (tableau « Clavier » de la section « Commandes »)",
                                      touchesDuReadme},
                      texteDesTouches{"legende", "web/coquille.html",
                                      "web/coquille.html (légende des touches de la page)",
                                      touchesDeLaLegende}),
    [](const ::testing::TestParamInfo<texteDesTouches> &cas) { return cas.param.nom; });

} // namespace
