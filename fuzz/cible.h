// fuzz/cible.h — les deux points d'entrée d'une cible libFuzzer, que
// définit chaque cible (cibleEnregistrement.cpp, cibleOptions.cpp) et
// qu'appellent libFuzzer ou, dans les constructions ordinaires, rejoue.cpp.
#pragma once

#include <cstddef> // size_t
#include <cstdint> // uint8_t

extern "C" {
// Une fois, avant la première entrée. Retourne 0.
int LLVMFuzzerInitialize(int *argc, char ***argv);
// Une entrée ; toute propriété violée arrête le processus (abort). Retourne 0.
int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille);
}
