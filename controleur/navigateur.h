// controleur/navigateur.h — Vorn2 dans une page web (Emscripten seulement) :
// la boucle d'événements devient un tour rappelé par le navigateur, la
// fenêtre suit la taille du canevas en pixels CSS, et la page parle au
// programme par les fonctions exportées ci-dessous.
#pragma once

#include <cstdint> // uint8_t

struct controleur;

// Un tour de boucle : la fenêtre prend la taille que la page demande, puis
// chaque événement en attente est distribué comme par la boucle bloquante,
// les demandes de la page à leur rang ; la page est prévenue ensuite
// (Module.vorn2Tour). Retourne sortie.
int navigateurTour(controleur *controleur);

// Appelées par la page (exportées). Celles qui changent l'état passent par
// la file des événements : elles sont servies dans l'ordre des touches et
// des clics, entre deux tics. Les autres ne font que lire.
extern "C" {
// Pousse l'appui de la touche SDL touche avec les modificateurs mod (KMOD_*).
void navigateurTouche(int touche, int mod);
// Pousse la fermeture, comme le bouton de fermeture d'une fenêtre.
void navigateurArret();
// 1 si la table des commandes a une ligne pour cette touche SDL et ces
// modificateurs : la page laisse les autres au navigateur.
int navigateurToucheUtile(int touche, int mod);

// La souris du panneau posée en (x, y) pixels de la fenêtre, sans attendre
// le tic : un doigt agit là où il touche.
void navigateurSouris(int x, int y);
// 1 si un cran de molette en (x, y) tournerait un rotatif du panneau.
int navigateurRotatif(int x, int y);
// Un cran de la taille de la vue, comme la molette sur la chaîne (sens > 0 : plus grande).
void navigateurVue(int sens);
// Le bouton du bas d'indice bouton (affichage/commandes.h), comme un clic sur
// lui : son action, puis les historiques vidés.
void navigateurBoutonBas(int bouton);

// Les curseurs (controleur/actions.h) : leur nombre, nom, unité, valeur et
// extrémités, lus dans le programme ; un réglage passe par la file.
int navigateurCurseurs();
const char *navigateurCurseurNom(int curseur);
const char *navigateurCurseurUnite(int curseur);
double navigateurCurseurValeur(int curseur);
double navigateurCurseurBorne(int curseur, int haute);
void navigateurCurseur(int curseur, double valeur);

// L'état du programme que la page montre.
int navigateurPause();     // 1 en pause
int navigateurPasParTic(); // options.duree
// Le dernier emplacement chargé ("" au départ, "#" pour un lien) et le
// titre de l'expérience préparée de ce nom ("" pour une autre).
const char *navigateurEmplacement();
const char *navigateurTitre();
// Le pilote du rendu de la SDL : "software", "opengles2"…
const char *navigateurRendu();

// Le lien d'état : l'instantané de l'état courant, remis à la page par
// Module.vorn2Lien(adresse, taille) (taille 0 et un message pour une chaîne
// divergée) ; un instantané reçu, posé d'abord dans le tampon de la taille
// demandée, puis chargé, la réponse par Module.vorn2LienCharge(statut,
// message).
void navigateurDemandeLien();
uint8_t *navigateurTampon(int taille);
void navigateurChargeLien(int taille);
// L'image (Module.vorn2Image, appelée juste après une trame dessinée, le
// canevas encore plein) et les données CSV (Module.vorn2Donnees(texte)).
void navigateurDemandeImage();
void navigateurDemandeDonnees();
// Après la perte et le retour du contexte WebGL : le rendu, ses couleurs et
// ses images refaits. 1 si un rendu existe de nouveau.
int navigateurRefaitRendu();
}
