// modele/changement.h — changements interactifs des paramètres, avec leurs
// limites et leurs messages ; les coefficients de chaque pendule suivent.
#pragma once

struct systeme;

int changeCouplage(systeme *systeme, float facteur);    // 0 fait, 1 refusé
int changeDissipation(systeme *systeme, float facteur); // 0 fait, 1 refusé
void changeMasse(systeme *systeme, float facteur);
void changeGravitation(systeme *systeme, float facteur);
void changeDephasage(systeme *systeme, int n);   // torsion du premier lien = 2π n
void changeFluxon(systeme *systeme, int n);      // injecte n = ±1 tour
int changeLibreFixe(systeme *systeme, int mode); // 0 en vigueur, 1 hors de 0..4
void changeModeDissipation(systeme *systeme, int mode);
void changeCouplageDernier(systeme *systeme);
