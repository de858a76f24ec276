// modele/chaine.cpp — les colonnes de la chaîne : un bloc alloué à la
// création, les positions et les coefficients d'un pendule, la copie. Seule
// allocation du modèle.
#include "modele/chaine.h"

#include <cstdlib> // aligned_alloc(), free()
#include <cstring> // memset(), memcpy()

#include "modele/console.h" // consoleErreur()

namespace
{

// Chaque colonne commence sur une ligne de cache et en occupe un nombre
// entier : les boucles du pas la lisent par vecteurs entiers.
constexpr size_t ALIGNEMENT = 64;
constexpr int COLONNES_DOUBLES = 3; // ancien, actuel, nouveau
constexpr int COLONNES_FLOATS = 7;  // dephasage, masse, longueur, forme, alpha, kapa, gamma

// Créations restant avant un échec simulé ; négatif : jamais d'échec.
int creationsAvantEchec = -1;

size_t arrondi(size_t octets)
{
    return (octets + ALIGNEMENT - 1) / ALIGNEMENT * ALIGNEMENT;
}

} // namespace

void chaineEchecAllocation(int n)
{
    creationsAvantEchec = n;
}

int chaineCreation(chaine *c, int nombre)
{
    *c = chaine{};
    const size_t n = static_cast<size_t>(nombre > 1 ? nombre : 1);
    const size_t doubles = arrondi(n * sizeof(double));
    const size_t floats = arrondi(n * sizeof(float));
    const size_t taille = COLONNES_DOUBLES * doubles + COLONNES_FLOATS * floats;
    void *bloc = nullptr;
    if (creationsAvantEchec != 0)
        bloc = std::aligned_alloc(ALIGNEMENT, taille);
    if (creationsAvantEchec > 0)
        creationsAvantEchec--;
    if (bloc == nullptr) {
        consoleErreur("erreur de malloc dans systemeCreation");
        return 1;
    }
    // Un pendule neuf n'a rien d'indéterminé.
    std::memset(bloc, 0, taille);
    char *p = static_cast<char *>(bloc);
    double **colonnesDoubles[COLONNES_DOUBLES] = {&c->ancien, &c->actuel, &c->nouveau};
    for (double **colonne : colonnesDoubles) {
        *colonne = reinterpret_cast<double *>(p);
        p += doubles;
    }
    float **colonnesFloats[COLONNES_FLOATS] = {
        &c->dephasage, &c->masse, &c->longueur, &c->formeDissipation,
        &c->alpha,     &c->kapa,  &c->gamma};
    for (float **colonne : colonnesFloats) {
        *colonne = reinterpret_cast<float *>(p);
        p += floats;
    }
    c->bloc = bloc;
    c->nombre = static_cast<int>(n);
    return 0;
}

void chaineSuppression(chaine *c)
{
    std::free(c->bloc);
    *c = chaine{};
}

void chainePose(chaine *c, int i, float a, float b)
{
    c->ancien[i] = a;
    c->actuel[i] = b;
    c->nouveau[i] = 2.0 * b - a;
}

void chaineInitialiseParametres(chaine *c, int i, float masse, float longueur, float forme)
{
    c->masse[i] = masse;
    c->longueur[i] = longueur;
    c->formeDissipation[i] = forme;
}

void chaineInitialiseAlpha(chaine *c, int i, float d, float dt)
{
    double a = -(static_cast<double>(d) * dt);
    if (c->masse[i] != 0.0f) // sans masse, le coefficient reste le numérateur
        a = a / c->masse[i] / c->longueur[i];
    c->alpha[i] = static_cast<float>(a);
}

void chaineInitialiseKapa(chaine *c, int i, float couplage, float dt)
{
    const double dt2 = static_cast<double>(dt) * dt;
    double k = couplage * (-dt2);
    if (c->masse[i] != 0.0f)
        k = k / c->masse[i];
    c->kapa[i] = static_cast<float>(k);
}

void chaineCoefficients(chaine *c, int i, float couplage, float gravitation, float dt)
{
    chaineInitialiseKapa(c, i, couplage, dt);
    const double dt2 = static_cast<double>(dt) * dt;
    double y = gravitation * (-dt2);
    if (c->longueur[i] != 0.0f)
        y = y / c->longueur[i];
    c->gamma[i] = static_cast<float>(y);
    // La forme vaut ici la dissipation du système : alpha uniforme.
    chaineInitialiseAlpha(c, i, c->formeDissipation[i], dt);
}

void chaineJauge(chaine *c, float w)
{
    for (int i = 0; i < c->nombre; i++) {
        c->ancien[i] += w;
        c->actuel[i] += w;
        c->nouveau[i] += w;
    }
}

void chaineCopie(chaine *copie, const chaine *source)
{
    const int n = copie->nombre < source->nombre ? copie->nombre : source->nombre;
    if (n <= 0)
        return;
    const size_t d = static_cast<size_t>(n) * sizeof(double);
    const size_t f = static_cast<size_t>(n) * sizeof(float);
    std::memcpy(copie->ancien, source->ancien, d);
    std::memcpy(copie->actuel, source->actuel, d);
    std::memcpy(copie->nouveau, source->nouveau, d);
    std::memcpy(copie->dephasage, source->dephasage, f);
    std::memcpy(copie->masse, source->masse, f);
    std::memcpy(copie->longueur, source->longueur, f);
    std::memcpy(copie->formeDissipation, source->formeDissipation, f);
    std::memcpy(copie->alpha, source->alpha, f);
    std::memcpy(copie->kapa, source->kapa, f);
    std::memcpy(copie->gamma, source->gamma, f);
}
