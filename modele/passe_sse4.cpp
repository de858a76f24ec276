// modele/passe_sse4.cpp — le passage par deux pendules (SSE4.1). Seul ce
// fichier est compilé avec -msse4.1 (CMakeLists.txt) ; modele/passe.cpp ne l'appelle
// que sur un processeur qui exécute ce jeu.
#include "modele/passe_corps.h"

#include <sleef.h> // Sleef_cinz_sind2_u10sse4(), Sleef_cinz_cosd2_u10sse4()

VORN2_PASSE_JEU(Sse4, 2, __m128d, Sleef_cinz_sind2_u10sse4, Sleef_cinz_cosd2_u10sse4)
