// fuzz/graines.cpp — fait les graines de la cible des emplacements à partir
// des états préparés (ceux qu'écrit vorn2etats) : une entrée par emplacement,
// à la forme de fuzz/entree.h, nommée comme lui.
//
// Usage : vorn2graines <répertoire donnees/enregistrement> <répertoire des graines>
#include <cstdio>     // fprintf()
#include <filesystem> // parcours des états préparés
#include <fstream>    // lecture et écriture des fichiers
#include <iterator>   // istreambuf_iterator
#include <string>
#include <system_error>

#include "fuzz/entree.h" // entreeCompose(), REGLAGE_GRAINE

namespace fs = std::filesystem;

static bool lis(const fs::path &chemin, std::string *texte)
{
    std::ifstream f(chemin, std::ios::binary);
    if (!f)
        return false;
    texte->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage : vorn2graines <donnees/enregistrement> <graines>\n");
        return 1;
    }
    const fs::path source = argv[1];
    const fs::path sortie = argv[2];
    std::error_code erreur;
    fs::create_directories(sortie, erreur);
    const std::string prefixe = "parametre_";
    const std::string suffixe = ".vorn";
    int ecrites = 0;
    for (const fs::directory_entry &e : fs::directory_iterator(source, erreur)) {
        const std::string fichier = e.path().filename().string();
        if (fichier.rfind(prefixe, 0) != 0 || fichier.size() <= prefixe.size() + suffixe.size() ||
            fichier.compare(fichier.size() - suffixe.size(), suffixe.size(), suffixe) != 0)
            continue;
        const std::string nom =
            fichier.substr(prefixe.size(), fichier.size() - prefixe.size() - suffixe.size());
        std::string parametres;
        std::string positions;
        if (!lis(e.path(), &parametres) ||
            !lis(source / ("position_" + nom + suffixe), &positions)) {
            std::fprintf(stderr, "vorn2graines : emplacement %s incomplet\n", nom.c_str());
            return 1;
        }
        std::ofstream f(sortie / nom, std::ios::binary | std::ios::trunc);
        f << entreeCompose(REGLAGE_GRAINE, parametres, positions);
        if (!f.flush()) {
            std::fprintf(stderr, "vorn2graines : %s non écrit\n", (sortie / nom).c_str());
            return 1;
        }
        ecrites++;
    }
    if (erreur || ecrites == 0) {
        std::fprintf(stderr, "vorn2graines : aucun état préparé dans %s\n", argv[1]);
        return 1;
    }
    std::fprintf(stderr, "vorn2graines : %d graines écrites\n", ecrites);
    return 0;
}
