// modele/observables.cpp — énergies des pendules et de la chaîne, échantillons
// par moitié de chaîne et rapports de la console.
//
// Pour le pendule i (θ = actuel, m, L, κ = kapa, γ = gamma, δ = dephasage) :
//   cinétique    ½ m L² (actuel - ancien)² / dt²
//   couplage    -½ L² m κ Δ² / dt²,  Δ = actuel - (δ + actuel du suivant)
//   gravitation -m γ (1 - cos θ) L / dt²
//   harmonique  -½ m γ θ² L / dt²
// κ et γ contiennent -dt², d'où les divisions par dt.
//
// Moitiés, avec h = nombre / 2 : pendules 0..h-1 à gauche, h..n-1 à droite ;
// liens 0..h-2 à gauche, h-1..n-1 à droite (le dernier ferme l'anneau).
#include "modele/observables.h"

#include "modele/console.h"    // consoleSortie()
#include "modele/parametres.h" // modes de la force locale et des limites
#include "modele/passe.h"      // passeCosinus() : les cosinus d'une colonne
#include "modele/sinus.h"      // cosinusDeterministe() : les énergies comparées au bit près
#include "modele/systeme.h"

namespace
{

// Indice valide d'un historique : un indice hors de 0..127 vaut 0.
int indiceSur(int indice)
{
    // stocke indexes its arrays without a test, so an index read from the structure has to pass
    // through here before it is used.
    return (indice >= 0 && indice < HISTORIQUE) ? indice : 0;
}

// Somme en double d'une énergie par pendule, par moitié.
template <typename Energie>
void sommeMoities(const systeme *systeme, Energie energie, double *gauche, double *droite)
{
    *gauche = 0.0;
    *droite = 0.0;
    const chaine *c = &systeme->chaine;
    const int moitie = systeme->nombre / 2;
    const float dt = systeme->moteurs.dt;
    for (int i = 0; i < c->nombre; i++) {
        if (i < moitie)
            *gauche += energie(c, i, dt);
        else
            *droite += energie(c, i, dt);
    }
}

// Somme en double d'une énergie sur toute la chaîne, depuis le premier.
template <typename Energie> double sommeChaine(const systeme *systeme, Energie energie)
{
    double somme = 0.0;
    const chaine *c = &systeme->chaine;
    for (int i = 0; i < c->nombre; i++)
        somme += energie(c, i, systeme->moteurs.dt);
    return somme;
}

void stocke(historique *h, int indice, double gauche, double droite)
{
    h->gauche[indice] = static_cast<float>(gauche);
    h->droite[indice] = static_cast<float>(droite);
    // The sum is made in double and rounded once, so it may differ in its last digit from the sum
    // of the two floats stored above.
    h->somme[indice] = static_cast<float>(gauche + droite);
}

// Le voisin suivant de i, le premier après le dernier.
int suivantDe(const chaine *c, int i)
{
    return (i + 1 < c->nombre) ? i + 1 : 0;
}

} // namespace

double penduleEnergieCinetique(const chaine *c, int i, float dt)
{
    const double m = c->masse[i];
    const double L = c->longueur[i];
    const double v = c->actuel[i] - c->ancien[i];
    return 0.5 * m * L * L * (v * v) / dt / dt;
}

double penduleEnergieCouplage(const chaine *c, int i, float dt)
{
    const double m = c->masse[i];
    const double L = c->longueur[i];
    const double delta =
        c->actuel[i] - (static_cast<double>(c->dephasage[i]) + c->actuel[suivantDe(c, i)]);
    return -0.5 * L * L * m * static_cast<double>(c->kapa[i]) * (delta * delta) / dt / dt;
}

// L'énergie de pesanteur du pendule i, cos(actuel[i]) donné.
static double energieGravitation(const chaine *c, int i, double cosinus, float dt)
{
    const double m = c->masse[i];
    const double L = c->longueur[i];
    return -m * static_cast<double>(c->gamma[i]) * (1.0 - cosinus) * L / dt / dt;
}

