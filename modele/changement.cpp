// modele/changement.cpp
#include "modele/changement.h"
