// mesure/execution.cpp — début et fin communs des commandes (voir l'en-tête).
#include "mesure/execution.h"

#include <cstdio> // fprintf(), stderr

#include "mesure/depart.h"
#include "mesure/mots.h"
#include "mesure/statuts.h"            // MESURE_*
#include "sauvegarde/disque.h"         // disqueRaison()
#include "sauvegarde/enregistrement.h" // enregistrementPreparation(), enregistrementEngagement()

namespace
{

// Frames the work of a command with a common start and end. executionDebut opens the outputs,
// builds the chain through executionChaine and prepares the run; the command then computes and
// calls executionFin, which commits the files and the final state through executionEngage, prints
// the summary and frees the chain. Failures in either function go through executionAbandon, which
// releases what is held and prints x->erreur, so the caller only returns the status.
const char *const REPERTOIRE = "donnees/enregistrement";

std::string echecEnregistrement(const std::string &nom, int cause)
{
    return "l'état final n'a pas pu être enregistré dans « " + nom + " » (" + REPERTOIRE +
           ") : " + disqueRaison(cause);
}

} // namespace

void mesureMessage(const std::string &message)
{
    std::fprintf(stderr, "vorn2mesure : %s\n", message.c_str());
}

// ou is inserted right after the time, as in "t = 12.5 du point γ = 0.4", and left out when empty.
void mesureDivergence(double temps, const std::string &ou, const std::string &enregistre)
{
    char t[32];
    std::snprintf(t, sizeof t, "%.6g", temps); // comme le bilan
    mesureMessage("La chaîne a divergé à t = " + std::string(t) + (ou.empty() ? "" : " " + ou) +
                  " : ses angles ou ses énergies ne sont plus des nombres finis, les valeurs qui "
                  "en dépendent sont écrites nan (statut 3)");
    if (!enregistre.empty())
        mesureMessage("l'état final n'est pas enregistré dans « " + enregistre +
                      " » : une chaîne divergée ne s'enregistre pas");
}

// The state is prepared in a callback that fichiersTermine runs once the files are closed and on
// disk but before the first rename, so a failed preparation leaves the targets untouched.
int executionEngage(fichierSortie *const *sorties, int n, const systeme *final,
                    const std::string &enregistre, bool *nonFini, std::string *erreur)
{
    *nonFini = false;
    sauvegardePreparee etat;
    auto prepare = [&](std::string *e) {
        if (enregistre.empty())
            return 0;
        const statutEnregistrement statut =
            enregistrementPreparation(&etat, final, enregistre.c_str());
        *nonFini = statut == ENREGISTREMENT_NON_FINI;
        // Only a file error blocks the outputs. A non-finite chain returns 0, so the results are
        // still put in place, and *nonFini reports it to the caller.
        if (statut != ENREGISTREMENT_FICHIER)
            return 0;
        *e = echecEnregistrement(enregistre, etat.cause);
        return 1;
    };
    // Une interruption attend la fin : les fichiers, puis l'état.
    fichierRetientSignaux();
    int statut =
        fichiersTermine(sorties, n, prepare, erreur) == 0 ? MESURE_REUSSIE : MESURE_REFUSEE;
    // The renames are done by now and are not undone if this step fails, hence a message saying
    // that the results are written.
    if (statut == MESURE_REUSSIE && etat.prete &&
        enregistrementEngagement(&etat) != ENREGISTREMENT_FAIT) {
        *erreur = echecEnregistrement(enregistre, etat.cause) +
                  " ; les résultats sont écrits, l'emplacement garde son état";
        statut = MESURE_REFUSEE;
    }
    // A signal received since fichierRetientSignaux is delivered here. Any new exit between the
    // two calls must also restore the mask.
    fichierRendSignaux();
    return statut;
}

int executionChaine(systeme *s, const reglages *r, std::string *erreur)
{
    *s = systeme{};
    // The name is checked before the chain is built, so a refusal here has nothing to free.
    if (!r->etat.empty() && departVerifieEtat(r->etat.c_str(), erreur) != 0)
        return MESURE_REFUSEE;
    if (departSysteme(s, &r->options) != 0) {
        *erreur = "mémoire insuffisante pour la chaîne";
        return MESURE_ECHOUEE;
    }
    // Les mots des lignes du fichier : sur l'état chargé, ou sur la chaîne de départ.
    std::vector<surchargeLigne> surcharges = r->surcharges;
    // Exactly one side applies: a named state is loaded together with its overrides, otherwise
    // they go onto the starting chain. Both calls take a pointer to a modifiable list, hence the
    // copy of r->surcharges.
    if ((!r->etat.empty() && departChargement(s, r->etat.c_str(), erreur, &surcharges) != 0) ||
        (r->etat.empty() && departSurcharge(s, &surcharges, erreur) != 0)) {
        // A non-zero chaine.nombre marks a chain that still has to be freed.
        if (s->chaine.nombre != 0)
            systemeSuppression(s);
        return MESURE_REFUSEE;
    }
    return MESURE_REUSSIE;
}

