// mesure/deroulement.cpp — cycles, somme des angles à travers la passe de
// bornage, barre de progression et bilan (voir l'en-tête).
#include "mesure/deroulement.h"

#include <unistd.h> // isatty(), STDERR_FILENO

#include <cmath>  // std::ceil()
#include <cstdio> // fprintf(), stderr

#include "mesure/grandeurs.h" // grandeursSommeMobiles()
#include "modele/systeme.h"   // systemeEvolutionJauge(), systemeDiverge()

namespace
{

constexpr double BARRE_APRES = 1.0;   // s : une mesure plus courte n'en montre pas
constexpr double BARRE_PERIODE = 0.1; // s entre deux rafraîchissements
constexpr int BARRE_LARGEUR = 30;     // caractères
// Un temps qui tombe sur un nombre entier de cycles ne doit pas en gagner un
// par l'arrondi de dt au float (6e-8 en relatif) : marge relative de 1e-6.
constexpr double ARRONDI_CYCLES = 1e-6;

double secondesDepuis(const deroulement *d)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - d->debut).count();
}

void barre(deroulement *d)
{
    const double ecoule = secondesDepuis(d);
    if (!d->terminal || ecoule < BARRE_APRES || ecoule - d->derniereBarre < BARRE_PERIODE)
        return;
    d->derniereBarre = ecoule;
    const double fraction = d->cycles > 0 ? double(d->faits) / double(d->cycles) : 1.0;
    const int plein = static_cast<int>(fraction * BARRE_LARGEUR);
    char dessin[BARRE_LARGEUR + 1];
    for (int i = 0; i < BARRE_LARGEUR; i++)
        dessin[i] = i < plein ? '#' : '.';
    dessin[BARRE_LARGEUR] = '\0';
    const double reste = fraction > 0.0 ? ecoule * (1.0 - fraction) / fraction : 0.0;
    std::fprintf(stderr, "\r[%s] %3d %%  t = %.4g / %.4g  reste %.0f s ", dessin,
                 static_cast<int>(fraction * 100.0), d->faits * d->dureeCycle,
                 d->cycles * d->dureeCycle, reste);
    std::fflush(stderr);
    d->barreVisible = true;
}

} // namespace

long deroulementCycles(double temps, int pasParCycle, float dt)
{
    const double cycle = pasParCycle * static_cast<double>(dt);
    if (!(temps > 0.0) || !(cycle > 0.0))
        return 1;
    const double k = std::ceil(temps / cycle * (1.0 - ARRONDI_CYCLES));
    return k < 1.0 ? 1 : static_cast<long>(k);
}

void deroulementDebut(deroulement *d, const systeme *s, int pasParCycle, long cycles)
{
    d->cycles = cycles;
    d->faits = 0;
    d->pasParCycle = pasParCycle;
    d->dureeCycle = pasParCycle * static_cast<double>(s->moteurs.dt);
    d->angles = grandeursSommeMobiles(s, &d->mobiles);
    d->anglesBruts = d->angles;
    d->anglesMarque = d->angles;
    d->decalage = 0.0;
    d->cyclesMarque = 0;
    d->nombre = s->nombre;
    d->sommeAngles = true;
    d->diverge = false;
    d->tempsDivergence = 0.0;
    d->terminal = isatty(STDERR_FILENO) != 0;
    d->barreVisible = false;
    d->debut = std::chrono::steady_clock::now();
    d->derniereBarre = 0.0;
}

void deroulementCycle(deroulement *d, systeme *s)
{
    // Un Entrée du programme : pasParCycle pas puis la passe de bornage, qui a
    // ajouté le même décalage à chaque angle (les pendules tenus compris).
    const float decalage = systemeEvolutionJauge(s, d->pasParCycle);
    if (d->sommeAngles) {
        int mobiles = 0;
        const double bruts = grandeursSommeMobiles(s, &mobiles);
        d->angles += (bruts - d->anglesBruts) - mobiles * static_cast<double>(decalage);
        d->anglesBruts = bruts;
    }
    d->decalage += static_cast<double>(decalage);
    deroulementAvance(d);
    deroulementSurveille(d, s);
}

void deroulementAvance(deroulement *d)
{
    d->faits++;
    barre(d);
}

void deroulementSurveille(deroulement *d, const systeme *s)
{
    if (systemeDiverge(s) != 0)
        deroulementNonFini(d);
}

void deroulementNonFini(deroulement *d)
{
    if (!d->diverge) {
        d->diverge = true;
        d->tempsDivergence = deroulementTemps(d);
    }
}

double deroulementTemps(const deroulement *d)
{
    return d->faits * d->dureeCycle;
}

double deroulementTension(deroulement *d)
{
    const double intervalle = (d->faits - d->cyclesMarque) * d->dureeCycle;
    const double tension = intervalle > 0.0 && d->nombre > 0
                               ? (d->angles - d->anglesMarque) / (d->nombre * intervalle)
                               : 0.0;
    d->anglesMarque = d->angles;
    d->cyclesMarque = d->faits;
    return tension;
}

void deroulementBilan(deroulement *d, const char *commande, const char *resultat)
{
    if (d->barreVisible) {
        std::fprintf(stderr, "\r\033[K");
        d->barreVisible = false;
    }
    const double reel = secondesDepuis(d);
    std::fprintf(stderr,
                 "vorn2mesure %s : %.6g unités de temps simulées, %ld cycles de %d pas (%ld pas),"
                 " %.3g s de calcul ; résultat dans %s\n",
                 commande, deroulementTemps(d), d->faits, d->pasParCycle, d->faits * d->pasParCycle,
                 reel, resultat);
}
