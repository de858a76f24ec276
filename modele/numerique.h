// modele/numerique.h — conversions numériques définies pour toute valeur.
//
// Un double calculé devient un int par troncature vers zéro, saturée aux
// bornes de l'int ; un NaN donne 0. Les mots de la ligne de commande et des
// fichiers se lisent comme atoi / atof, sans comportement indéfini.
#pragma once

// Troncature vers zéro, saturée à [INT_MIN, INT_MAX], NaN donne 0.
int numeriqueTronque(double x);

// Lecture décimale à la manière d'atoi (blancs, signe, chiffres jusqu'au
// premier caractère qui n'en est pas un ; aucun chiffre donne 0), saturée
// aux bornes de l'int au lieu du comportement indéfini d'atoi.
int numeriqueLitEntier(const char *mot);

// Lecture à la manière d'atof (strtod ; aucun nombre donne 0).
double numeriqueLitReel(const char *mot);

// Saturation d'un entier long aux bornes de l'int.
int numeriqueSature(long long x);
