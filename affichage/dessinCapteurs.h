// affichage/dessinCapteurs.h — dessin des six courbes d'énergie.
#pragma once

#include "affichage/capteurs.h"
#include "affichage/graphique.h"

int grapheCapteurs(graphique *graphique, const capteurs *capteurs);
