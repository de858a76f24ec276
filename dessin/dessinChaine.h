// dessin/dessinChaine.h — dessin de la chaîne et de son support, des
// pièces du fond vers l'avant (pas de tampon de profondeur).
#pragma once

#include "affichage/capteurs.h"  // pointEcran, sommet des boîtes des courbes
#include "affichage/commandes.h" // limiteDroite
#include "affichage/graphe.h"
#include "dessin/graphique.h"

// Les arêtes a-b, b-c, c-d et d-a, dans la couleur de tracé en cours.
void graphiqueContourQuadrilatere(graphique *graphique, pointEcran a, pointEcran b, pointEcran c,
                                  pointEcran d);
void graphiqueContourTriangle(graphique *graphique, pointEcran a, pointEcran b, pointEcran c);
// Le triangle plein en couleur de face, coupé à la zone visible.
void graphiqueRemplitTriangle(graphique *graphique, pointEcran a, pointEcran b, pointEcran c);
// Une face pleine (les triangles a-b-c et a-c-d) et son contour en couleur de trait.
void graphiqueFaceQuadrilatere(graphique *graphique, pointEcran a, pointEcran b, pointEcran c,
                               pointEcran d);
void graphiqueFaceTriangle(graphique *graphique, pointEcran a, pointEcran b, pointEcran c);
// La tige de l'axe à la masse, sa couleur selon le sinus de l'angle.
void graphiqueTige(graphique *graphique, pointEcran axe, pointEcran masse, float sinus);
void graphiqueChaine(graphique *graphique, const graphe *graphe);
void graphiqueSupportFilaire(graphique *graphique, const graphe *graphe);
void graphiqueSupportFaces(graphique *graphique, const graphe *graphe);
// La scène (chaîne et support) découpée à sa zone : à gauche du panneau de
// droite et au-dessus des boîtes des courbes, qu'elle ne couvre plus quand
// la vue est grossie ; graphiqueFinScene rend toute la fenêtre au dessin.
int graphiqueDebutScene(graphique *graphique, const commandes *commandes, const capteurs *capteurs);
int graphiqueFinScene(graphique *graphique);
