// affichage/graphe.cpp — l'anneau des points projetés : construction,
// libération et changement du mode de dessin du support.
#include "affichage/graphe.h"

#include <new> // std::nothrow

#include "modele/console.h" // consoleSortie(), consoleErreur()

// Utilisées plus haut que leur définition.
static pointGraphe *creationPremierGraphe();

int grapheCreation(graphe *graphe, int nombre)
{
    graphe->premier = nullptr;
    graphe->premier = pointCreationGraphe(nombre);
    if (graphe->premier != nullptr)
        consoleErreur("Graphe créé\n");
    else
        consoleErreur("Echec de pointCreationGraphe\n");
    return 0;
}

pointGraphe *pointCreationGraphe(int nombre)
{
    pointGraphe *premier = creationPremierGraphe();
    if (premier == nullptr)
        return nullptr;
    // Un point qui manque raccourcit l'anneau : la projection s'arrête à
    // la fin de l'anneau, les derniers pendules ne sont simplement pas dessinés.
    for (int i = 1; i < nombre; i++)
        creationSuivantGraphe(premier);
    return premier;
}

static pointGraphe *creationPremierGraphe()
{
    pointGraphe *point = new (std::nothrow) pointGraphe();
    if (point == nullptr) {
        consoleErreur("Echec de malloc dans creationPremierGraphe()");
        return nullptr;
    }
    point->suivant = point;
    point->precedent = point;
    return point;
}

pointGraphe *creationSuivantGraphe(pointGraphe *point)
{
    pointGraphe *nouveau = new (std::nothrow) pointGraphe();
    if (nouveau == nullptr)
        return nullptr;
    nouveau->precedent = point;
    nouveau->suivant = point->suivant;
    point->suivant->precedent = nouveau;
    point->suivant = nouveau;
    return nouveau;
}

int grapheSuppression(graphe *graphe)
{
    suppressionGraphe(&graphe->premier);
    consoleSortie("Graphe supprimé\n");
    return 0;
}

int suppressionGraphe(pointGraphe **premier)
{
    if (*premier == nullptr) // pas d'anneau : rien à libérer
        return 0;
    suppressionSuivantsGraphe(*premier);
    delete *premier;
    *premier = nullptr;
    return 0;
}

int suppressionSuivantsGraphe(pointGraphe *point)
{
    if (point == nullptr)
        return 0;
    pointGraphe *courant = point->suivant;
    while (courant != point) {
        pointGraphe *suivant = courant->suivant;
        delete courant;
        courant = suivant;
    }
    point->suivant = point;
    point->precedent = point;
    return 0;
}

int grapheChangeSupport(graphe *graphe)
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
    return 0;
}
