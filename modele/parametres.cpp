// modele/parametres.cpp — les comparaisons d'une valeur à la plage d'un
// paramètre, telles que les font les accesseurs validants et les changements
// interactifs. Une comparaison avec NaN est fausse : NaN est toujours refusé.
#include "modele/parametres.h"

// x dans [minimum, maximum], chaque borne comprise ou non.
template <typename T> static bool dans(T x, T minimum, T maximum, inclusion bornes)
{
    const bool auDessus = bornes.minimum ? x >= minimum : x > minimum;
    const bool auDessous = bornes.maximum ? x <= maximum : x < maximum;
    return auDessus && auDessous;
}

bool parametreAccepte(const parametreReel *parametre, float x)
{
    return dans(x, static_cast<float>(parametre->minimum), static_cast<float>(parametre->maximum),
                parametre->accepte);
}

bool parametreAccepteDouble(const parametreReel *parametre, double x)
{
    return dans(x, parametre->minimum, parametre->maximum, parametre->accepte);
}

bool parametreChange(const parametreReel *parametre, double x)
{
    return dans(x, parametre->minimum, parametre->maximum, parametre->change);
}

bool parametreEntierAccepte(const parametreEntier *parametre, int x)
{
    return x >= parametre->minimum && x <= parametre->maximum;
}
