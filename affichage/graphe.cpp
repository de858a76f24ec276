// affichage/graphe.cpp
#include "affichage/graphe.h"
