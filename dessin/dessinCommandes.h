// dessin/dessinCommandes.h — dessin du panneau : image de fond, marques,
// aiguilles, lumières et curseur de vitesse.
#pragma once

#include "affichage/commandes.h"
#include "dessin/graphique.h"

void graphiqueCommandes(graphique *graphique, const commandes *commandes);
