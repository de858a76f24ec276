// modele/passe_avx.cpp — le passage par quatre pendules (AVX). Seul ce
// fichier est compilé avec -mavx (CMakeLists.txt) ; modele/passe.cpp ne l'appelle
// que sur un processeur qui exécute ce jeu.
#include "modele/passe_corps.h"

#include <sleef.h> // Sleef_cinz_sind4_u10avx(), Sleef_cinz_cosd4_u10avx()

VORN2_PASSE_JEU(Avx, 4, __m256d, Sleef_cinz_sind4_u10avx, Sleef_cinz_cosd4_u10avx)
