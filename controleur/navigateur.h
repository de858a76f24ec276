// controleur/navigateur.h — Vorn2 dans une page web (Emscripten seulement) :
// la boucle d'événements devient un tour rappelé à chaque trame du
// navigateur, la fenêtre suit la taille du canevas en pixels de l'écran, et
// les boutons de la page envoient les touches que le navigateur se réserve.
#pragma once

struct controleur;

// Un tour de boucle : la fenêtre prend la taille que la page demande, puis
// chaque événement en attente est distribué comme par la boucle bloquante.
// Retourne sortie.
int navigateurTour(controleur *controleur);

// Appelées par la page (exportées).
extern "C" {
// Pousse l'appui de la touche SDL touche avec les modificateurs mod (KMOD_*).
void navigateurTouche(int touche, int mod);
// Pousse la fermeture, comme le bouton de fermeture d'une fenêtre.
void navigateurArret();
}
