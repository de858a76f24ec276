// dessin/graphique.cpp — ouverture de la SDL, fenêtre, rendu, couleurs et
// images ; fin de trame et démontage. Dépend de la SDL seule.
#include "dessin/graphique.h"

#include "affichage/fenetre.h" // FENETRE_LARGEUR, FENETRE_HAUTEUR
#include "modele/console.h"    // consoleErreur()

int sdlInitialisation()
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
        consoleErreur("Erreur SDL_Init : %s \n", SDL_GetError());
        return 1;
    }
    return 0;
}

int interfaceInitialisation(interface *interface)
{
    (*interface).fenetre =
        SDL_CreateWindow("Vorn2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, FENETRE_LARGEUR,
                         FENETRE_HAUTEUR, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if ((*interface).fenetre == nullptr) {
        consoleErreur("interfaceInitialisation : Erreur SDL_CreateWindow : %s \n", SDL_GetError());
        return 1;
    }
    return 0;
}

int grapheInitialisation(graphique *graphique, interface *interface, int fond)
{
    SDL_GetWindowSize((*interface).fenetre, &(*graphique).fenetreX, &(*graphique).fenetreY);

    (*graphique).rendu = SDL_CreateRenderer((*interface).fenetre, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if ((*graphique).rendu == nullptr)
        (*graphique).rendu = SDL_CreateRenderer((*interface).fenetre, -1, SDL_RENDERER_SOFTWARE);
    if ((*graphique).rendu == nullptr) {
        consoleErreur("ERREUR interfaceInitialisation : Erreur SDL_CreateRenderer : %s \n",
                      SDL_GetError());
        return 1;
    }

    grapheInitialisationCouleurs(graphique, fond);
    return grapheInitialisationImages(graphique);
}

int grapheInitialisationCouleurs(graphique *graphique, int fond)
{
    // Octet de poids faible de 255 - fond, calculé sans débordement.
    Uint8 trait = static_cast<Uint8>(255u - static_cast<unsigned>(fond));
    (*graphique).couleurTrait = {trait, trait, trait, 255};
    (*graphique).couleurAiguille = {255, 127, 40, 255};
    (*graphique).couleurTrace1 = {255, 0, 0, 255};
    (*graphique).couleurTrace2 = {0, 0, 255, 255};
    (*graphique).couleurTrace3 = {0, 255, 0, 255};
    (*graphique).couleurFace = {127, 127, 127, 255};
    (*graphique).couleurFinale = {27, 27, 27, 255};
    return 0;
}

// Charge un fichier BMP du répertoire de travail en texture. Les codes
// d'échec sont ceux de l'image ; 0 si tout a réussi, sinon le dernier.
static int chargeImage(graphique *graphique, const char *fichier, SDL_Texture **texture,
                       int echecChargement, int echecTexture)
{
    int statut = 0;
    SDL_Surface *image = SDL_LoadBMP_RW(SDL_RWFromFile(fichier, "rb"), 1);
    if (image == nullptr) {
        consoleErreur("ERREUR chargement image, %s : %s\n", fichier, SDL_GetError());
        statut = echecChargement;
    }
    // La texture est demandée même sans image : les deux messages paraissent.
    *texture = SDL_CreateTextureFromSurface((*graphique).rendu, image);
    if (*texture == nullptr) {
        consoleErreur("ERREUR grapheInitialisation : Erreur creation texture : %s\n",
                      SDL_GetError());
        statut = echecTexture;
    }
    SDL_FreeSurface(image);
    return statut;
}

int grapheInitialisationImages(graphique *graphique)
{
    // L'image de fond est faite au double de la fenêtre initiale : filtrée quand elle
    // est étirée à la fenêtre, elle reste nette quand la fenêtre grandit.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    int statut = 0;
    int code;

    code = chargeImage(graphique, "vorn.bmp", &(*graphique).imageFond, 1, 2);
    if (code != 0)
        statut = code;

    code = chargeImage(graphique, "mobile.bmp", &(*graphique).mobile, 3, 4);
    if (code != 0)
        statut = code;
    // L'image multiplie les couleurs qu'elle recouvre.
    if (SDL_SetTextureBlendMode((*graphique).mobile, SDL_BLENDMODE_MOD) != 0)
        consoleErreur("ERREUR grapheInitialisation : Erreur SDL_SetRenderDrawBlendMode : %s.",
                      SDL_GetError());

    code = chargeImage(graphique, "lumiereVerte.bmp", &(*graphique).lumiereVerte, 5, 6);
    if (code != 0)
        statut = code;
    code = chargeImage(graphique, "lumiereRouge.bmp", &(*graphique).lumiereRouge, 7, 8);
    if (code != 0)
        statut = code;
    code = chargeImage(graphique, "lumiereJaune.bmp", &(*graphique).lumiereJaune, 7, 8);
    if (code != 0)
        statut = code;
    code = chargeImage(graphique, "lumiereOrange.bmp", &(*graphique).lumiereOrange, 7, 8);
    if (code != 0)
        statut = code;

    return statut;
}

int grapheChangeCouleur(graphique *graphique, SDL_Color couleur)
{
    return SDL_SetRenderDrawColor((*graphique).rendu, couleur.r, couleur.g, couleur.b, couleur.a);
}

int graphePresente(graphique *graphique)
{
    SDL_RenderPresent((*graphique).rendu);
    return 0;
}

int renduSuppression(graphique *graphique)
{
    // Les textures partent avec le rendu.
    SDL_DestroyRenderer((*graphique).rendu);
    (*graphique).rendu = nullptr;
    (*graphique).mobile = nullptr;
    (*graphique).lumiereVerte = nullptr;
    (*graphique).lumiereRouge = nullptr;
    (*graphique).lumiereOrange = nullptr;
    (*graphique).lumiereJaune = nullptr;
    (*graphique).imageFond = nullptr;
    (*graphique).fondEtire = {};
    return 0;
}

int fenetreSuppression(interface *interface)
{
    SDL_DestroyWindow((*interface).fenetre);
    (*interface).fenetre = nullptr;
    return 0;
}

int sdlSortie()
{
    SDL_Quit();
    return 0;
}
