// fuzz/rejoue.cpp — rejoue des entrées dans une cible, sans libFuzzer : les
// cas de régression et les graines passent ainsi dans les constructions
// ordinaires (optimisée, sanitizers), par CTest. Toute propriété violée
// arrête le processus, comme sous libFuzzer.
//
// Usage : vorn2rejoue_<cible> chemin... (un fichier est une entrée ; un
// répertoire, chacun de ses fichiers, dans l'ordre des noms).
#include <algorithm>  // sort()
#include <cstdio>     // fprintf()
#include <filesystem> // parcours des répertoires
#include <fstream>    // lecture des entrées
#include <iterator>   // istreambuf_iterator
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/cible.h" // LLVMFuzzerInitialize(), LLVMFuzzerTestOneInput()

namespace fs = std::filesystem;

static bool rejoueFichier(const fs::path &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "vorn2rejoue : %s illisible\n", chemin.c_str());
        return false;
    }
    const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(texte.data()), texte.size());
    return true;
}

int main(int argc, char *argv[])
{
    LLVMFuzzerInitialize(&argc, &argv);
    int rejouees = 0;
    bool reussi = true;
    for (int i = 1; i < argc; i++) {
        std::error_code erreur;
        const fs::path chemin = argv[i];
        std::vector<fs::path> fichiers;
        if (fs::is_directory(chemin, erreur)) {
            for (const fs::directory_entry &e : fs::directory_iterator(chemin, erreur))
                if (e.is_regular_file(erreur))
                    fichiers.push_back(e.path());
            std::sort(fichiers.begin(), fichiers.end());
        } else if (fs::is_regular_file(chemin, erreur)) {
            fichiers.push_back(chemin);
        } else {
            std::fprintf(stderr, "vorn2rejoue : %s n'existe pas\n", argv[i]);
            reussi = false;
        }
        for (const fs::path &f : fichiers) {
            if (rejoueFichier(f))
                rejouees++;
            else
                reussi = false;
        }
    }
    std::fprintf(stderr, "vorn2rejoue : %d entrées rejouées\n", rejouees);
    // Aucune entrée : un chemin faux, pas un succès.
    return reussi && rejouees > 0 ? 0 : 1;
}
