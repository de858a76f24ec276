// mesure/png.h — une image RVB de 8 bits par canal écrite en PNG (libpng).
#pragma once

#include <cstdio> // FILE

// Écrit l'image (lignes de haut en bas, trois octets par pixel, sans
// bourrage) dans le flux. 0, ou 1 si libpng échoue.
int pngEcrit(FILE *flux, int largeur, int hauteur, const unsigned char *rvb);
