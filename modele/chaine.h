// modele/chaine.h — l'anneau doublement chaîné des pendules.
//
// L'anneau se construit en insérant chaque élément juste après le premier ;
// premier.precedent est le dernier pendule.
#pragma once

#include "modele/pendule.h"

struct chaine {
    chaine *precedent;
    struct pendule pendule;
    chaine *suivant;
};

// Nouvel élément bouclé sur lui-même ; nullptr (avec message) si la mémoire manque.
chaine *chaineCreationPremier();
// Insère un nouvel élément juste après `element` ; retourne 1 (avec message) si la mémoire manque.
int chaineCreationPendule(chaine *element);
// Anneau de n éléments ; nullptr si le premier ne peut être alloué.
chaine *chaineCreation(int n);
// Libère tous les éléments sauf le premier.
int chaineSuppression(chaine *premier);
// Nombre d'éléments de l'anneau (0 pour nullptr).
int chaineLongueur(const chaine *premier);

// Pour les essais : les n prochaines allocations d'éléments réussissent, les
// suivantes échouent ; n < 0 rétablit l'allocation normale.
void chaineEchecAllocation(int n);
