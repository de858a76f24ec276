// affichage/vecteur.cpp — opérations sur les points et vecteurs du modèle :
// coordonnées sphériques, vecteurs de l'écran, différence, produit scalaire.
#include "affichage/vecteur.h"

#include <cmath> // std::sin(), std::cos()

#include "modele/console.h" // consoleSortie()

// Builds and combines model vectors, computing in double and rounding to float only when a member
// is stored. A view point filled by vecteurSpherique holds matching Cartesian and spherical
// members; the two axis functions then read only its angles, so it must be filled first. Axes and
// differences get x, y and z alone.
void vecteurSpherique(vecteur *v, float r, float psi, float phi)
{
    v->r = r;
    v->psi = psi;
    v->phi = phi;
    const double rd = r, psid = psi, phid = phi;
    v->x = static_cast<float>(rd * std::cos(psid) * std::sin(phid));
    v->y = static_cast<float>(rd * std::sin(psid) * std::sin(phid));
    v->z = static_cast<float>(rd * std::cos(phid));
}

// Phi plays no part, so the axis stays horizontal and defined even at phi = 0. With psi = 0 and k
// = 2 it is (0, 2, 0).
void vecteurInitialisePsi(const vecteur *pointDeVue, vecteur *destination, float k)
{
    const double psi = pointDeVue->psi;
    const double kd = k;
    destination->x = static_cast<float>(-kd * std::sin(psi));
    destination->y = static_cast<float>(kd * std::cos(psi));
    destination->z = 0.0f;
}

// Perpendicular to the psi axis and to the view direction: psi = 0, phi = 0, k = 2 gives (-2, 0,
// 0).
void vecteurInitialisePhi(const vecteur *pointDeVue, vecteur *destination, float k)
{
    const double psi = pointDeVue->psi;
    const double phi = pointDeVue->phi;
    const double kd = k;
    destination->x = static_cast<float>(-kd * std::cos(psi) * std::cos(phi));
    destination->y = static_cast<float>(-kd * std::sin(psi) * std::cos(phi));
    destination->z = static_cast<float>(kd * std::sin(phi));
}

void vecteurDifference(const vecteur *a, const vecteur *b, vecteur *destination)
{
    // Each member is read before it is overwritten, so destination may be a or b.
    destination->x = static_cast<float>(static_cast<double>(a->x) - b->x);
    destination->y = static_cast<float>(static_cast<double>(a->y) - b->y);
    destination->z = static_cast<float>(static_cast<double>(a->z) - b->z);
}

double vecteurScalaire(const vecteur *a, const vecteur *b)
{
    // Les produits de deux floats sont exacts en double.
    return static_cast<double>(a->x) * b->x + static_cast<double>(a->y) * b->y +
           static_cast<double>(a->z) * b->z;
}

void vecteurAffiche(const vecteur *v)
{
    consoleSortie("x, y, z : %f,%f,%f\n", static_cast<double>(v->x), static_cast<double>(v->y),
                  static_cast<double>(v->z));
    // After an axis or difference function, these are leftovers.
    consoleSortie("r, p, f : %f,%f,%f\n", static_cast<double>(v->r), static_cast<double>(v->psi),
                  static_cast<double>(v->phi));
}