double penduleEnergieGravitation(const chaine *c, int i, float dt)
{
    return energieGravitation(c, i, cosinusDeterministe(c->actuel[i]), dt);
}

// Les énergies de pesanteur des pendules, dans l'ordre, passées à ajoute(i,
// énergie) : les cosinus par paquets, avec les vecteurs du passage (les bits
// de cosinusDeterministe), sans allocation.
template <typename Ajoute> static void gravitationParPaquets(const systeme *systeme, Ajoute ajoute)
{
    constexpr int PAQUET = 64;
    double cosinus[PAQUET];
    const chaine *c = &systeme->chaine;
    for (int debut = 0; debut < c->nombre; debut += PAQUET) {
        const int n = (c->nombre - debut < PAQUET) ? c->nombre - debut : PAQUET;
        passeCosinus(c->actuel + debut, cosinus, n);
        for (int k = 0; k < n; k++)
            ajoute(debut + k, energieGravitation(c, debut + k, cosinus[k], systeme->moteurs.dt));
    }
}

double penduleEnergieHarmonique(const chaine *c, int i, float dt)
{
    const double m = c->masse[i];
    const double L = c->longueur[i];
    const double theta = c->actuel[i];
    return -0.5 * m * static_cast<double>(c->gamma[i]) * (theta * theta) * L / dt / dt;
}

double penduleEnergieLocale(const chaine *c, int i, int equation, float dt)
{
    if (equation == EQUATION_SINUS)
        return penduleEnergieGravitation(c, i, dt);
    if (equation == EQUATION_HARMONIQUE)
        return penduleEnergieHarmonique(c, i, dt);
    return 0.0;
}

double chaineEnergieCinetique(const systeme *systeme)
{
    return sommeChaine(systeme, penduleEnergieCinetique);
}

double chaineEnergieGravitation(const systeme *systeme)
{
    double somme = 0.0;
    gravitationParPaquets(systeme, [&somme](int, double energie) { somme += energie; });
    return somme;
}

double chaineEnergieHarmonique(const systeme *systeme)
{
    return sommeChaine(systeme, penduleEnergieHarmonique);
}

double chaineEnergieLocale(const systeme *systeme)
{
    // The same choice of modes appears in penduleEnergieLocale and in the labels of
    // observablesAfficheEnergie. A new local force has to be added in all three, or the total and
    // its printed detail will disagree.
    if (systeme->equation == EQUATION_SINUS)
        return chaineEnergieGravitation(systeme);
    if (systeme->equation == EQUATION_HARMONIQUE)
        return chaineEnergieHarmonique(systeme);
    return 0.0;
}

double chaineEnergieCouplage(const systeme *systeme)
{
    // Le lien du dernier au premier ne compte qu'en conditions périodiques.
    double somme = 0.0;
    const chaine *c = &systeme->chaine;
    for (int i = 0; i < c->nombre; i++)
        if (i + 1 < c->nombre || systeme->libreFixe == LIMITES_PERIODIQUES)
            somme += penduleEnergieCouplage(c, i, systeme->moteurs.dt);
    return somme;
}

static void observablesCinetique(observables *observables, const systeme *systeme)
{
    double gauche, droite;
    sommeMoities(systeme, penduleEnergieCinetique, &gauche, &droite);
    stocke(&observables->cinetique, indiceSur(observables->indice), gauche, droite);
}

static void observablesGravitation(observables *observables, const systeme *systeme)
{
    double gauche = 0.0, droite = 0.0;
    const int moitie = systeme->nombre / 2;
    gravitationParPaquets(systeme, [&](int i, double energie) {
        if (i < moitie)
            gauche += energie;
        else
            droite += energie;
    });
    stocke(&observables->gravitation, indiceSur(observables->indice), gauche, droite);
}

