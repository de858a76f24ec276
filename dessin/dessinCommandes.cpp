// dessin/dessinCommandes.cpp — dessin du panneau de commandes par-dessus
// l'image de fond : marques, aiguilles, lumières, curseur de vitesse.
// Dépend de la SDL.
#include "dessin/dessinCommandes.h"

// Copie d'une image dans un carré, réduite une fois pour toutes quand le
// rendu est logiciel ; une texture absente ne dessine rien.
static void copie(graphique *graphique, SDL_Texture *texture, int x, int y, int cote)
{
    SDL_Texture *image = graphiqueImageReduite(graphique, texture, cote);
    if (image == nullptr)
        return;
    SDL_Rect carre = {x, y, cote, cote};
    SDL_RenderCopy(graphique->rendu, image, nullptr, &carre);
}

// Le fond étiré à la taille de la fenêtre, refait quand la taille ou l'image
// change ; nullptr quand il faut étirer à chaque trame : rendu accéléré (il
// étire sans frais), fond qui se mélange à la trame précédente, ou échec.
static SDL_Texture *fondALaFenetre(graphique *graphique)
{
    struct fondEtire &cache = graphique->fondEtire;
    SDL_Texture *image = graphique->imageFond;
    int largeur = graphique->fenetreX;
    int hauteur = graphique->fenetreY;
    if (cache.texture != nullptr && cache.source == image && cache.largeur == largeur &&
        cache.hauteur == hauteur)
        return cache.texture;

    if (cache.texture != nullptr)
        SDL_DestroyTexture(cache.texture);
    cache = {};

    SDL_Renderer *rendu = graphique->rendu;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(rendu, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0 ||
        (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0)
        return nullptr;
    SDL_BlendMode melange;
    Uint32 format;
    if (SDL_GetTextureBlendMode(image, &melange) != 0 || melange != SDL_BLENDMODE_NONE ||
        SDL_QueryTexture(image, &format, nullptr, nullptr, nullptr) != 0)
        return nullptr;

    SDL_Texture *texture =
        SDL_CreateTexture(rendu, format, SDL_TEXTUREACCESS_TARGET, largeur, hauteur);
    if (texture == nullptr)
        return nullptr;
    SDL_Texture *cible = SDL_GetRenderTarget(rendu);
    bool fait = SDL_SetRenderTarget(rendu, texture) == 0 &&
                SDL_RenderCopy(rendu, image, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(rendu, cible);
    if (!fait) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    cache = {texture, image, largeur, hauteur};
    return texture;
}

void graphiqueCommandes(graphique *graphique, const commandes *commandes)
{
    // Le fond couvre toute la fenêtre : il efface aussi la trame précédente.
    if (graphique->imageFond != nullptr) {
        SDL_Rect fenetre = {0, 0, graphique->fenetreX, graphique->fenetreY};
        SDL_Texture *etire = fondALaFenetre(graphique);
        SDL_RenderCopy(graphique->rendu, etire != nullptr ? etire : graphique->imageFond, nullptr,
                       &fenetre);
    }

    for (int i = 0; i < BOUTONS_DROITE; i++)
        if (commandes->lumiere[i] == LUMIERE_ALLUMEE)
            copie(graphique, graphique->mobile, commandes->boutonX - 5, commandes->boutonY[i] - 5,
                  10);

    // Aiguilles de trois pixels d'épaisseur : quatre lignes autour du centre.
    graphiqueChangeCouleur(graphique, graphique->couleurAiguille);
    SDL_Renderer *rendu = graphique->rendu;
    for (int k = 0; k < ROTATIFS; k++) {
        int cx = commandes->rotatifX;
        int cy = commandes->rotatifY[k];
        int ex = cx + commandes->aiguilleX[k];
        int ey = cy + commandes->aiguilleY[k];
        SDL_RenderDrawLine(rendu, cx - 1, cy, ex - 1, ey);
        SDL_RenderDrawLine(rendu, cx, cy - 1, ex, ey - 1);
        SDL_RenderDrawLine(rendu, cx + 1, cy, ex + 1, ey);
        SDL_RenderDrawLine(rendu, cx, cy + 1, ex, ey + 1);
    }

    int lumiereY = commandes->lumiereBasY - 6;
    for (int j = 0; j < BOUTONS_BAS; j++) {
        if (commandes->lumiereBas[j] == LUMIERE_ALLUMEE)
            copie(graphique, graphique->lumiereVerte, commandes->boutonBasX[j] - 6, lumiereY, 12);
        if (commandes->lumiereBas[j] == LUMIERE_ROUGE)
            copie(graphique, graphique->lumiereRouge, commandes->boutonBasX[j] - 6, lumiereY, 12);
    }

    // Curseur orange aux bouts des échelles (1 ou 601 pas par tic), jaune entre.
    const etatLumiere *bas = commandes->lumiereBas;
    if (bas[BOUTON_BAS_FOIS_032] == LUMIERE_REPERE_VITESSE ||
        bas[BOUTON_BAS_FOIS_31] == LUMIERE_REPERE_VITESSE)
        copie(graphique, graphique->lumiereOrange, commandes->curseurX, lumiereY, 12);
    if (bas[BOUTON_BAS_FOIS_091] == LUMIERE_REPERE_VITESSE ||
        bas[BOUTON_BAS_FOIS_11] == LUMIERE_REPERE_VITESSE)
        copie(graphique, graphique->lumiereJaune, commandes->curseurX, lumiereY, 12);
}
