// controleur/clavier.cpp
#include "controleur/clavier.h"
