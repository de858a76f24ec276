// dessin/dessinCapteurs.h — dessin des six courbes d'énergie.
#pragma once

#include "affichage/capteurs.h"
#include "dessin/graphique.h"

void graphiqueCapteurs(graphique *graphique, const capteurs *capteurs);
