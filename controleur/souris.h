// controleur/souris.h — commandes de la souris, par zone de la fenêtre.
#pragma once

struct controleur;

int controleurBouton(controleur *controleur, int etat);
int controleurBoutonZone(controleur *controleur, int zone);
int controleurMouvement(controleur *controleur);
int controleurMolette(controleur *controleur);
