// modele/numerique.cpp — conversions numériques sûres (voir l'en-tête).
#include "modele/numerique.h"

#include <cctype>  // isspace(), isdigit()
#include <climits> // INT_MIN, INT_MAX
#include <cmath>   // std::isnan(), std::trunc()
#include <cstdlib> // strtod()

int numeriqueTronque(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT_MAX;
    if (x <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(x); // la conversion tronque vers zéro
}

int numeriqueSature(long long x)
{
    if (x > INT_MAX)
        return INT_MAX;
    if (x < INT_MIN)
        return INT_MIN;
    return static_cast<int>(x);
}

int numeriqueLitEntier(const char *mot)
{
    if (mot == nullptr)
        return 0;
    const unsigned char *c = reinterpret_cast<const unsigned char *>(mot);
    while (std::isspace(*c))
        c++;
    bool negatif = false;
    if (*c == '+' || *c == '-') {
        negatif = (*c == '-');
        c++;
    }
    // On accumule en long long en s'arrêtant dès que la valeur dépasse
    // l'int : la saturation suffit ensuite.
    long long valeur = 0;
    while (std::isdigit(*c)) {
        if (valeur <= 3000000000LL)
            valeur = valeur * 10 + (*c - '0');
        c++;
    }
    return numeriqueSature(negatif ? -valeur : valeur);
}

double numeriqueLitReel(const char *mot)
{
    if (mot == nullptr)
        return 0.0;
    return std::strtod(mot, nullptr);
}
