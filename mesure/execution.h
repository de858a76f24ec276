// mesure/execution.h — ce que toutes les commandes font autour de leur
// calcul : ouvrir leurs fichiers à côté des cibles, vérifier et charger
// l'état, compter les cycles ; à la fin enregistrer l'état, renommer les
// fichiers et écrire le bilan. Sur une erreur, rien ne reste.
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
};

// La chaîne des réglages, sans fichier ni déroulement : l'état vérifié
// puis chargé, ou la chaîne de départ. MESURE_*, le message dans *erreur ;
// sur un échec, la chaîne est rendue.
int executionChaine(systeme *systeme, const reglages *reglages, std::string *erreur);
// Fichiers ouverts, état vérifié et chargé, cycles comptés pour le temps
// demandé, déroulement prêt. MESURE_* (le message est écrit).
int executionDebut(execution *execution, const reglages *reglages);
// Enregistre l'état final s'il est demandé, termine les fichiers, écrit le
// bilan, libère la chaîne. MESURE_*.
int executionFin(execution *execution, const reglages *reglages, const char *commande);
// Abandonne les fichiers, libère la chaîne, écrit le message ; rend statut.
int executionAbandon(execution *execution, int statut);

// Écrit « vorn2mesure : message » sur la sortie d'erreur.
void mesureMessage(const std::string &message);
