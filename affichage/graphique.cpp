// affichage/graphique.cpp
#include "affichage/graphique.h"
