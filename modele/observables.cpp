// modele/observables.cpp
#include "modele/observables.h"
