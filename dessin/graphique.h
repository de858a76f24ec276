// dessin/graphique.h — la SDL, la fenêtre, le rendu, les couleurs et les
// six images ; fin de trame et démontage.
#pragma once

#include <SDL.h>

struct interface {
    SDL_Window *fenetre;
    SDL_Event evenement; // tampon de la boucle d'événements
};

// Rendu logiciel : le fond étiré une fois par taille de fenêtre, car l'étirer
// filtré à chaque trame coûte plus que tout le reste du dessin.
struct fondEtire {
    SDL_Texture *texture; // texture cible de la taille de la fenêtre, ou nullptr
    SDL_Texture *source;  // imageFond dont elle est tirée
    int largeur, hauteur;
};

struct graphique {
    SDL_Renderer *rendu;
    SDL_Color couleurTrait;    // axe, arêtes et contours du support
    SDL_Color couleurAiguille; // aiguilles des rotatifs
    SDL_Color couleurTrace1;   // rouge
    SDL_Color couleurTrace2;   // bleu
    SDL_Color couleurTrace3;   // vert
    SDL_Color couleurFace;     // faces du support
    SDL_Color couleurFinale;   // choisie à la fin des courbes
    SDL_Texture *mobile;
    SDL_Texture *lumiereVerte;
    SDL_Texture *lumiereRouge;
    SDL_Texture *lumiereOrange;
    SDL_Texture *lumiereJaune;
    SDL_Texture *imageFond;
    int fenetreX;
    int fenetreY;
    struct fondEtire fondEtire;
};

int sdlInitialisation();
int interfaceInitialisation(interface *interface);
// Rendu (avec repli logiciel), couleurs et images ; statut 0 ou code d'échec.
int grapheInitialisation(graphique *graphique, interface *interface, int fond);
// Couleurs et images sur un rendu déjà créé (aussi pour un rendu sur surface).
int grapheInitialisationCouleurs(graphique *graphique, int fond);
int grapheInitialisationImages(graphique *graphique);
int grapheChangeCouleur(graphique *graphique, SDL_Color couleur);
int graphePresente(graphique *graphique);
int renduSuppression(graphique *graphique);
int fenetreSuppression(interface *interface);
int sdlSortie();
