// controleur/options.cpp
#include "controleur/options.h"
