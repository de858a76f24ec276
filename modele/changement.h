// modele/changement.h — changements interactifs des paramètres, avec leurs
// limites et leurs messages ; les coefficients de chaque pendule suivent.
#pragma once

struct systeme;
enum statutValeur : int;

// Le paramètre multiplié par facteur s'il reste dans ses limites.
statutValeur changeCouplage(systeme *systeme, float facteur);
statutValeur changeDissipation(systeme *systeme, float facteur);
statutValeur changeMasse(systeme *systeme, float facteur);
statutValeur changeGravitation(systeme *systeme, float facteur);
void changeDephasage(systeme *systeme, int n); // torsion du premier lien = 2π n
void changeFluxon(systeme *systeme, int n);    // injecte n = ±1 tour
// VALEUR_PRISE si le mode est en vigueur, VALEUR_REFUSEE hors de 0..4.
statutValeur changeLibreFixe(systeme *systeme, int mode);
void changeModeDissipation(systeme *systeme, int mode);
void changeCouplageDernier(systeme *systeme);
