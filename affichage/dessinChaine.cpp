// affichage/dessinChaine.cpp
#include "affichage/dessinChaine.h"
