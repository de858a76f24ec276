// dessin/dessinChaine.h — dessin de la chaîne et de son support, des
// pièces du fond vers l'avant (pas de tampon de profondeur).
#pragma once

#include "affichage/capteurs.h"  // sommet des boîtes des courbes
#include "affichage/commandes.h" // limiteDroite
#include "affichage/graphe.h"
#include "dessin/graphique.h"

void graphiqueContourQuadrilatere(graphique *graphique, int x1, int y1, int x2, int y2, int x3,
                                  int y3, int x4, int y4);
void graphiqueContourTriangle(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3);
void graphiqueRemplitTriangle(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3);
void graphiqueFaceQuadrilatere(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3,
                               int x4, int y4);
void graphiqueFaceTriangle(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3);
void graphiqueTige(graphique *graphique, int axeX, int axeY, int masseX, int masseY, float sinus);
void graphiqueChaine(graphique *graphique, const graphe *graphe);
void graphiqueSupportFilaire(graphique *graphique, const graphe *graphe);
void graphiqueSupportFaces(graphique *graphique, const graphe *graphe);
// La scène (chaîne et support) découpée à sa zone : à gauche du panneau de
// droite et au-dessus des boîtes des courbes, qu'elle ne couvre plus quand
// la vue est grossie ; graphiqueFinScene rend toute la fenêtre au dessin.
int graphiqueDebutScene(graphique *graphique, const commandes *commandes, const capteurs *capteurs);
int graphiqueFinScene(graphique *graphique);
