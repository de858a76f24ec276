// dessin/dessinChaine.h — dessin de la chaîne et de son support, des
// pièces du fond vers l'avant (pas de tampon de profondeur).
#pragma once

#include "affichage/capteurs.h"  // sommet des boîtes des courbes
#include "affichage/commandes.h" // limiteDroite
#include "affichage/graphe.h"
#include "dessin/graphique.h"

int grapheContourQuadrilatere(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3,
                              int x4, int y4);
int grapheContourTriangle(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3);
int grapheRemplitTriangle(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3);
int grapheFaceQuadrilatere(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3,
                           int x4, int y4);
int grapheFaceTriangle(graphique *graphique, int x1, int y1, int x2, int y2, int x3, int y3);
int grapheTige(graphique *graphique, int axeX, int axeY, int masseX, int masseY, float sinus);
int grapheChaine(graphique *graphique, const graphe *graphe);
int grapheSupportFilaire(graphique *graphique, const graphe *graphe);
int grapheSupportFaces(graphique *graphique, const graphe *graphe);
// La scène (chaîne et support) découpée à sa zone : à gauche du panneau de
// droite et au-dessus des boîtes des courbes, qu'elle ne couvre plus quand
// la vue est grossie ; grapheFinScene rend toute la fenêtre au dessin.
int grapheDebutScene(graphique *graphique, const commandes *commandes, const capteurs *capteurs);
int grapheFinScene(graphique *graphique);
