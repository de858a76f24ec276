// modele/sinus.cpp — le sinus de la trajectoire (voir l'en-tête). Sur le
// bureau, la voie en C pur de libsleef (Debian, libsleef-dev) ; dans la page,
// la même voie tirée de l'en-tête en ligne que SLEEF engendre
// (scripts/sleef.sh), qui donne les mêmes bits.
#include "modele/sinus.h"

#if defined(__EMSCRIPTEN__)
// L'en-tête en ligne suppose ces en-têtes C déjà lus.
#include <float.h>  // DBL_MAX
#include <limits.h> // INT_MAX
#include <math.h>   // INFINITY, NAN
#include <stdint.h> // uint64_t
#include <string.h> // memcpy()

#include <sleefinline_purec_scalar.h> // Sleef_sind1_u10purec(), Sleef_cosd1_u10purec()

double sinusDeterministe(double angle)
{
    return Sleef_sind1_u10purec(angle);
}

double cosinusDeterministe(double angle)
{
    return Sleef_cosd1_u10purec(angle);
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
