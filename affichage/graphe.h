// affichage/graphe.h — l'anneau des points projetés, jumeau de la chaîne,
// avec les coins du support et le mode de dessin du support.
#pragma once

#include "affichage/vecteur.h"

constexpr int COINS_SUPPORT = 14;

struct pointGraphe {
    pointGraphe *suivant;
    pointGraphe *precedent;
    vecteur pointMasse; // position de la masse dans le modèle
    vecteur pointAxe;   // point de l'axe dans le modèle
    float sinus;
    float cosinus;
    int masseX, masseY; // pixels
    int axeX, axeY;     // pixels
};

struct graphe {
    pointGraphe *premier;
    int supportX[COINS_SUPPORT];
    int supportY[COINS_SUPPORT];
    int support;        // 1 filaire, 0 sans support, autre : faces pleines
    int vueDessous;     // point de vue du côté du plancher (+z)
    int vueCoteSupport; // point de vue du côté du bloc (-x)
    int vueCoteNegatif; // point de vue du côté -y
};

int grapheCreation(graphe *graphe, int nombre);
pointGraphe *pointCreationGraphe(int nombre);
pointGraphe *creationSuivantGraphe(pointGraphe *point);
int grapheSuppression(graphe *graphe);
int suppressionGraphe(pointGraphe **premier);
int suppressionSuivantsGraphe(pointGraphe *point);
int grapheChangeSupport(graphe *graphe);
