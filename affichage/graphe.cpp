// affichage/graphe.cpp — les points projetés : mise en place, retrait et
// changement du mode de dessin du support.
#include "affichage/graphe.h"

#include "modele/console.h" // consoleSortie(), consoleErreur()

void grapheCreation(graphe *graphe)
{
    graphe->nombre = 0;
    consoleErreur("Graphe créé\n");
}

void grapheSuppression(graphe *graphe)
{
    graphe->nombre = 0;
    consoleSortie("Graphe supprimé\n");
}

void grapheChangeSupport(graphe *graphe)
{
    if (graphe->support == 1) {
        graphe->support = 0;
        consoleSortie("Support invisible\n");
    } else if (graphe->support == 0) {
        graphe->support = -1;
        consoleSortie("Support transparent\n");
    } else {
        graphe->support = 1;
        consoleSortie("Support plein\n");
    }
}
