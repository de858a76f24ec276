// affichage/vecteur.h — points et vecteurs de l'espace du modèle.
//
// Convention sphérique : x = r cos(psi) sin(phi), y = r sin(psi) sin(phi),
// z = r cos(phi) ; phi depuis +z, psi azimut depuis +x.
#pragma once

struct vecteur {
    float x, y, z;
    float r, psi, phi;
};

void vecteurSpherique(vecteur *v, float r, float psi, float phi);
// k fois le vecteur unitaire de psi croissant.
void vecteurInitialisePsi(const vecteur *pointDeVue, vecteur *destination, float k);
// k fois le vecteur unitaire de phi décroissant.
void vecteurInitialisePhi(const vecteur *pointDeVue, vecteur *destination, float k);
void vecteurDifference(const vecteur *a, const vecteur *b, vecteur *destination); // a - b
double vecteurScalaire(const vecteur *a, const vecteur *b);
void vecteurAffiche(const vecteur *v);
