// mesure/commandes.cpp — la table des commandes de l'outil de mesure.
#include "mesure/commandes.h"

#include <cstring> // strcmp()

#include "mesure/courbe.h"
#include "mesure/diagramme.h"
#include "mesure/image.h"
#include "mesure/joindre.h"
#include "mesure/mots.h" // MOTS_DU_FICHIER
#include "mesure/serie.h"
#include "mesure/spectre.h"

namespace
{

// Les réglages du programme, les lignes du fichier de paramètres et ce que
// toutes les mesures partagent.
#define MOTS_COMMUNS                                                                               \
    "nombre", "dt", "soliton", "equation", "duree", "etat", "temps", "sortie", "enregistre",       \
        "repertoire", MOTS_DU_FICHIER

// The table stores no length for these lists, so the closing nullptr is what ends a walk through
// one; a word placed after it would not be seen.
const char *const MOTS_SERIE[] = {MOTS_COMMUNS, "echantillon", nullptr};
const char *const MOTS_DIAGRAMME[] = {MOTS_COMMUNS, "echantillon", "grandeur",
                                      "donnees",    "taille",      nullptr};
const char *const MOTS_IMAGE[] = {MOTS_COMMUNS, "support", "taille", nullptr};
const char *const MOTS_COURBE[] = {MOTS_COMMUNS,  "gamma",  "attente",   "retour",
                                   "independant", "partie", "graphique", nullptr};
const char *const MOTS_SPECTRE[] = {MOTS_COMMUNS, "bruit", "graine", "graphique", nullptr};
// The common words are left out: sortie is the one word accepted, and the rest of the command line
// is file names, as the last field of its row says.
const char *const MOTS_JOINDRE[] = {"sortie", nullptr};

#undef MOTS_COMMUNS

} // namespace

// Rows are filled by position, so a field added to commandeMesure must take the same place here.
const commandeMesure COMMANDES_MESURE[] = {
    {"serie", "série temporelle CSV : énergies, charge, tension", MOTS_SERIE, ".csv", 10.0,
     serieExecute, false},
    {"diagramme", "diagramme espace-temps PNG (et sa matrice CSV)", MOTS_DIAGRAMME, ".png", 10.0,
     diagrammeExecute, false},
    {"image", "image PNG de la fenêtre du programme", MOTS_IMAGE, ".png", 0.0, imageExecute, false},
    {"courbe", "courbe courant-tension CSV (et sa figure PNG) d'un balayage de γ", MOTS_COURBE,
     ".csv", COURBE_TEMPS_DEFAUT, courbeExecute, false},
    {"spectre", "spectre des ondes linéaires CSV (et son image PNG)", MOTS_SPECTRE, ".csv",
     SPECTRE_TEMPS_DEFAUT, spectreExecute, false},
    {"joindre", "joint les parts d'une courbe : joindre [sortie F] PARTS.csv...", MOTS_JOINDRE,
     ".csv", 0.0, joindreExecute, true},
};
// Computed from the array, 6 with the present rows, so a new row needs no change here.
const int NOMBRE_COMMANDES_MESURE = int(sizeof(COMMANDES_MESURE) / sizeof(COMMANDES_MESURE[0]));

// The name must match whole, case included, and must not be null, since strcmp() reads it. The
// result points into the static table and is not to be freed; nullptr means an unknown command.
const commandeMesure *commandeCherche(const char *nom)
{
    for (int i = 0; i < NOMBRE_COMMANDES_MESURE; i++)
        if (std::strcmp(COMMANDES_MESURE[i].nom, nom) == 0)
            return &COMMANDES_MESURE[i];
    return nullptr;
}
