// controleur/souris.h — commandes de la souris, par zone de la fenêtre.
#pragma once

struct commandes;
struct controleur;
struct rotatifAction;

void controleurBouton(controleur *controleur, int etat);
void controleurBoutonZone(controleur *controleur, int zone);
void controleurMouvement(controleur *controleur);
void controleurMolette(controleur *controleur);
// Ce que tournerait un cran de molette là où le panneau a vu la souris : un
// rotatif de droite (toute la zone de droite) ou du bas, la taille de la vue
// sur la chaîne ; nullptr où la molette ne fait rien.
const rotatifAction *controleurRotatifMolette(const commandes *panneau);
