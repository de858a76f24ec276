// controleur/simulation.cpp
#include "controleur/simulation.h"