static void observablesCouplage(observables *observables, const systeme *systeme)
{
    // Sommes en simple précision : arrondies au float après chaque addition.
    float gauche = 0.0f;
    float droite = 0.0f;
    const chaine *c = &systeme->chaine;
    const int dernierGauche = systeme->nombre / 2 - 2;
    const float dt = systeme->moteurs.dt;
    for (int i = 0; i < c->nombre; i++) {
        const double energie = penduleEnergieCouplage(c, i, dt);
        if (i <= dernierGauche)
            gauche = static_cast<float>(gauche + energie);
        else
            droite = static_cast<float>(droite + energie);
    }
    stocke(&observables->couplage, indiceSur(observables->indice), gauche, droite);
}

static void historiqueMaximum(historique *historique)
{
    float maximum = 0.0f;
    for (int k = 0; k < HISTORIQUE; k++) {
        if (historique->somme[k] > maximum)
            maximum = historique->somme[k];
    }
    historique->maximumSomme = maximum;
}

static void observablesMaximum(observables *observables)
{
    historiqueMaximum(&observables->energie);
    historiqueMaximum(&observables->cinetique);
    historiqueMaximum(&observables->couplage);
    historiqueMaximum(&observables->gravitation);
}

void observablesEvolution(observables *observables, const systeme *systeme)
{
    int indice = indiceSur(observables->indice) + 1;
    if (indice >= HISTORIQUE)
        indice = 0;
    observables->indice = indice;

    observablesCinetique(observables, systeme);
    observablesGravitation(observables, systeme);
    observablesCouplage(observables, systeme);

    const struct observables &o = *observables;
    const double gauche = static_cast<double>(o.cinetique.gauche[indice]) +
                          static_cast<double>(o.couplage.gauche[indice]) +
                          static_cast<double>(o.gravitation.gauche[indice]);
    const double droite = static_cast<double>(o.cinetique.droite[indice]) +
                          static_cast<double>(o.couplage.droite[indice]) +
                          static_cast<double>(o.gravitation.droite[indice]);
    stocke(&observables->energie, indice, gauche, droite);

    observablesMaximum(observables);
}

void observablesInitialise(observables *observables)
{
    historique *historiques[] = {&observables->energie, &observables->cinetique,
                                 &observables->couplage, &observables->gravitation};
    for (historique *h : historiques) {
        for (int k = 0; k < HISTORIQUE; k++) {
            h->gauche[k] = 0.0f;
            h->droite[k] = 0.0f;
            h->somme[k] = 0.0f;
        }
    }
    observables->indice = 0;
}

void observablesAffiche(const observables *observables)
{
    const int i = indiceSur(observables->indice);
    struct Bloc {
        const char *gauche;
        const char *droite;
        const historique *h;
    };
    const Bloc blocs[] = {
        {"\tEnergie à gauche %f \n", "\tEnergie à droite %f \n\n", &observables->energie},
        {"\tCinetique à gauche %f \n", "\tCinetique à droite %f \n\n", &observables->cinetique},
        {"\tCouplage à gauche %f \n", "\tCouplage à droite %f \n\n", &observables->couplage},
        {"\tGravitation à gauche %f \n", "\tGravitation à droite %f \n\n",
         &observables->gravitation},
    };
    consoleSortie("\nSTATISTIQUES\n");
    for (const Bloc &b : blocs) {
        consoleSortie(b.gauche, static_cast<double>(b.h->gauche[i]));
        consoleSortie(b.droite, static_cast<double>(b.h->droite[i]));
        consoleSortie("\t\tSomme\t\t %f \n\n", static_cast<double>(b.h->somme[i]));
    }
}

void observablesAfficheEnergie(const systeme *systeme)
{
    const double a = chaineEnergieCinetique(systeme);
    consoleSortie("\n  Energie cinétique    %12.9f\n", a);
    const double b = chaineEnergieCouplage(systeme);
    consoleSortie("  Energie de couplage  %12.9f\n", b);
    const double d = chaineEnergieLocale(systeme);
    if (systeme->equation == EQUATION_SINUS)
        consoleSortie("  Energie de gravitation  %12.9f\n", d);
    else if (systeme->equation == EQUATION_HARMONIQUE)
        consoleSortie("  Energie  de raideur harmonique  %12.9f\n", d);
    consoleSortie("\nEnergie totale      %12.9f\n\n", a + b + d);
}
