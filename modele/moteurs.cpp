// modele/moteurs.cpp
#include "modele/moteurs.h"
