// outils/etats.cpp — écrit les états préparés ("aa" à "zz", "aaa" à "ddd")
// dans le répertoire donnees/enregistrement donné, par l'enregistrement du
// programme lui-même : le format est toujours celui que relit le chargement.
//
// Usage : vorn2etats <répertoire>/donnees/enregistrement
#include <cstdio>     // fprintf()
#include <filesystem> // chemins, répertoire de travail
#include <string>
#include <system_error>

#include "modele/console.h"   // consoleChoisit(), CONSOLE_MUETTE
#include "modele/scenarios.h" // ETATS_PREPARES, scenarioPrepare()
#include "modele/systeme.h"
#include "sauvegarde/enregistrement.h" // enregistrementSauvegarde()

namespace fs = std::filesystem;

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

    // Les constructions et la sauvegarde annoncent chaque réglage et chaque
    // fichier : la console se tait, les fichiers sont vérifiés ensuite. Les
    // messages de l'outil lui-même vont toujours sur sa sortie d'erreur.
    consoleChoisit(&CONSOLE_MUETTE);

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
        const int construit = scenarioPrepare(&systeme, etat.nom);
        const bool sauve =
            construit == 0 && enregistrementSauvegarde(&systeme, etat.nom) == ENREGISTREMENT_FAIT;
        if (systeme.chaine.nombre != 0)
            systemeSuppression(&systeme);

        const bool ecrit = sauve && fs::exists(parametres) && fs::exists(positions);
        if (!ecrit) {
            std::fprintf(stderr, "vorn2etats : état %s non écrit\n", etat.nom);
            echecs++;
        }
    }
    std::fprintf(stderr, "vorn2etats : %d états préparés écrits\n", NOMBRE_ETATS_PREPARES - echecs);
    return echecs == 0 ? 0 : 1;
}
