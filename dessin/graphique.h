// dessin/graphique.h — la SDL, la fenêtre, le rendu, les couleurs et les
// six images ; fin de trame et démontage.
#pragma once

#include <SDL.h>

#include <vector>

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

// Rendu logiciel : une image réduite une fois à la taille de ses copies, car
// la réduire filtrée à chaque copie alloue des surfaces intermédiaires.
struct imageReduite {
    SDL_Texture *texture; // cote × cote, ou nullptr : case libre
    SDL_Texture *source;
    int cote;
};

// Les rangées d'un triangle, deux triangles chacune, pour le remplir d'un
// seul appel ; gardées d'une trame à l'autre : elles ne grandissent qu'avec
// la fenêtre.
struct rangeesTriangle {
    std::vector<SDL_Vertex> sommets;
    std::vector<int> indices;
};

// Le mobile en 8 et en 10 pixels, les quatre lumières en 12.
constexpr int IMAGES_REDUITES = 6;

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
    struct imageReduite reduites[IMAGES_REDUITES];
    struct rangeesTriangle rangees;
};

// Les appels de la SDL dont dépend le choix du rendu ; les essais les
// remplacent pour mener ce choix sans carte graphique.
struct appelsRendu {
    SDL_Renderer *(*creation)(SDL_Window *fenetre, Uint32 drapeaux);
    const char *(*chaineGL)(SDL_Renderer *rendu); // GL_RENDERER, nullptr hors OpenGL
    void (*destruction)(SDL_Renderer *rendu);
};

// Ce que la SDL donnerait comme rendu accéléré, tel que la sonde l'a vu.
struct sondeRendu {
    char nom[32];       // pilote du rendu accéléré, "" s'il n'y en a pas
    char chaineGL[256]; // sa chaîne GL_RENDERER, "" hors OpenGL
};

// Le processus fils de la sonde, gardé en vie, sa connexion à l'affichage
// ouverte, jusqu'à ce que le programme ait ouvert la sienne : un serveur X
// sans autre client (Xvfb) se réinitialise au départ du dernier et refuse
// alors les connexions un moment.
struct sondeFils {
    int processus;  // -1 : aucun
    int liberation; // fermé, il laisse le fils sortir ; -1 : aucun
};

// Choisit le rendu (sonde, puis graphiqueChoixRendu) avant d'ouvrir la SDL.
int sdlInitialisation();
int interfaceInitialisation(interface *interface);
// Rendu (avec repli logiciel), couleurs et images ; statut 0 ou code d'échec.
int graphiqueInitialisation(graphique *graphique, interface *interface, int fond);
// 1 si la chaîne GL_RENDERER nomme un rastériseur logiciel (llvmpipe,
// softpipe, SwiftShader, « Software Rasterizer ») : un rendu dit accéléré
// qui fait tout le travail sur le processeur.
int graphiqueRasteriseurLogiciel(const char *chaineGL);
// Le rendu accéléré de la SDL ouvert dans un processus fils, le temps de lire
// son pilote et sa chaîne GL_RENDERER : le pilote OpenGL chargé pour cela
// (plus de 60 Mio sous llvmpipe) ne reste pas dans le programme. À appeler
// avant SDL_Init, et graphiqueSondeLibere après. 0 avec la réponse, 1 sans.
int graphiqueSondeRendu(sondeRendu *reponse, sondeFils *fils);
// Laisse sortir le fils de la sonde et l'attend.
void graphiqueSondeLibere(sondeFils *fils);
// D'après la sonde : sans rendu accéléré, ou s'il n'est qu'un rastériseur
// logiciel, le rendu logiciel de la SDL est imposé (SDL_RENDER_DRIVER et
// SDL_FRAMEBUFFER_ACCELERATION) ; une variable SDL_RENDER_DRIVER déjà donnée
// décide seule. 1 si le rendu logiciel est imposé, sinon 0.
int graphiqueChoixRendu(const sondeRendu *reponse);
// Le rendu de la fenêtre : l'accéléré, sauf s'il n'est qu'un rastériseur
// logiciel et que SDL_RENDER_DRIVER n'impose rien ; sinon le rendu logiciel de
// la SDL, dont la surface part vers la fenêtre sans OpenGL. nullptr si aucun.
SDL_Renderer *graphiqueCreationRendu(SDL_Window *fenetre, const appelsRendu *appels);
// Couleurs et images sur un rendu déjà créé (aussi pour un rendu sur surface).
void graphiqueInitialisationCouleurs(graphique *graphique, int fond);
int graphiqueInitialisationImages(graphique *graphique);
int graphiqueChangeCouleur(graphique *graphique, SDL_Color couleur);
// Ce qu'il faut copier pour poser source dans un carré de cote pixels : sa
// réduction gardée (rendu logiciel), ou la source, que la copie étire.
SDL_Texture *graphiqueImageReduite(graphique *graphique, SDL_Texture *source, int cote);
void graphiquePresente(graphique *graphique);
void graphiqueSuppression(graphique *graphique);
void interfaceSuppression(interface *interface);
void sdlSortie();
