// modele/passe.cpp — le passage du pas de temps (voir l'en-tête) : le choix
// du jeu d'instructions et le jeu d'un pendule à la fois. Les jeux
// vectoriels (modele/passe_<jeu>.cpp) ne sont construits que pour amd64 ;
// aucun n'est choisi d'après le processeur de la construction (jamais
// -march=native) : le paquet tourne sur tout amd64.
#include "modele/passe.h"

#include "modele/parametres.h" // EQUATION_SINUS, EQUATION_HARMONIQUE
#include "modele/passe_corps.h"

namespace
{

#if defined(__x86_64__)
constexpr bool VECTORIELS = true;
#else
constexpr bool VECTORIELS = false;
#endif

forceLocale localeDe(int equation)
{
    if (equation == EQUATION_SINUS)
        return LOCALE_SINUS;
    if (equation == EQUATION_HARMONIQUE)
        return LOCALE_HARMONIQUE;
    return LOCALE_AUCUNE;
}

// Les fonctions d'un jeu ; celles du C pur pour un jeu absent.
struct fonctionsJeu {
    void (*intervalle)(const passeColonnes *, int, int, int);
    void (*sinus)(const double *, double *, int);
    void (*cosinus)(const double *, double *, int);
};

const fonctionsJeu FONCTIONS_C = {passeIntervalleLocale<jeuC>, passeColonne<jeuC, false>,
                                  passeColonne<jeuC, true>};

const fonctionsJeu FONCTIONS[JEUX] = {
    FONCTIONS_C,
#if defined(__x86_64__)
    {passeIntervalleSse2, passeSinusSse2, passeCosinusSse2},
    {passeIntervalleSse4, passeSinusSse4, passeCosinusSse4},
    {passeIntervalleAvx, passeSinusAvx, passeCosinusAvx},
    {passeIntervalleAvx512, passeSinusAvx512, passeCosinusAvx512},
#else
    FONCTIONS_C, FONCTIONS_C, FONCTIONS_C, FONCTIONS_C,
#endif
};

bool executable(jeuInstructions jeu)
{
    if (jeu == JEU_C)
        return true;
    if (!VECTORIELS)
        return false;
#if defined(__x86_64__)
    // Le registre XCR0 est lu aussi : un jeu que le système ne sauvegarde pas
    // aux changements de contexte n'est pas exécutable.
    __builtin_cpu_init();
    switch (jeu) {
    case JEU_SSE2:
        return __builtin_cpu_supports("sse2");
    case JEU_SSE4:
        return __builtin_cpu_supports("sse4.1");
    case JEU_AVX:
        return __builtin_cpu_supports("avx");
    case JEU_AVX512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2");
    default:
        return false;
    }
#else
    return false;
#endif
}

// Un jeu imposé, -1 sans : écrit seulement par les essais et les mesures,
// jamais pendant qu'une évolution tourne.
int jeuImpose = -1;

jeuInstructions plusLarge()
{
    for (int jeu = JEUX - 1; jeu > JEU_C; jeu--)
        if (executable(static_cast<jeuInstructions>(jeu)))
            return static_cast<jeuInstructions>(jeu);
    return JEU_C;
}

} // namespace

jeuInstructions passeJeuProcesseur()
{
    static const jeuInstructions jeu = plusLarge();
    return jeu;
}

jeuInstructions passeJeu()
{
    return jeuImpose >= 0 ? static_cast<jeuInstructions>(jeuImpose) : passeJeuProcesseur();
}

void passeImposeJeu(jeuInstructions jeu)
{
    jeuImpose = passeJeuExecutable(jeu) ? jeu : -1;
}

int passeJeuExecutable(jeuInstructions jeu)
{
    return (jeu >= JEU_C && jeu < JEUX && executable(jeu)) ? 1 : 0;
}

const char *passeNomJeu(jeuInstructions jeu)
{
    static const char *const NOMS[JEUX] = {"c", "sse2", "sse4.1", "avx", "avx512f"};
    return (jeu >= JEU_C && jeu < JEUX) ? NOMS[jeu] : "?";
}

void passeAngle(const passeColonnes *colonnes, int equation, int i, int precedent, int suivant)
{
    const forceLocale locale = localeDe(equation);
    if (locale == LOCALE_SINUS)
        passeBloc<jeuC, LOCALE_SINUS>(colonnes, i, precedent, suivant);
    else if (locale == LOCALE_HARMONIQUE)
        passeBloc<jeuC, LOCALE_HARMONIQUE>(colonnes, i, precedent, suivant);
    else
        passeBloc<jeuC, LOCALE_AUCUNE>(colonnes, i, precedent, suivant);
}

void passeInterieure(const passeColonnes *colonnes, int equation, int debut, int fin)
{
    FONCTIONS[passeJeu()].intervalle(colonnes, localeDe(equation), debut, fin);
}

void passeSinusJeu(jeuInstructions jeu, const double *angles, double *sinus, int n)
{
    FONCTIONS[passeJeuExecutable(jeu) ? jeu : JEU_C].sinus(angles, sinus, n);
}

void passeCosinusJeu(jeuInstructions jeu, const double *angles, double *cosinus, int n)
{
    FONCTIONS[passeJeuExecutable(jeu) ? jeu : JEU_C].cosinus(angles, cosinus, n);
}

void passeCosinus(const double *angles, double *cosinus, int n)
{
    FONCTIONS[passeJeu()].cosinus(angles, cosinus, n);
}
