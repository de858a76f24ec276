// affichage/projection.cpp
#include "affichage/projection.h"
