// modele/sinus.cpp — le sinus de la trajectoire (voir l'en-tête). Sur le
// bureau, la voie en C pur de libsleef (Debian, libsleef-dev) ; dans la page,
// la même voie tirée de l'en-tête en ligne que SLEEF engendre
// (modele/sinus_enligne.cpp), qui donne les mêmes bits.
#include "modele/sinus.h"

#if defined(__EMSCRIPTEN__)
double sinusDeterministe(double angle)
{
    return sinusEnLigne(angle);
}

double cosinusDeterministe(double angle)
{
    return cosinusEnLigne(angle);
}
#else
#include <sleef.h> // Sleef_cinz_sind1_u10purec(), Sleef_cinz_cosd1_u10purec()

double sinusDeterministe(double angle)
{
    return Sleef_cinz_sind1_u10purec(angle);
}

double cosinusDeterministe(double angle)
{
    return Sleef_cinz_cosd1_u10purec(angle);
}
#endif
