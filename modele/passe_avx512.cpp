// modele/passe_avx512.cpp — le passage par huit pendules (AVX-512F, sans FMA). Seul ce
// fichier est compilé avec -mavx512f (CMakeLists.txt) ; modele/passe.cpp ne l'appelle
// que sur un processeur qui exécute ce jeu.
#include "modele/passe_corps.h"

#include <sleef.h> // Sleef_cinz_sind8_u10avx512fnofma(), Sleef_cinz_cosd8_u10avx512fnofma()

VORN2_PASSE_JEU(Avx512, 8, __m512d, Sleef_cinz_sind8_u10avx512fnofma,
                Sleef_cinz_cosd8_u10avx512fnofma)
