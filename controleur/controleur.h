// controleur/controleur.h — l'enregistrement qui possède tout l'état du
// programme, sa construction ordonnée et sa destruction ordonnée.
#pragma once

#include "affichage/capteurs.h"
#include "affichage/commandes.h"
#include "affichage/graphe.h"
#include "affichage/projection.h"
#include "affichage/trame.h"
#include "controleur/horloge.h"
#include "controleur/options.h"
#include "dessin/graphique.h"
#include "modele/observables.h"
#include "modele/systeme.h"
#include "sauvegarde/enregistrement.h" // statutEnregistrement
#include "sauvegarde/instantane.h"     // statutInstantane

#include <cstddef> // size_t
#include <cstdint> // uint8_t
#include <string>

// Le nom que prend l'état chargé d'un lien, à la place d'un emplacement.
constexpr const char *EMPLACEMENT_LIEN = "#";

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
    struct trame trame;  // ce que la fenêtre montre depuis la dernière trame
    int sortie;          // 1 après l'événement de fermeture
    int appui;           // 1 tant qu'un bouton de la souris est enfoncé
    int divergence;      // 1 depuis l'annonce d'une chaîne divergée, jusqu'à son retour
    char emplacement[8]; // le dernier chargé, "" au départ, EMPLACEMENT_LIEN pour un lien
};

// Construit tout, dans l'ordre. 0 ; un échec de la SDL, de la fenêtre, du
// rendu ou de la mémoire termine le programme avec un statut non nul.
int donneesControleur(controleur *controleur);
int controleurDestruction(controleur *controleur);

// Un cycle de options.duree pas de temps, puis un échantillon des historiques ; une
// chaîne qui vient de diverger est annoncée une fois sur la sortie d'erreur.
void controleurEvolution(controleur *controleur);

// Charge l'emplacement nom, la chaîne refaite annoncée avec ses points
// projetés ; sans mémoire pour la nouvelle chaîne, termine le programme.
// FAIT, REFUSE (une valeur remplacée par son défaut) ou FICHIER (un fichier
// illisible, la suite faite comme le programme la fait). Les lignes
// surchargées (l'outil de mesure) sont lues dans leurs mots.
statutEnregistrement controleurChargement(controleur *controleur, const char *nom,
                                          std::vector<surchargeLigne> *surcharges = nullptr);

// L'état d'un instantané (sauvegarde/instantane.h) à la place de l'état
// courant, en pause : FAIT, sans rien écrire dans la console ; sinon l'état
// courant reste tel quel et *message dit pourquoi.
statutInstantane controleurChargeInstantane(controleur *controleur, const uint8_t *octets,
                                            size_t taille, std::string *message);
