// mesure/serie.cpp — la commande serie (voir l'en-tête). Nombres en %.17g :
// relus, ils redonnent les doubles calculés ; point décimal de la locale C.
#include "mesure/serie.h"

#include "mesure/deroulement.h"
#include "mesure/execution.h"
#include "mesure/grandeurs.h"
#include "mesure/mots.h"
#include "mesure/statuts.h" // MESURE_*

// Advances a prepared simulation cycle by cycle and writes sampled energies, charge and tension as
// CSV, inside a run that ends through executionAbandon or executionFin once it has started.
const char *const SERIE_COLONNES = "temps,cinetique,couplage,gravitation,energie,charge,tension\n";

int serieCalcule(systeme *s, deroulement *d, int echantillon, FILE *sortie)
{
    bool reussi = std::fputs(SERIE_COLONNES, sortie) >= 0;
    while (d->faits < d->cycles) {
        deroulementCycle(d, s);
        // The last cycle is written even off the sampling step: 10 cycles with echantillon 4 give
        // rows after 4, 8 and 10.
        if (d->faits % echantillon != 0 && d->faits < d->cycles)
            continue;
        energiesChaine e;
        grandeursEnergies(s, &e);
        const double charge = grandeursCharge(s);
        const double tension = deroulementTension(d);
        // A failed write is remembered without leaving the loop, so the simulation still reaches
        // its last cycle.
        if (std::fprintf(sortie, "%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", deroulementTemps(d),
                         e.cinetique, e.couplage, e.locale, e.totale, charge, tension) < 0)
            reussi = false;
    }
    return reussi ? 0 : 1;
}

int serieExecute(const reglages *r)
{
    execution x;
    const int debut = executionDebut(&x, r);
    // A failed start returns its own status, without going through executionAbandon.
    if (debut != MESURE_REUSSIE)
        return debut;
    if (serieCalcule(&x.systeme, &x.deroulement, r->echantillon, x.sortie.flux) != 0) {
        x.erreur = "écriture de « " + x.sortie.cible + " » impossible";
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    return executionFin(&x, r, "serie");
}
