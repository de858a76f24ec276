// controleur/actions.h — la table des commandes : chaque touche avec ses
// modificateurs, chaque bouton et chaque rotatif du panneau, et l'action
// qu'il déclenche. Une action que le clavier et la souris partagent y est
// écrite une fois ; clavier.cpp et souris.cpp ne font qu'y chercher.
#pragma once

#include <SDL.h> // SDL_Keycode, Uint16

#include "affichage/commandes.h" // ROTATIFS, boutonDroite, ROTATIFS_BAS, boutonBas

struct controleur;
struct parametreReel;
enum statutValeur : int;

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

// Un curseur de la page web : le paramètre qu'il règle, le nom et l'unité
// qu'elle affiche, et le changement interactif qui le règle, celui des
// touches et des rotatifs, pour un facteur quelconque.
struct curseurAction {
    const char *nom; // le nom accessible du curseur
    const char *unite;
    const parametreReel *parametre;
    statutValeur (*change)(controleur *controleur, float facteur);
};

constexpr int CURSEURS = 7;
extern const curseurAction actionsCurseurs[CURSEURS];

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

// La valeur que montre un curseur : le membre de son paramètre (le courant
// en valeur absolue, son signe est à part).
double controleurCurseurValeur(const controleur *controleur, int curseur);
// Une extrémité du curseur : la borne du changement interactif, rapportée à
// la chaîne pour le couplage, ramenée d'un millionième vers l'intérieur pour
// que le produit d'un facteur float y soit encore pris.
double controleurCurseurBorne(const controleur *controleur, int curseur, bool haute);
// Règle le paramètre du curseur à valeur par son changement interactif, de
// facteur valeur / valeur actuelle : ses limites et ses messages sont ceux du
// clavier. VALEUR_PRISE ; VALEUR_REFUSEE (message de limite écrit) pour une
// valeur hors des bornes, nulle, négative ou NaN, ou un curseur inconnu (rien
// d'écrit).
statutValeur controleurChangeCurseur(controleur *controleur, int curseur, double valeur);