int executionDebut(execution *x, const reglages *r)
{
    // Zeroed before the first possible failure, because executionAbandon reads chaine.nombre to
    // decide whether there is a chain to free.
    x->systeme = systeme{};
    x->erreur.clear();
    x->divergence.clear();
    // Outputs are opened before the chain is built, so an unwritable target is refused before any
    // computation.
    if (fichierOuvre(&x->sortie, r->sortie, &x->erreur) != 0)
        return executionAbandon(x, MESURE_REFUSEE);
    if (!r->donnees.empty() && fichierOuvre(&x->donnees, r->donnees, &x->erreur) != 0)
        return executionAbandon(x, MESURE_REFUSEE);
    if (!r->graphique.empty() && fichierOuvre(&x->graphique, r->graphique, &x->erreur) != 0)
        return executionAbandon(x, MESURE_REFUSEE);
    if (!r->enregistre.empty() && departVerifieEnregistrement(&x->erreur) != 0)
        return executionAbandon(x, MESURE_REFUSEE);
    const int chaine = executionChaine(&x->systeme, r, &x->erreur);
    if (chaine != MESURE_REUSSIE)
        return executionAbandon(x, chaine);

    // Must follow executionChaine, since dt is read from the chain it built. options.duree is the
    // number of steps per cycle.
    const long k = deroulementCycles(r->temps, r->options.duree, x->systeme.moteurs.dt);
    // Des échantillons réguliers : le nombre de cycles monte au multiple suivant.
    const long echantillon = r->echantillon > 0 ? r->echantillon : 1;
    // 10 cycles with a sample of 4 become (10 + 3) / 4 * 4 = 12.
    x->cycles = (k + echantillon - 1) / echantillon * echantillon;
    deroulementDebut(&x->deroulement, &x->systeme, r->options.duree, x->cycles);
    return MESURE_REUSSIE;
}

int executionFin(execution *x, const reglages *r, const char *commande)
{
    // The main output must stay first: fichiersTermine treats index 0 as the principal, whose
    // journal commits the whole set.
    fichierSortie *sorties[3] = {&x->sortie};
    int n = 1;
    for (fichierSortie *f : {&x->donnees, &x->graphique})
        if (f->flux != nullptr)
            sorties[n++] = f;
    bool nonFini = false;
    const int statut =
        executionEngage(sorties, n, &x->systeme, r->enregistre, &nonFini, &x->erreur);
    if (statut != MESURE_REUSSIE)
        return executionAbandon(x, statut);
    std::string resultat;
    for (int i = 0; i < n; i++)
        resultat += (i > 0 ? " et " : "") + sorties[i]->cible;
    // Comes before the divergence message because it also erases the progress bar from the
    // terminal line.
    deroulementBilan(&x->deroulement, commande, resultat.c_str());
    // Divergence can be noted during the cycles or found only while the final state is being
    // prepared.
    const bool diverge = x->deroulement.diverge || nonFini;
    if (diverge)
        mesureDivergence(x->deroulement.tempsDivergence, x->divergence, r->enregistre);
    if (x->systeme.chaine.nombre != 0)
        systemeSuppression(&x->systeme);
    return diverge ? MESURE_DIVERGEE : MESURE_REUSSIE;
}

// Works at any stage after the start: fichierAbandonne skips what is already closed, and outputs
// already renamed have no temporary name left to remove. Returning statut lets callers clean up
// and leave in one statement.
int executionAbandon(execution *x, int statut)
{
    fichierAbandonne(&x->sortie);
    fichierAbandonne(&x->donnees);
    fichierAbandonne(&x->graphique);
    if (x->systeme.chaine.nombre != 0)
        systemeSuppression(&x->systeme);
    if (!x->erreur.empty())
        mesureMessage(x->erreur);
    return statut;
}
