// tests/controleur/actions_test.cpp — la table des commandes face au README :
// chaque touche de la table y figure sous le nom qu'elle porte, et ce nom est
// bien celui de sa touche.
#include "montage.h"

#include <cctype> // toupper()
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{

// Les touches de la première colonne du tableau de la section « Commandes »
// du README : "F10 (pavé −)" donne F10 et pavé −, "a / q" donne a et q.
std::set<std::string> touchesDuReadme()
{
    std::ifstream flux(VORN2_SOURCES "/README.md");
    std::set<std::string> touches;
    bool section = false;
    const std::regex separateur(R"(\s*[,/()]\s*)");
    for (std::string ligne; std::getline(flux, ligne);) {
        if (ligne.rfind("## ", 0) == 0)
            section = ligne == "## Commandes";
        if (!section || ligne.rfind("| ", 0) != 0 || ligne.rfind("| touches |", 0) == 0)
            continue;
        const std::string cellule = ligne.substr(2, ligne.find(" |", 1) - 2);
        for (std::sregex_token_iterator mot(cellule.begin(), cellule.end(), separateur, -1), fin;
             mot != fin; ++mot)
            if (!mot->str().empty())
                touches.insert(mot->str());
    }
    return touches;
}

TEST(Actions, LeReadmeNommeChaqueToucheDeLaTableEtRienDePlus)
{
    const std::set<std::string> readme = touchesDuReadme();
    ASSERT_FALSE(readme.empty()) << "tableau des commandes introuvable dans le README";
    std::set<std::string> table;
    for (const toucheAction &ligne : actionsTouches)
        table.insert(ligne.nom);
    for (const std::string &nom : table)
        EXPECT_EQ(1u, readme.count(nom)) << nom << " : absente du README";
    for (const std::string &nom : readme)
        EXPECT_EQ(1u, table.count(nom)) << nom << " : au README mais pas dans la table";
}

// Le nom d'une ligne, que le README reprend, désigne bien sa touche : les
// noms de la SDL servent de référence.
TEST(Actions, LeNomDeChaqueLigneEstCeluiDeSaTouche)
{
    const std::map<std::string, std::string> sdl = {
        {"Retour arrière", "Backspace"},
        {"Espace", "Space"},
        {"Entrée", "Return"},
        {"Échap", "Escape"},
        {"→", "Right"},
        {"←", "Left"},
        {"↑", "Up"},
        {"↓", "Down"},
        {"pavé −", "Keypad -"},
        {"pavé +", "Keypad +"},
    };
    const std::map<int, std::string> lettres = {{AVEC_CTRL_MAJ, "Shift+Ctrl+lettre"},
                                                {AVEC_MAJ, "Shift+lettre"},
                                                {AVEC_CTRL, "Ctrl+lettre"}};
    for (const toucheAction &ligne : actionsTouches) {
        SCOPED_TRACE(ligne.nom);
        if (ligne.touche == TOUTE_LETTRE) {
            EXPECT_EQ(lettres.at(ligne.modificateurs), ligne.nom);
            continue;
        }
        EXPECT_EQ(AVEC_RIEN, ligne.modificateurs);
        const std::string nom = ligne.nom;
        // Une lettre porte son nom en minuscule, la SDL le donne en capitale.
        std::string attendu = sdl.count(nom) ? sdl.at(nom) : nom;
        if (attendu.size() == 1)
            attendu[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(attendu[0])));
        EXPECT_EQ(attendu, SDL_GetKeyName(ligne.touche));
    }
}

} // namespace
