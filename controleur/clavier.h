// controleur/clavier.h — commandes du clavier.
#pragma once

struct controleur;

int controleurClavier(controleur *controleur);
int controleurClavierCtrlMaj(controleur *controleur); // sauvegarde
int controleurClavierMaj(controleur *controleur);     // chargement "a".."z"
int controleurClavierCtrl(controleur *controleur);    // chargement "aa".."zz"
