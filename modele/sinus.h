// modele/sinus.h — le sinus et le cosinus de la trajectoire : ceux de SLEEF
// (famille sans FMA, erreur au plus 1 ulp), les mêmes bits sur tout
// processeur amd64 et dans la page web, là où le sin de la bibliothèque C
// choisit selon le processeur des variantes qui diffèrent au dernier bit.
// Tout calcul dont dépend la trajectoire, ou qu'un utilisateur compare au
// bit près (les énergies de l'outil de mesure), passe par eux.
#pragma once

// sin(angle), rad ; NaN pour un angle infini ou NaN.
double sinusDeterministe(double angle);
// cos(angle), rad.
double cosinusDeterministe(double angle);

// La voie de la page (modele/sinus_enligne.cpp, l'en-tête en ligne de SLEEF) :
// les mêmes bits pour tout angle fini, NaN pour un angle infini ou NaN.
// Construite dans la page, où elle est sinusDeterministe(), et dans les
// essais du bureau.
double sinusEnLigne(double angle);
double cosinusEnLigne(double angle);
