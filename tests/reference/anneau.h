// tests/reference/anneau.h — la référence du pas de temps : l'ancien anneau
// doublement chaîné des pendules et ses trois sous-pas (couplage, mouvement,
// incrément) suivis du bornage, écrits pendule par pendule comme le modèle
// les faisait avant d'être rangé en colonnes. Le pas du modèle doit rendre,
// bit pour bit, ce que rend cette référence.
#pragma once

#include "modele/moteurs.h"

struct systeme;

// Un pendule de l'anneau : trois angles successifs et ses coefficients.
struct penduleReference {
    double ancien, actuel, nouveau; // rad
    float dephasage;                // torsion du lien vers le suivant (rad)
    float masse, longueur, formeDissipation;
    float alpha, kapa, gamma;
    double forceCouplage; // force de couplage du pas courant
};

struct maillonReference {
    maillonReference *precedent;
    penduleReference pendule;
    maillonReference *suivant;
};

// L'anneau, construit en insérant chaque élément juste après le premier ;
// premier->precedent est le dernier. Avec les moteurs et les paramètres que
// lit le pas.
struct anneauReference {
    maillonReference *premier;
    struct moteurs moteurs;
    int equation;
    int libreFixe;
};

// L'anneau d'un système : ses pendules dans l'ordre de la chaîne, ses
// moteurs, sa force locale et ses conditions aux limites.
void anneauDepuis(anneauReference *anneau, const systeme *systeme);
void anneauSuppression(anneauReference *anneau);

// Les trois sous-pas, pas fois, puis le bornage.
void anneauEvolution(anneauReference *anneau, int pas);

// Le pendule i (depuis premier) ; nullptr au-delà.
penduleReference *anneauPendule(anneauReference *anneau, int i);
int anneauLongueur(const anneauReference *anneau);
