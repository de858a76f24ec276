// modele/systeme.cpp
#include "modele/systeme.h"
