// affichage/dessinCapteurs.cpp
#include "affichage/dessinCapteurs.h"
