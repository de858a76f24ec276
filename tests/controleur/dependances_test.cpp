// tests/controleur/dependances_test.cpp — les inclusions entre les fichiers
// du programme : aucun dossier n'inclut un dossier au-dessus de lui, aucun
// module (paire .h/.cpp) ne revient sur lui-même par une suite d'inclusions,
// la lecture de la ligne de commande ne lit que le modèle, et Xlib ne se
// voit que dans le gestionnaire de ses erreurs.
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
const std::vector<std::string> DOSSIERS = {"modele", "sauvegarde", "affichage",
                                           "dessin", "controleur", "mesure"};

// Une ligne d'inclusion : entre guillemets (un en-tête du programme) ou
// entre chevrons (une bibliothèque).
struct inclusion {
    bool guillemets;
    std::string nom; // "modele/console.h", "SDL.h", "X11/Xlib.h"
};

std::vector<inclusion> inclusionsDe(const std::filesystem::path &fichier)
{
    const std::regex ligneInclusion(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    std::vector<inclusion> inclus;
    std::ifstream flux(fichier);
    std::smatch trouve;
    for (std::string ligne; std::getline(flux, ligne);)
        if (std::regex_search(ligne, trouve, ligneInclusion))
            inclus.push_back({trouve[1] == "\"", trouve[2]});
    return inclus;
}

// Les .h et .cpp d'un dossier des sources.
std::vector<std::filesystem::path> sourcesDe(const std::string &dossier)
{
    std::vector<std::filesystem::path> fichiers;
    for (const auto &entree :
         std::filesystem::directory_iterator(std::string(VORN2_SOURCES) + "/" + dossier)) {
        const std::string extension = entree.path().extension().string();
        if (extension == ".h" || extension == ".cpp")
            fichiers.push_back(entree.path());
    }
    return fichiers;
}

// Pour chaque module ("controleur/clavier"), les modules qu'incluent son .h et son .cpp.
std::map<std::string, std::set<std::string>> inclusions()
{
    std::map<std::string, std::set<std::string>> graphe;
    const std::regex module(R"(^([a-zA-Z]+/[a-zA-Z]+)\.h$)");
    for (const std::string &dossier : DOSSIERS) {
        for (const auto &fichier : sourcesDe(dossier)) {
            const std::string nom = dossier + "/" + fichier.stem().string();
            std::set<std::string> &inclus = graphe[nom];
            std::smatch trouve;
            for (const inclusion &en : inclusionsDe(fichier))
                if (en.guillemets && std::regex_match(en.nom, trouve, module) && trouve[1] != nom)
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

// La lecture de la ligne de commande, rangée dans controleur/, se construit
// en bibliothèque sans la SDL, liée au seul modèle (l'outil de mesure et les
// cibles de fuzzing la lisent aussi) : elle n'inclut que lui et elle-même.
TEST(Dependances, LesOptionsNIncluentQueLeModele)
{
    int fichiers = 0;
    for (const auto &fichier : sourcesDe("controleur")) {
        if (fichier.stem() != "options")
            continue;
        fichiers++;
        SCOPED_TRACE(fichier.filename().string());
        for (const inclusion &en : inclusionsDe(fichier)) {
            if (en.guillemets) {
                EXPECT_TRUE(en.nom.rfind("modele/", 0) == 0 || en.nom == "controleur/options.h")
                    << en.nom;
            }
            EXPECT_NE(0u, en.nom.rfind("SDL", 0)) << en.nom;
        }
    }
    EXPECT_EQ(2, fichiers) << "controleur/options.h et options.cpp introuvables";
}

// Seul controleur/erreursX.cpp voit Xlib : seuls le programme et ses tests
// lient X11, et ses macros (None, Bool, Status...) n'en débordent pas.
TEST(Dependances, XlibNEstIncluseQueParLeGestionnaireDErreursX)
{
    int fichiers = 0;
    std::vector<std::string> dossiers = DOSSIERS;
    dossiers.insert(dossiers.end(), {"outils", "benchmarks", "fuzz"});
    for (const std::string &dossier : dossiers)
        for (const auto &fichier : sourcesDe(dossier)) {
            fichiers++;
            const std::string nom = dossier + "/" + fichier.filename().string();
            if (nom == "controleur/erreursX.cpp")
                continue;
            for (const inclusion &en : inclusionsDe(fichier))
                EXPECT_NE(0u, en.nom.rfind("X11/", 0)) << nom << " inclut " << en.nom;
        }
    EXPECT_GT(fichiers, 100) << "sources introuvables";
    // Le gestionnaire lui-même l'inclut bien : sinon ce test ne verrait rien.
    bool xlib = false;
    for (const inclusion &en :
         inclusionsDe(std::string(VORN2_SOURCES) + "/controleur/erreursX.cpp"))
        xlib = xlib || en.nom == "X11/Xlib.h";
    EXPECT_TRUE(xlib);
}

} // namespace
