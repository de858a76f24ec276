// controleur/horloge.cpp
#include "controleur/horloge.h"
