// controleur/controleur.cpp
#include "controleur/controleur.h"
