// controleur/simulation.h — boucle d'événements et cycle de simulation.
#pragma once

struct controleur;

int controleurSimulationGraphique(controleur *controleur);
int controleurEvenement(controleur *controleur);
int controleurCycle(controleur *controleur);
int controleurMiseAJour(controleur *controleur);
int controleurAffichage(controleur *controleur);
