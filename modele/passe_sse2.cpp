// modele/passe_sse2.cpp — le passage par deux pendules (SSE2, le jeu de tout processeur amd64).
// Seul ce fichier est compilé avec -msse2 (CMakeLists.txt) ; modele/passe.cpp ne l'appelle que sur
// un processeur qui exécute ce jeu.
#include "modele/passe_corps.h"

#include <sleef.h> // Sleef_cinz_sind2_u10sse2(), Sleef_cinz_cosd2_u10sse2()

VORN2_PASSE_JEU(Sse2, 2, __m128d, Sleef_cinz_sind2_u10sse2, Sleef_cinz_cosd2_u10sse2)
