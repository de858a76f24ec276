// modele/sinus_enligne.cpp — la voie de la page : le sinus et le cosinus de
// l'en-tête en ligne en C pur de SLEEF (fait par scripts/sleef.sh), compilés
// avec le reste du modèle. Construit dans la page, et dans les essais du
// bureau pour le comparer à libsleef ; à part de modele/sinus.cpp, ses noms
// étant aussi ceux de sleef.h.
#include "modele/sinus.h"

#include <float.h>  // DBL_MAX
#include <limits.h> // INT_MAX
#include <math.h>   // INFINITY, NAN, isfinite()
#include <stdint.h> // uint64_t
#include <string.h> // memcpy()

#include <sleefinline_purec_scalar.h> // Sleef_sind1_u10purec(), Sleef_cosd1_u10purec()

// Pour un angle infini ou NaN, la réduction de l'en-tête lit quatre doubles
// au-delà de sa table (le NaN qu'il rend n'en dépend pas, mais la lecture
// est hors de la table) : un tel angle donne NaN sans y aller.

double sinusEnLigne(double angle)
{
    if (!isfinite(angle))
        return angle - angle;
    return Sleef_sind1_u10purec(angle);
}

double cosinusEnLigne(double angle)
{
    if (!isfinite(angle))
        return angle - angle;
    return Sleef_cosd1_u10purec(angle);
}
