// modele/chaine.cpp
#include "modele/chaine.h"
