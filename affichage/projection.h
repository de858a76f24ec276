// affichage/projection.h — point de vue et projection orthogonale de la
// chaîne et de son support en coordonnées de fenêtre.
//
// Point P de l'écran : X = X0 + (P - pointDeVue)·vecteurPsi,
//                      Y = Y0 + (P - pointDeVue)·vecteurPhi.
#pragma once

#include "affichage/graphe.h"
#include "affichage/vecteur.h"

struct systeme;

struct projection {
    vecteur pointsSupport[COINS_SUPPORT];
    vecteur pointDeVue;
    vecteur vecteurPhi; // axe Y de l'écran
    vecteur vecteurPsi; // axe X de l'écran
    int hauteur;        // longueur d'un pendule (unités du modèle)
    int largeur;        // longueur de la chaîne, 900..3000
    float ratioLH;
    int fenetreX;
    int fenetreY;
    float ratioXY;
    int rotation; // rotation automatique : psi += rotation × 0.00733 par tic
    float echelleCouplage;
    float echelleDissipation;
    float echelleJosephson;
    float echelleAmplitude;
    float echelleFrequence;
};

void projectionInitialise(projection *projection);
void projectionChangePointDeVue(projection *projection, float r, float psi, float phi);
void projectionChangeFenetre(projection *projection, int largeur, int hauteur);
void projectionChangePsi(projection *projection, float angle);
void projectionChangePhi(projection *projection, float angle);
void projectionChangeTaille(projection *projection, float facteur);
void projectionAffiche(const projection *projection);

// Point de fenêtre d'un point du modèle (conversions définies pour toute valeur).
void projectionPoint(const projection *projection, const vecteur *point, int *x, int *y);

void projectionCalcule(const systeme *systeme, projection *projection, graphe *graphe);
void projectionCalculeChaine(const systeme *systeme, projection *projection, graphe *graphe);
void projectionCalculeSupport(projection *projection);
void projectionPointsSupport(const projection *projection, graphe *graphe);
