// mesure/execution.cpp — début et fin communs des commandes (voir l'en-tête).
#include "mesure/execution.h"

#include <cstdio> // fprintf(), stderr

#include "mesure/depart.h"
#include "mesure/mots.h"
#include "mesure/statuts.h" // MESURE_*

void mesureMessage(const std::string &message)
{
    std::fprintf(stderr, "vorn2mesure : %s\n", message.c_str());
}

int executionChaine(systeme *s, const reglages *r, std::string *erreur)
{
    *s = systeme{};
    if (!r->etat.empty() && departVerifieEtat(r->etat.c_str(), erreur) != 0)
        return MESURE_REFUSEE;
    if (departSysteme(s, &r->options) != 0) {
        *erreur = "mémoire insuffisante pour la chaîne";
        return MESURE_ECHOUEE;
    }
    // Les mots des lignes du fichier : sur l'état chargé, ou sur la chaîne de départ.
    std::vector<surchargeLigne> surcharges = r->surcharges;
    if ((!r->etat.empty() && departChargement(s, r->etat.c_str(), erreur, &surcharges) != 0) ||
        (r->etat.empty() && departSurcharge(s, &surcharges, erreur) != 0)) {
        if (s->chaine.nombre != 0)
            systemeSuppression(s);
        return MESURE_REFUSEE;
    }
    return MESURE_REUSSIE;
}

int executionDebut(execution *x, const reglages *r)
{
    x->systeme = systeme{};
    x->sortie = fichierSortie{};
    x->donnees = fichierSortie{};
    x->graphique = fichierSortie{};
    x->erreur.clear();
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

    const long k = deroulementCycles(r->temps, r->options.duree, x->systeme.moteurs.dt);
    // Des échantillons réguliers : le nombre de cycles monte au multiple suivant.
    const long echantillon = r->echantillon > 0 ? r->echantillon : 1;
    x->cycles = (k + echantillon - 1) / echantillon * echantillon;
    deroulementDebut(&x->deroulement, &x->systeme, r->options.duree, x->cycles);
    return MESURE_REUSSIE;
}

int executionFin(execution *x, const reglages *r, const char *commande)
{
    if (!r->enregistre.empty() &&
        departEnregistre(&x->systeme, r->enregistre.c_str(), &x->erreur) != 0)
        return executionAbandon(x, MESURE_REFUSEE);
    if (fichierTermine(&x->sortie, &x->erreur) != 0)
        return executionAbandon(x, MESURE_REFUSEE);
    if (x->donnees.flux != nullptr && fichierTermine(&x->donnees, &x->erreur) != 0) {
        // Le résultat principal est déjà en place : il part aussi, rien ne reste à moitié.
        std::remove(x->sortie.cible.c_str());
        return executionAbandon(x, MESURE_REFUSEE);
    }
    if (x->graphique.flux != nullptr && fichierTermine(&x->graphique, &x->erreur) != 0) {
        std::remove(x->sortie.cible.c_str());
        if (!r->donnees.empty())
            std::remove(x->donnees.cible.c_str());
        return executionAbandon(x, MESURE_REFUSEE);
    }
    std::string resultat = x->sortie.cible;
    if (!r->donnees.empty())
        resultat += " et " + x->donnees.cible;
    if (!r->graphique.empty())
        resultat += " et " + x->graphique.cible;
    deroulementBilan(&x->deroulement, commande, resultat.c_str());
    if (x->systeme.chaine.nombre != 0)
        systemeSuppression(&x->systeme);
    return MESURE_REUSSIE;
}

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
