// affichage/fenetre.h — la taille de la fenêtre à sa création, en pixels.
// Les dispositions du panneau, des courbes et de la projection en sont des
// fractions ; le contrôleur, le dessin et l'outil des images la lisent ici.
#pragma once

constexpr int FENETRE_LARGEUR = 868;
constexpr int FENETRE_HAUTEUR = 626;
