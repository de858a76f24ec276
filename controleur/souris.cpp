// controleur/souris.cpp
#include "controleur/souris.h"
