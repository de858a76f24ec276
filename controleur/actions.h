// controleur/actions.h — la table des commandes : chaque touche avec ses
// modificateurs, chaque bouton et chaque rotatif du panneau, et l'action
// qu'il déclenche. Une action que le clavier et la souris partagent y est
// écrite une fois ; clavier.cpp et souris.cpp ne font qu'y chercher.
#pragma once

#include <SDL.h> // SDL_Keycode, Uint16

#include "affichage/commandes.h" // ROTATIFS, boutonDroite, ROTATIFS_BAS, boutonBas

struct controleur;

// Une action, son argument compris.
using actionFonction = void (*)(controleur *controleur);

// Groupes de modificateurs : seuls Maj et Ctrl choisissent la commande.
constexpr int AVEC_RIEN = 0;
constexpr int AVEC_MAJ = 1;
constexpr int AVEC_CTRL = 2;
constexpr int AVEC_CTRL_MAJ = AVEC_MAJ | AVEC_CTRL;

// Touche d'une ligne qui vaut pour chacune des lettres a..z ; aucun
// événement ne porte ce code.
constexpr SDL_Keycode TOUTE_LETTRE = -1;

struct toucheAction {
    const char *nom;   // la touche telle que le README l'écrit
    int modificateurs; // AVEC_*
    SDL_Keycode touche;
    actionFonction action;
};

// Un rotatif, ou la molette sur la chaîne : un cran vers le haut, vers le bas.
struct rotatifAction {
    actionFonction plus;
    actionFonction moins;
};

constexpr int TOUCHES_ACTIONS = 49;
extern const toucheAction actionsTouches[TOUCHES_ACTIONS];
// Indicés par boutonDroite et boutonBas, comme les tests de survol du panneau.
extern const actionFonction actionsBoutonsDroite[BOUTONS_DROITE];
extern const actionFonction actionsBoutonsBas[BOUTONS_BAS];
extern const rotatifAction actionsRotatifsDroite[ROTATIFS];
extern const rotatifAction actionsRotatifsBas[ROTATIFS_BAS];
extern const rotatifAction actionsMoletteChaine;

// Le groupe AVEC_* des modificateurs d'un événement ; Alt, GUI et les
// verrous ne comptent pas.
int actionsModificateurs(Uint16 mod);
// La ligne de la touche dans ce groupe, ou nullptr.
const toucheAction *actionsTouche(int modificateurs, SDL_Keycode touche);

// Actions partagées, aussi appelées hors des tables.
void controleurChangeModePause(controleur *controleur);
// Multiplie les pas par tic (l'option duree) par facteur (pas de un sous 12,
// 601 au plus) ; -1 les ramène à 100. Annonce « duree = n ».
void controleurChangePasParTic(controleur *controleur, float facteur);
void controleurAfficheSouris(const controleur *controleur);
// Torsion du premier lien retirée, extrémités libres, puis le motif de positions.
void controleurInitialisePosition(controleur *controleur, int motif);
