// controleur/controleur.h — l'enregistrement qui possède tout l'état du
// programme, sa construction ordonnée et sa destruction ordonnée.
#pragma once

#include "affichage/capteurs.h"
#include "affichage/commandes.h"
#include "affichage/graphe.h"
#include "dessin/graphique.h"
#include "affichage/projection.h"
#include "controleur/horloge.h"
#include "modele/options.h"
#include "modele/observables.h"
#include "modele/systeme.h"

struct controleur {
    struct options options;
    struct systeme systeme;
    struct observables observables;
    struct projection projection;
    struct graphe graphe;
    struct commandes commandes;
    struct capteurs capteurs;
    struct interface interface;
    struct graphique graphique;
    struct horloge horloge;
    int sortie;     // 1 après l'événement de fermeture
    int appui;      // 1 tant qu'un bouton de la souris est enfoncé
    int divergence; // 1 depuis l'annonce d'une chaîne divergée, jusqu'à son retour
};

// Construit tout, dans l'ordre. 0 ; un échec de la SDL, de la fenêtre, du
// rendu ou de la mémoire termine le programme avec un statut non nul.
int donneesControleur(controleur *controleur);
int controleurDestruction(controleur *controleur);

// Un cycle de duree pas de temps, puis un échantillon des historiques ; une
// chaîne qui vient de diverger est annoncée une fois sur la sortie d'erreur.
int controleurEvolution(controleur *controleur);

// Charge l'emplacement nom et reconstruit l'anneau des points projetés ;
// sans mémoire pour le nouvel anneau, termine le programme. Retourne 0.
int controleurChargement(controleur *controleur, const char *nom);
