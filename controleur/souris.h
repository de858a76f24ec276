// controleur/souris.h — commandes de la souris, par zone de la fenêtre.
#pragma once

struct controleur;

void controleurBouton(controleur *controleur, int etat);
void controleurBoutonZone(controleur *controleur, int zone);
void controleurMouvement(controleur *controleur);
void controleurMolette(controleur *controleur);
