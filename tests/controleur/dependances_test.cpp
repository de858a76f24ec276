// tests/controleur/dependances_test.cpp — les inclusions entre les fichiers
// du programme : aucun dossier n'inclut un dossier au-dessus de lui, et aucun
// module (paire .h/.cpp) ne revient sur lui-même par une suite d'inclusions.
#include <gtest/gtest.h>

#include <algorithm> // std::find()
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

// Les dossiers de bas en haut ; chacun n'inclut que lui-même et ceux d'avant.
const std::vector<std::string> DOSSIERS = {"modele", "affichage", "dessin", "controleur", "mesure"};

// Pour chaque module ("controleur/clavier"), les modules qu'incluent son .h et son .cpp.
std::map<std::string, std::set<std::string>> inclusions()
{
    std::map<std::string, std::set<std::string>> graphe;
    const std::regex inclusion(R"(^\s*#\s*include\s*"([a-zA-Z]+/[a-zA-Z]+)\.h")");
    for (const std::string &dossier : DOSSIERS) {
        for (const auto &entree :
             std::filesystem::directory_iterator(std::string(VORN2_SOURCES) + "/" + dossier)) {
            const std::string extension = entree.path().extension().string();
            if (extension != ".h" && extension != ".cpp")
                continue;
            const std::string module = dossier + "/" + entree.path().stem().string();
            std::set<std::string> &inclus = graphe[module];
            std::ifstream flux(entree.path());
            std::smatch trouve;
            for (std::string ligne; std::getline(flux, ligne);)
                if (std::regex_search(ligne, trouve, inclusion) && trouve[1] != module)
                    inclus.insert(trouve[1]);
        }
    }
    return graphe;
}

int rang(const std::string &module)
{
    const std::string dossier = module.substr(0, module.find('/'));
    for (size_t i = 0; i < DOSSIERS.size(); ++i)
        if (DOSSIERS[i] == dossier)
            return static_cast<int>(i);
    return -1;
}

TEST(Dependances, AucunDossierNInclutCeuxDuDessus)
{
    const auto graphe = inclusions();
    ASSERT_TRUE(graphe.count("controleur/clavier")) << "sources introuvables";
    for (const auto &[module, inclus] : graphe)
        for (const std::string &autre : inclus) {
            EXPECT_NE(-1, rang(autre)) << module << " inclut " << autre << ", hors des dossiers";
            EXPECT_LE(rang(autre), rang(module)) << module << " inclut " << autre;
        }
}

TEST(Dependances, AucunCercleEntreLesModules)
{
    const auto graphe = inclusions();
    ASSERT_TRUE(graphe.count("controleur/clavier")) << "sources introuvables";
    // Parcours en profondeur : un module retrouvé sur le chemin en cours ferme un cercle.
    std::map<std::string, int> etat; // 1 sur le chemin, 2 fini
    std::vector<std::string> chemin;
    std::function<void(const std::string &)> visite = [&](const std::string &module) {
        etat[module] = 1;
        chemin.push_back(module);
        const auto suivants = graphe.find(module);
        if (suivants != graphe.end())
            for (const std::string &autre : suivants->second) {
                if (etat[autre] == 1) {
                    std::string cercle;
                    for (auto m = std::find(chemin.begin(), chemin.end(), autre); m != chemin.end();
                         ++m)
                        cercle += *m + " → ";
                    ADD_FAILURE() << "cercle : " << cercle << autre;
                } else if (etat[autre] == 0) {
                    visite(autre);
                }
            }
        chemin.pop_back();
        etat[module] = 2;
    };
    for (const auto &entree : graphe)
        if (etat[entree.first] == 0)
            visite(entree.first);
}

} // namespace
