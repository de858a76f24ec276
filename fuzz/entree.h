// fuzz/entree.h — forme des entrées de la cible des emplacements : un octet
// de réglage, le fichier de paramètres, un octet nul, le fichier de
// positions. Sans octet nul, l'emplacement n'a pas de fichier de positions.
#pragma once

#include <cstddef> // size_t
#include <cstdint> // uint8_t
#include <string>

struct entreeEmplacement {
    int cycles;      // cycles de l'horloge entre le chargement et la sauvegarde, 1..4
    int pasParCycle; // pas de temps par cycle, 1..8
    std::string parametres;
    bool avecPositions; // faux : pas de fichier de positions
    std::string positions;
};

// Réglage des graines : 3 cycles de 4 pas.
constexpr uint8_t REGLAGE_GRAINE = 2 | (3 << 2);

// Découpe une entrée (une entrée vide : un fichier de paramètres vide, sans
// positions, un cycle d'un pas).
void entreeDecoupe(entreeEmplacement *entree, const uint8_t *donnees, size_t taille);

// L'entrée d'un emplacement : réglage, paramètres, octet nul, positions.
std::string entreeCompose(uint8_t reglage, const std::string &parametres,
                          const std::string &positions);
