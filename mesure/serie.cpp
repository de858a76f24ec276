// mesure/serie.cpp — la commande serie (voir l'en-tête). Nombres en %.17g :
// relus, ils redonnent les doubles calculés ; point décimal de la locale C ;
// « nan » une fois la chaîne divergée.
#include "mesure/serie.h"

#include <cmath> // std::isfinite()

#include "mesure/deroulement.h"
#include "mesure/execution.h"
#include "mesure/fichier.h" // fichierNombre()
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
        if (d->faits % echantillon != 0 && d->faits < d->cycles)
            continue;
        energiesChaine e;
        grandeursEnergies(s, &e);
        const double charge = grandeursCharge(s);
        const double tension = deroulementTension(d);
        for (double x : {e.cinetique, e.couplage, e.locale, charge, tension})
            if (!std::isfinite(x))
                deroulementNonFini(d);
        // Une chaîne divergée s'écrit « nan », jamais comme un nombre.
        if (std::fprintf(sortie, "%.17g,%s,%s,%s,%s,%s,%s\n", deroulementTemps(d),
                         fichierNombre(e.cinetique, 17).texte, fichierNombre(e.couplage, 17).texte,
                         fichierNombre(e.locale, 17).texte, fichierNombre(e.totale, 17).texte,
                         fichierNombre(charge, 17).texte, fichierNombre(tension, 17).texte) < 0)
            reussi = false;
    }
    return reussi ? 0 : 1;
}

int serieExecute(const reglages *r)
{
    execution x;
    const int debut = executionDebut(&x, r);
    if (debut != MESURE_REUSSIE)
        return debut;
    if (serieCalcule(&x.systeme, &x.deroulement, r->echantillon, x.sortie.flux) != 0) {
        x.erreur = fichierEchecEcriture(&x.sortie);
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    return executionFin(&x, r, "serie");
}
