// affichage/trame.h — ce que la dernière trame dessinée a montré : tant
// qu'une nouvelle trame montrerait la même chose, un tic n'a rien à dessiner
// ni à présenter. Sans dépendance à la SDL.
#pragma once

#include "affichage/capteurs.h"
#include "affichage/commandes.h"
#include "affichage/graphe.h"

// D'un point projeté, ce que le dessin de la chaîne en lit.
struct pointTrame {
    int masseX, masseY;
    int axeX, axeY;
    float sinus;
};

struct trame {
    int valide;                 // 0 : rien de retenu, la prochaine trame est dessinée
    int largeur, hauteur;       // taille de la fenêtre
    struct commandes commandes; // la souris effacée : le dessin ne la lit pas
    struct capteurs capteurs;
    int supportX[COINS_SUPPORT], supportY[COINS_SUPPORT];
    int support, vueDessous, vueCoteSupport, vueCoteNegatif;
    int nombre; // points retenus, dans l'ordre de la chaîne
    struct pointTrame points[POINTS_GRAPHE];
};

// 1 si la trame qu'on dessinerait maintenant diffère de la dernière
// retenue, ou s'il n'y en a pas : elle devient la dernière. 0 si elle serait
// la même, pixel pour pixel, puisque le dessin ne lit rien d'autre (les
// images et les couleurs ne changent pas après le démarrage).
int trameAFaire(trame *trame, const graphe *graphe, const commandes *commandes,
                const capteurs *capteurs, int largeur, int hauteur);
// La prochaine trame est à dessiner quoi qu'il arrive : la fenêtre a pu
// perdre ce qu'elle montrait (exposée, redimensionnée, rendu remis à zéro).
void trameOublie(trame *trame);
