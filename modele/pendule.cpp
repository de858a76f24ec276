// modele/pendule.cpp
#include "modele/pendule.h"
