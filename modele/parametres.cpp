// modele/parametres.cpp — les comparaisons d'une valeur à la plage d'un
// paramètre, telles que les font les accesseurs validants et les changements
// interactifs, et l'accesseur validant de tous les paramètres. Une
// comparaison avec NaN est fausse : NaN est toujours refusé.
#include "modele/parametres.h"

#include <cmath> // std::fabs()

#include "modele/console.h" // consoleSortie()

// x dans [minimum, maximum], chaque borne comprise ou non.
template <typename T> static bool dans(T x, T minimum, T maximum, inclusion bornes)
{
    // Each side has its own strictness, so a value lying exactly on a bound can pass at one end
    // and fail at the other.
    const bool auDessus = bornes.minimum ? x >= minimum : x > minimum;
    const bool auDessous = bornes.maximum ? x <= maximum : x < maximum;
    return auDessus && auDessous;
}

bool parametreAccepte(const parametreReel *parametre, float x)
{
    // The bounds are rounded to float like x itself. The float nearest 0.7 is about 0.69999999, so
    // a masse of 0.7 would fail its own included minimum if compared in double.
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

bool parametreEntierPris(const parametreEntier *parametre, int x)
{
    // ENTIER_BORNES leaves the switch for the range test below, as would a genre matching no case.
    switch (parametre->genre) {
    case ENTIER_INTERRUPTEUR:
        return true;
    case ENTIER_EXTREMES:
        // For modePause, -1 and 1 pass while 0, though between the bounds, is refused.
        return x == parametre->minimum || x == parametre->maximum;
    case ENTIER_BORNES:
        break;
    }
    return parametreEntierAccepte(parametre, x);
}

int parametreNombreDesBornes(int nombre)
{
    // The result stays within 2..601, so callers can divide by it; a nombre of 0 gives 150.
    return parametreEntierAccepte(&PARAMETRE_NOMBRE, nombre) ? nombre : PARAMETRE_NOMBRE.defaut;
}

bool parametreReelPris(const parametreReel *parametre, float x, int nombre)
{
    // The verdict on a couplage depends on nombre: 30 over 150 pendulums is 0.2 and passes, 30
    // over 601 is about 0.05, below 0.099, and fails.
    switch (parametre->bornes) {
    case BORNES_VALEUR:
        return parametreAccepte(parametre, x);
    case BORNES_VALEUR_ABSOLUE:
        return parametreAccepte(parametre, std::fabs(x));
    case BORNES_PAR_PENDULE:
        // Bornes par pendule, comparées en double.
        return parametreAccepteDouble(parametre,
                                      static_cast<double>(x) / parametreNombreDesBornes(nombre));
    case BORNES_CHANGEMENT:
        return parametreChange(parametre, x);
    }
    // Reached only when bornes matches no enumerator; the value is then refused.
    return false;
}

statutValeur parametreInitialiseReel(const parametreReel *p, float *membre, float x, int nombre)
{
    // This only reports the bad nombre: the work goes on with the default count, both for the test
    // and for the fallback value.
    if (p->bornes == BORNES_PAR_PENDULE && !parametreEntierAccepte(&PARAMETRE_NOMBRE, nombre))
        consoleSortie("ERREUR systemeInitialise() (*systeme).nombre = %d\n", nombre);
    // Un paramètre sans texte de membre (la torsion du premier lien) se
    // range sans rien annoncer.
    const bool annonce = p->textes.membre != nullptr;
    // *membre is written on both paths, so it never keeps its earlier value. A refused couplage
    // with nombre 150 becomes about 3.14485 × 150 = 471.73.
    if (parametreReelPris(p, x, nombre)) {
        *membre = x;
        if (annonce)
            consoleSortie("%s = %f\n", p->textes.membre, static_cast<double>(*membre));
        return VALEUR_PRISE;
    }
    // Le défaut d'un paramètre par pendule vaut pour la chaîne entière.
    *membre = (p->bornes == BORNES_PAR_PENDULE)
                  ? static_cast<float>(p->defaut * parametreNombreDesBornes(nombre))
                  : parametreDefaut(p);
    if (annonce && p->textes.accesseur != nullptr)
        consoleSortie("ERREUR %s(%f) %s = %f\n", p->textes.accesseur, static_cast<double>(x),
                      p->textes.membre, static_cast<double>(*membre));
    else if (annonce)
        consoleSortie("ERREUR %s = %f\n", p->textes.membre, static_cast<double>(*membre));
    return VALEUR_REFUSEE;
}

statutValeur parametreInitialiseEntier(const parametreEntier *p, int *membre, int x)
{
    const bool annonce = p->textes.membre != nullptr;
    // An etatJosephson of 7 is taken but stored as 0, and the status is still VALEUR_PRISE.
    if (parametreEntierPris(p, x)) {
        // Un interrupteur n'a que ses deux positions.
        *membre = (p->genre == ENTIER_INTERRUPTEUR && x != p->maximum) ? p->minimum : x;
        if (annonce)
            consoleSortie("%s = %d\n", p->textes.membre, *membre);
        return VALEUR_PRISE;
    }
    *membre = p->defaut;
    if (annonce && p->textes.accesseur != nullptr)
        consoleSortie("ERREUR %s(%d) %s = %d\n", p->textes.accesseur, x, p->textes.membre, *membre);
    else if (annonce)
        consoleSortie("ERREUR %s = %d\n", p->textes.membre, *membre);
    return VALEUR_REFUSEE;
}

statutValeur parametreChangeReel(const parametreReel *p, float *membre, float facteur, int nombre)
{
    const double x = static_cast<double>(facteur) * *membre;
    // Only the compared value is transformed; x keeps its sign and scale for storage. A courant of
    // -2 with facteur 1.5 is tested as 3 and stored as -3.
    double compare = x;
    if (p->bornes == BORNES_VALEUR_ABSOLUE)
        compare = std::fabs(x);
    else if (p->bornes == BORNES_PAR_PENDULE)
        compare = x / nombre;
    statutValeur statut = VALEUR_REFUSEE;
    // On refusal the member stays untouched, with no fallback to the default: an amplitude of 4
    // doubled gives 8, above 7.7, and remains 4.
    if (parametreChange(p, compare)) {
        *membre = static_cast<float>(x);
        statut = VALEUR_PRISE;
    } else if (p->textes.limite != nullptr) {
        consoleSortie("%s", p->textes.limite);
    }
    // Printed after a refusal too, showing the value kept. The text serves as the format string,
    // so it must hold exactly one conversion for a double.
    if (p->textes.valeur != nullptr)
        consoleSortie(p->textes.valeur, static_cast<double>(*membre));
    return statut;
}
