// mesure/bruit.h — un générateur pseudo-aléatoire à l'arithmétique fixée
// (splitmix64 sur des entiers de 64 bits, puis une correspondance explicite
// vers les doubles), qui donne les mêmes nombres sur toute machine et avec
// toute bibliothèque standard, et le bruit qu'il ajoute à une chaîne.
//
//   x      = splitmix64(etat += 0x9E3779B97F4A7C15)
//   u      = (x >> 11) × 2^-53                 dans [0, 1), exact
//   tirage = 2u - 1                            dans [-1, 1), exact
#pragma once

struct systeme;

struct generateur {
    unsigned long long etat;
};

void generateurInitialise(generateur *generateur, unsigned long long graine);
unsigned long long generateurSuivant(generateur *generateur); // 64 bits
double generateurTirage(generateur *generateur);              // dans [-1, 1)

// Ajoute à chaque pendule que les limites ne tiennent pas, dans l'ordre de
// l'anneau depuis le premier, le même angle amplitude × tirage à ses trois
// angles : la chaîne est déplacée sans recevoir de vitesse.
void bruitAjoute(systeme *systeme, double amplitude, unsigned long long graine);
