// controleur/actions.h — les actions des commandes, sous le clavier et la
// souris qui les partagent : pause, durée du cycle, position de la souris,
// positions initiales.
#pragma once

struct controleur;

int controleurChangeModePause(controleur *controleur);
// Multiplie duree par facteur (pas de un sous 12, 601 au plus) ; -1 la ramène à 100.
int controleurChangeDuree(controleur *controleur, float facteur);
int controleurAfficheSouris(const controleur *controleur);
// Torsion du premier lien retirée, extrémités libres, puis le motif de positions.
int controleurInitialisePosition(controleur *controleur, int motif);
