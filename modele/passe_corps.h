// modele/passe_corps.h — le corps du passage (voir modele/passe.h), écrit
// une fois pour tous les jeux d'instructions ; lu seulement par
// modele/passe*.cpp, chacun compilé pour son jeu. Tout y est de liaison
// interne et rien n'y inclut d'en-tête à fonctions en ligne partagées : une
// fonction compilée pour AVX-512 ne doit pas pouvoir remplacer, à l'édition
// des liens, celle d'un autre fichier.
//
// Un jeu J donne :
//   J::V, J::VF     LARGEUR doubles, LARGEUR floats (un vecteur, ou un nombre)
//   J::LARGEUR      pendules par vecteur
//   J::sinus(V)     le sinus de SLEEF sans FMA de ce jeu
//   J::cosinus(V)   son cosinus
//   J::enDouble(VF) la conversion exacte des floats en doubles
#pragma once

#include "modele/passe.h"
#include "modele/sinus.h" // sinusDeterministe(), cosinusDeterministe()

// La force locale du passage, choisie par modele/passe.cpp d'après
// l'équation.
enum forceLocale : int {
    LOCALE_SINUS,      // gamma sin(actuel)
    LOCALE_HARMONIQUE, // gamma actuel
    LOCALE_AUCUNE,     // ressorts seuls
};

