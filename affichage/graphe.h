// affichage/graphe.h — les points projetés de la chaîne, un par pendule dans
// l'ordre de ses colonnes, avec les coins du support et le mode de dessin du
// support. Les points se calculent à chaque tic depuis la chaîne elle-même.
#pragma once

#include "affichage/vecteur.h"
#include "modele/parametres.h" // PARAMETRE_NOMBRE : la plus longue chaîne

constexpr int COINS_SUPPORT = 14;
constexpr int POINTS_GRAPHE = PARAMETRE_NOMBRE.maximum; // au-delà, des pendules non dessinés

struct pointGraphe {
    vecteur pointMasse; // position de la masse dans le modèle
    vecteur pointAxe;   // point de l'axe dans le modèle
    float sinus;
    float cosinus;
    int masseX, masseY; // pixels
    int axeX, axeY;     // pixels
};

struct graphe {
    int nombre; // points projetés, du premier pendule au dernier
    pointGraphe points[POINTS_GRAPHE];
    int supportX[COINS_SUPPORT];
    int supportY[COINS_SUPPORT];
    int support;        // 1 filaire, 0 sans support, autre : faces pleines
    int vueDessous;     // point de vue du côté du plancher (+z)
    int vueCoteSupport; // point de vue du côté du bloc (-x)
    int vueCoteNegatif; // point de vue du côté -y
};

// Annonce « Graphe créé » : les points sont là, aucun n'est encore projeté.
void grapheCreation(graphe *graphe);
// Plus aucun point projeté ; annonce « Graphe supprimé ».
void grapheSuppression(graphe *graphe);
void grapheChangeSupport(graphe *graphe);
