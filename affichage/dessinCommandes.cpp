// affichage/dessinCommandes.cpp
#include "affichage/dessinCommandes.h"
