// affichage/vecteur.cpp
#include "affichage/vecteur.h"
