// controleur/enregistrement.cpp
#include "controleur/enregistrement.h"
