// outils/etats.cpp — écrit les états préparés ("aa" à "zz", "aaa" à "ddd")
// dans le répertoire donnees/enregistrement donné, par l'enregistrement du
// programme lui-même : le format est toujours celui que relit le chargement.
//
// Usage : vorn2etats <répertoire>/donnees/enregistrement
#include <cstdio>     // fprintf(), fflush()
#include <fcntl.h>    // open()
#include <filesystem> // chemins, répertoire de travail
#include <string>
#include <system_error>
#include <unistd.h> // dup(), dup2(), close()

#include "modele/enregistrement.h" // enregistrementSauvegarde()
#include "modele/scenarios.h"           // ETATS_PREPARES, scenarioPrepare()
#include "modele/systeme.h"

namespace fs = std::filesystem;

// Les constructions et la sauvegarde annoncent chaque réglage et chaque
// fichier sur la console : on la fait taire le temps de l'écriture, les
// fichiers sont vérifiés ensuite.
struct console {
    int sortie;
    int erreur;
};

static console consoleMuette()
{
    std::fflush(stdout);
    std::fflush(stderr);
    console sauve{dup(1), dup(2)};
    const int nul = open("/dev/null", O_WRONLY);
    if (nul >= 0) {
        dup2(nul, 1);
        dup2(nul, 2);
        close(nul);
    }
    return sauve;
}

static void consoleRendue(console sauve)
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (sauve.sortie >= 0) {
        dup2(sauve.sortie, 1);
        close(sauve.sortie);
    }
    if (sauve.erreur >= 0) {
        dup2(sauve.erreur, 2);
        close(sauve.erreur);
    }
}

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage : vorn2etats <répertoire donnees/enregistrement>\n");
        return 1;
    }
    fs::path repertoire = fs::path(argv[1]).lexically_normal();
    if (!repertoire.has_filename()) // barre finale
        repertoire = repertoire.parent_path();
    if (repertoire.filename() != "enregistrement" ||
        repertoire.parent_path().filename() != "donnees") {
        std::fprintf(stderr, "vorn2etats : %s ne finit pas par donnees/enregistrement\n", argv[1]);
        return 1;
    }
    std::error_code erreur;
    fs::create_directories(repertoire, erreur);
    // L'enregistrement écrit sous ./donnees/enregistrement.
    const fs::path travail = repertoire.parent_path().parent_path();
    if (!travail.empty())
        fs::current_path(travail, erreur);
    if (erreur) {
        std::fprintf(stderr, "vorn2etats : répertoire %s inaccessible (%s)\n", argv[1],
                     erreur.message().c_str());
        return 1;
    }

    int echecs = 0;
    for (int j = 0; j < NOMBRE_ETATS_PREPARES; j++) {
        const etatPrepare &etat = ETATS_PREPARES[j];
        // Un fichier d'un passage précédent ne doit pas passer pour écrit.
        const std::string base = "donnees/enregistrement/";
        const std::string parametres = base + "parametre_" + etat.nom + ".vorn";
        const std::string positions = base + "position_" + etat.nom + ".vorn";
        fs::remove(parametres, erreur);
        fs::remove(positions, erreur);

        systeme systeme{};
        const console sauve = consoleMuette();
        const int construit = scenarioPrepare(&systeme, etat.nom);
        if (construit == 0)
            enregistrementSauvegarde(&systeme, etat.nom);
        if (systeme.premier != nullptr)
            systemeSuppression(&systeme);
        consoleRendue(sauve);

        const bool ecrit = fs::exists(parametres) && fs::exists(positions);
        if (construit != 0 || !ecrit) {
            std::fprintf(stderr, "vorn2etats : état %s non écrit\n", etat.nom);
            echecs++;
        }
    }
    std::fprintf(stderr, "vorn2etats : %d états préparés écrits\n", NOMBRE_ETATS_PREPARES - echecs);
    return echecs == 0 ? 0 : 1;
}