namespace
{

template <typename J> typename J::V chargeDoubles(const double *p)
{
    typename J::V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template <typename J> typename J::V chargeFloats(const float *p)
{
    typename J::VF v;
    __builtin_memcpy(&v, p, sizeof v);
    return J::enDouble(v);
}

// Le nouvel angle de LARGEUR pendules voisins, i le premier, entre precedent
// et suivant : les opérations de modele/systeme.cpp, dans le même ordre.
template <typename J, forceLocale LOCALE>
inline void passeBloc(const passeColonnes *p, int i, int precedent, int suivant)
{
    using V = typename J::V;
    const V actuel = chargeDoubles<J>(p->actuel + i);
    const V ancien = chargeDoubles<J>(p->ancien + i);
    const V forceCouplage =
        (actuel - chargeDoubles<J>(p->actuel + precedent) +
         chargeFloats<J>(p->dephasage + precedent)) *
            chargeFloats<J>(p->kapa + precedent) +
        (actuel - chargeDoubles<J>(p->actuel + suivant) - chargeFloats<J>(p->dephasage + i)) *
            chargeFloats<J>(p->kapa + i);
    V locale = {}; // ressorts seuls : 0.0 + forceCouplage, +0.0 pour -0.0
    if (LOCALE == LOCALE_SINUS)
        locale = J::sinus(actuel) * chargeFloats<J>(p->gamma + i);
    else if (LOCALE == LOCALE_HARMONIQUE)
        locale = chargeFloats<J>(p->gamma + i) * actuel;
    const double courant = p->courant;
    const V force =
        ((locale + forceCouplage) + (actuel - ancien) * chargeFloats<J>(p->alpha + i)) + courant;
    const V nouveau = (force + 2.0 * actuel) - ancien;
    __builtin_memcpy(p->nouveau + i, &nouveau, sizeof nouveau);
}

// Le jeu d'un pendule à la fois, en C pur : la page, et les pendules qui
// restent après le dernier vecteur entier.
struct jeuC {
    using V = double;
    using VF = float;
    static constexpr int LARGEUR = 1;
    static double sinus(double x)
    {
        return sinusDeterministe(x);
    }
    static double cosinus(double x)
    {
        return cosinusDeterministe(x);
    }
    static double enDouble(float x)
    {
        return static_cast<double>(x);
    }
};

// Les pendules debut à fin - 1 par vecteurs de J, le reste un à un.
template <typename J, forceLocale LOCALE>
void passeIntervalle(const passeColonnes *p, int debut, int fin)
{
    int i = debut;
    for (; i + J::LARGEUR <= fin; i += J::LARGEUR)
        passeBloc<J, LOCALE>(p, i, i - 1, i + 1);
    for (; i < fin; i++)
        passeBloc<jeuC, LOCALE>(p, i, i - 1, i + 1);
}

template <typename J>
void passeIntervalleLocale(const passeColonnes *p, int locale, int debut, int fin)
{
    if (locale == LOCALE_SINUS)
        passeIntervalle<J, LOCALE_SINUS>(p, debut, fin);
    else if (locale == LOCALE_HARMONIQUE)
        passeIntervalle<J, LOCALE_HARMONIQUE>(p, debut, fin);
    else
        passeIntervalle<J, LOCALE_AUCUNE>(p, debut, fin);
}

// y[i] = sin(x[i]), ou cos(x[i]) avec COSINUS, pour 0 ≤ i < n.
template <typename J, bool COSINUS> void passeColonne(const double *x, double *y, int n)
{
    int i = 0;
    for (; i + J::LARGEUR <= n; i += J::LARGEUR) {
        const typename J::V v = chargeDoubles<J>(x + i);
        const typename J::V r = COSINUS ? J::cosinus(v) : J::sinus(v);
        __builtin_memcpy(y + i, &r, sizeof r);
    }
    for (; i < n; i++)
        y[i] = COSINUS ? jeuC::cosinus(x[i]) : jeuC::sinus(x[i]);
}

} // namespace

// Le passage et les colonnes de sinus et de cosinus de chaque jeu
// vectoriel, définis dans modele/passe_<jeu>.cpp ; locale : un des
// forceLocale.
void passeIntervalleSse2(const passeColonnes *colonnes, int locale, int debut, int fin);
void passeSinusSse2(const double *angles, double *sinus, int n);
void passeCosinusSse2(const double *angles, double *cosinus, int n);
void passeIntervalleSse4(const passeColonnes *colonnes, int locale, int debut, int fin);
void passeSinusSse4(const double *angles, double *sinus, int n);
void passeCosinusSse4(const double *angles, double *cosinus, int n);
void passeIntervalleAvx(const passeColonnes *colonnes, int locale, int debut, int fin);
void passeSinusAvx(const double *angles, double *sinus, int n);
void passeCosinusAvx(const double *angles, double *cosinus, int n);
void passeIntervalleAvx512(const passeColonnes *colonnes, int locale, int debut, int fin);
void passeSinusAvx512(const double *angles, double *sinus, int n);
void passeCosinusAvx512(const double *angles, double *cosinus, int n);

// Le jeu vectoriel Nom, N doubles dans le type Vecteur de SLEEF, son sinus
// SINUS et son cosinus COSINUS, et ses fonctions : dans son fichier
// modele/passe_<jeu>.cpp.
#define VORN2_PASSE_JEU(Nom, N, Vecteur, SINUS, COSINUS)                                           \
    namespace                                                                                      \
    {                                                                                              \
    struct jeu##Nom {                                                                              \
        typedef Vecteur V;                                                                         \
        typedef float VF __attribute__((vector_size(4 * N)));                                      \
        static constexpr int LARGEUR = N;                                                          \
        static V sinus(V x)                                                                        \
        {                                                                                          \
            return SINUS(x);                                                                       \
        }                                                                                          \
        static V cosinus(V x)                                                                      \
        {                                                                                          \
            return COSINUS(x);                                                                     \
        }                                                                                          \
        static V enDouble(VF x)                                                                    \
        {                                                                                          \
            return __builtin_convertvector(x, V);                                                  \
        }                                                                                          \
    };                                                                                             \
    }                                                                                              \
    void passeIntervalle##Nom(const passeColonnes *colonnes, int locale, int debut, int fin)       \
    {                                                                                              \
        passeIntervalleLocale<jeu##Nom>(colonnes, locale, debut, fin);                             \
    }                                                                                              \
    void passeSinus##Nom(const double *angles, double *sinus, int n)                               \
    {                                                                                              \
        passeColonne<jeu##Nom, false>(angles, sinus, n);                                           \
    }                                                                                              \
    void passeCosinus##Nom(const double *angles, double *cosinus, int n)                           \
    {                                                                                              \
        passeColonne<jeu##Nom, true>(angles, cosinus, n);                                          \
    }
