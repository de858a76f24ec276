// mesure/execution.h — ce que toutes les commandes font autour de leur
// calcul : ouvrir leurs fichiers à côté des cibles, vérifier et charger
// l'état, compter les cycles ; à la fin mettre les fichiers en place
// ensemble, puis l'état final dans son emplacement, et écrire le bilan, ou
// dire que la chaîne a divergé. Sur une erreur, rien ne change.
#pragma once

#include <string>

#include "mesure/deroulement.h"
#include "mesure/fichier.h"
#include "modele/systeme.h"

struct reglages;

struct execution {
    struct systeme systeme;
    fichierSortie sortie;
    fichierSortie donnees;   // ouvert seulement si le mot donnees est donné
    fichierSortie graphique; // ouvert seulement si le mot graphique est donné
    struct deroulement deroulement;
    long cycles; // multiple de l'échantillon
    std::string erreur;
    // Où la chaîne a divergé, quand le déroulement ne le dit pas seul (le
    // point d'une courbe) : « du point γ = 0.4 ».
    std::string divergence;
};

// La chaîne des réglages, sans fichier ni déroulement : l'état vérifié
// puis chargé, ou la chaîne de départ. MESURE_*, le message dans *erreur ;
// sur un échec, la chaîne est rendue.
int executionChaine(systeme *systeme, const reglages *reglages, std::string *erreur);
// Fichiers ouverts, état vérifié et chargé, cycles comptés pour le temps
// demandé, déroulement prêt. MESURE_* (le message est écrit).
int executionDebut(execution *execution, const reglages *reglages);
// Met les fichiers en place, enregistre l'état final s'il est demandé,
// écrit le bilan, libère la chaîne. MESURE_* : DIVERGEE si la chaîne a
// divergé (les fichiers sont écrits, l'état final ne l'est pas).
int executionFin(execution *execution, const reglages *reglages, const char *commande);
// Abandonne les fichiers, libère la chaîne, écrit le message ; rend statut.
int executionAbandon(execution *execution, int statut);

// Les n sorties ouvertes mises en place ensemble, puis, si enregistre est
// donné, l'état final dans cet emplacement, en dernier : préparé avant les
// renommages (un emplacement impossible n'en laisse faire aucun), engagé
// après. *nonFini : la chaîne a divergé, l'état n'est pas enregistré.
// MESURE_*, le message dans erreur.
int executionEngage(fichierSortie *const *sorties, int n, const systeme *final,
                    const std::string &enregistre, bool *nonFini, std::string *erreur);

// Écrit « vorn2mesure : message » sur la sortie d'erreur.
void mesureMessage(const std::string &message);
// « La chaîne a divergé à t = … » (où, en plus du temps), et l'état final
// qui n'est pas enregistré si enregistre est donné.
void mesureDivergence(double temps, const std::string &ou, const std::string &enregistre);
