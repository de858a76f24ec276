// tests/modele/sinus_enligne.cpp — le sinus et le cosinus de l'en-tête en
// ligne de SLEEF (fait par scripts/sleef.sh), tels que la page les compile
// (modele/sinus.cpp sous Emscripten), pour les comparer à libsleef. À part :
// ses noms sont aussi ceux de sleef.h.
#include <float.h>  // DBL_MAX
#include <limits.h> // INT_MAX
#include <math.h>   // INFINITY, NAN
#include <stdint.h> // uint64_t
#include <string.h> // memcpy()

#include <sleefinline_purec_scalar.h> // Sleef_sind1_u10purec(), Sleef_cosd1_u10purec()

double sinusEnLigne(double angle);
double cosinusEnLigne(double angle);

double sinusEnLigne(double angle)
{
    return Sleef_sind1_u10purec(angle);
}

double cosinusEnLigne(double angle)
{
    return Sleef_cosd1_u10purec(angle);
}
