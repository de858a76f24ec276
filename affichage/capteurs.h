// affichage/capteurs.h — disposition et remplissage des courbes d'énergie.
// Sans dépendance à la SDL ; le dessin est dans dessin/dessinCapteurs.
#pragma once

#include "modele/constantes.h"

struct observables;

// Même disposition que SDL_Point, le point entier du rendu.
struct pointEcran {
    int x;
    int y;
};

constexpr int CAPTEURS = 6;

struct capteur {
    pointEcran courbe[3][HISTORIQUE];
    int origineY; // ligne de base (énergie nulle)
    int origineX; // abscisse du premier point
    int largeur;
    int hauteur; // hauteur atteinte par la plus grande énergie totale
};

struct capteurs {
    struct capteur capteur[CAPTEURS];
};

void capteursInitialise(capteurs *capteurs);
void capteursChangeFenetre(capteurs *capteurs, int largeur, int hauteur);
void capteursActualise(const observables *observables, capteurs *capteurs);
