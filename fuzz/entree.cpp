// fuzz/entree.cpp — découpe et composition des entrées de la cible des
// emplacements (voir entree.h).
#include "fuzz/entree.h"

#include <cstring> // memchr()

void entreeDecoupe(entreeEmplacement *entree, const uint8_t *donnees, size_t taille)
{
    const uint8_t reglage = taille > 0 ? donnees[0] : 0;
    entree->cycles = 1 + (reglage & 3);
    entree->pasParCycle = 1 + ((reglage >> 2) & 7);
    // libFuzzer peut passer un pointeur nul avec une taille nulle.
    const char *debut = taille > 0 ? reinterpret_cast<const char *>(donnees) + 1 : "";
    const size_t reste = taille > 0 ? taille - 1 : 0;
    const char *nul = static_cast<const char *>(std::memchr(debut, '\0', reste));
    if (nul == nullptr) {
        entree->parametres.assign(debut, reste);
        entree->avecPositions = false;
        entree->positions.clear();
    } else {
        entree->parametres.assign(debut, static_cast<size_t>(nul - debut));
        entree->avecPositions = true;
        entree->positions.assign(nul + 1, reste - static_cast<size_t>(nul - debut) - 1);
    }
}

std::string entreeCompose(uint8_t reglage, const std::string &parametres,
                          const std::string &positions)
{
    std::string entree(1, static_cast<char>(reglage));
    entree += parametres;
    entree += '\0';
    entree += positions;
    return entree;
}
