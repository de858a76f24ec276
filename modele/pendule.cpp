// modele/pendule.cpp — un pendule : positions, coefficients, forces du pas de
// temps et changements de paramètres. Dépend de <cmath> et des modes nommés.
#include "modele/pendule.h"

#include "modele/parametres.h" // EQUATION_SINUS, EQUATION_HARMONIQUE

#include <cmath> // sin()

// Initialisation

int penduleInitialisePosition(pendule *p, float a, float b)
{
    p->ancien = a;
    p->actuel = b;
    // Extrapolates at constant velocity: a = 1 and b = 3 give 5, what penduleEvolution would find
    // with no force.
    p->nouveau = 2.0 * b - a;
    return 0;
}

int penduleInitialiseParametres(pendule *p, float masse, float longueur, float forme)
{
    p->masse = masse;
    p->longueur = longueur;
    p->formeDissipation = forme;
    return 0;
}

int penduleInitialiseAlpha(pendule *p, float d, float dt)
{
    // Reads masse and longueur, so penduleInitialiseParametres must come first. A single dt,
    // against dt² in kapa and gamma: alpha multiplies actuel - ancien, a velocity already
    // multiplied by dt.
    double a = -(static_cast<double>(d) * dt);
    if (p->masse != 0.0f) // sans masse, le coefficient reste le numérateur
        a = a / p->masse / p->longueur;
    p->alpha = static_cast<float>(a);
    return 0;
}

int penduleInitialiseKapa(pendule *p, float c, float dt)
{
    const double dt2 = static_cast<double>(dt) * dt;
    double k = c * (-dt2);
    if (p->masse != 0.0f)
        k = k / p->masse;
    p->kapa = static_cast<float>(k);
    return 0;
}

static int penduleInitialiseGamma(pendule *p, float g, float dt)
{
    const double dt2 = static_cast<double>(dt) * dt;
    double y = g * (-dt2);
    if (p->longueur != 0.0f)
        y = y / p->longueur;
    p->gamma = static_cast<float>(y);
    return 0;
}

int penduleCoefficients(pendule *p, float couplage, float gravitation, float dt)
{
    p->couplage = couplage;
    p->gravitation = gravitation;
    penduleInitialiseKapa(p, couplage, dt);
    penduleInitialiseGamma(p, gravitation, dt);
    // La forme vaut ici la dissipation du système : alpha uniforme.
    penduleInitialiseAlpha(p, p->formeDissipation, dt);
    return 0;
}

int penduleInitialiseDephasage(pendule *p, float d)
{
    p->dephasage = d;
    return 0;
}

// Pas de temps

int penduleCouplage(const pendule *precedent, pendule *p, const pendule *suivant)
{
    // Each link belongs to its left pendulum, which holds its kapa and dephasage. The two ends
    // receive opposite forces, and a link is at rest when the right angle equals the left one
    // minus dephasage. The neighbours' actuel must still be that of the current step: compute the
    // whole chain before incrementing any pendulum.
    p->forceCouplage = (p->actuel - precedent->actuel + precedent->dephasage) * precedent->kapa +
                       (p->actuel - suivant->actuel - p->dephasage) * p->kapa;
    return 0;
}

double penduleGravitation(const pendule *p, int equation)
{
    if (equation == EQUATION_SINUS)
        return std::sin(p->actuel) * p->gamma;
    if (equation == EQUATION_HARMONIQUE)
        return p->gamma * p->actuel;
    return 0.0;
}

static double penduleForceTotale(const pendule *p, int equation, float courant)
{
    return ((penduleGravitation(p, equation) + p->forceCouplage) +
            (p->actuel - p->ancien) * p->alpha) +
           courant;
}

int penduleEvolution(pendule *p, int equation, float courant)
{
    const double force = penduleForceTotale(p, equation, courant);
    // Verlet step: the coefficients already contain dt, so the force adds directly to the angles.
    // forceCouplage must have been refreshed by penduleCouplage for this step.
    p->nouveau = (force + 2.0 * p->actuel) - p->ancien;
    return 0;
}

int penduleIncremente(pendule *p)
{
    // The order matters: the other way round, ancien would receive the new angle and the velocity
    // would be lost.
    p->ancien = p->actuel;
    p->actuel = p->nouveau;
    return 0;
}

int penduleJauge(pendule *p, float w)
{
    // Shifting all three angles alike keeps the velocity; a multiple of 2π also leaves the sine
    // force unchanged, up to rounding.
    p->ancien += w;
    p->actuel += w;
    p->nouveau += w;
    return 0;
}

int penduleAjouteDephasage(pendule *p, float d)
{
    p->dephasage = static_cast<float>(static_cast<double>(p->dephasage) + d);
    return 0;
}

// Changements de paramètres

int penduleChangeMasse(pendule *p, float f)
{
    // A factor of 2 doubles masse and halves alpha and kapa; gamma does not depend on the mass. A
    // zero factor is ignored, as it would divide by zero.
    if (f != 0.0f) {
        p->masse = static_cast<float>(static_cast<double>(p->masse) * f);
        p->alpha = static_cast<float>(static_cast<double>(p->alpha) / f);
        p->kapa = static_cast<float>(static_cast<double>(p->kapa) / f);
    }
    return 0;
}

int penduleChangeDissipation(pendule *p, float f)
{
    p->alpha = static_cast<float>(static_cast<double>(p->alpha) * f);
    return 0;
}

int penduleChangeCouplage(pendule *p, float f)
{
    // The constant and its coefficient are scaled together so that kapa stays equal to -couplage
    // dt² / masse.
    p->couplage = static_cast<float>(static_cast<double>(p->couplage) * f);
    p->kapa = static_cast<float>(static_cast<double>(p->kapa) * f);
    return 0;
}

int penduleChangeGravitation(pendule *p, float f)
{
    // Only gamma follows the change; the gravitation member keeps its value from creation.
    p->gamma = static_cast<float>(static_cast<double>(p->gamma) * f);
    return 0;
}
