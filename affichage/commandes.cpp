// affichage/commandes.cpp
#include "affichage/commandes.h"
