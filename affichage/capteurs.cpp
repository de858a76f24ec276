// affichage/capteurs.cpp
#include "affichage/capteurs.h"
