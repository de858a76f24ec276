// affichage/dessinCommandes.cpp — dessin du panneau de commandes par-dessus
// l'image de fond : marques, aiguilles, lumières, curseur de vitesse.
// Dépend de la SDL.
#include "affichage/dessinCommandes.h"

// Copie d'une image dans un carré ; une texture absente ne dessine rien.
static void copie(graphique *graphique, SDL_Texture *texture, int x, int y, int cote)
{
    if (texture == nullptr)
        return;
    SDL_Rect carre = {x, y, cote, cote};
    SDL_RenderCopy((*graphique).rendu, texture, nullptr, &carre);
}

int grapheCommandes(graphique *graphique, const commandes *commandes)
{
    // Le fond couvre toute la fenêtre : il efface aussi la trame précédente.
    if ((*graphique).imageFond != nullptr) {
        SDL_Rect fenetre = {0, 0, (*graphique).fenetreX, (*graphique).fenetreY};
        SDL_RenderCopy((*graphique).rendu, (*graphique).imageFond, nullptr, &fenetre);
    }

    for (int i = 0; i < BOUTONS_DROITE; i++)
        if ((*commandes).lumiere[i] == 1)
            copie(graphique, (*graphique).mobile, (*commandes).boutonX - 5,
                  (*commandes).boutonY[i] - 5, 10);

    // Aiguilles de trois pixels d'épaisseur : quatre lignes autour du centre.
    grapheChangeCouleur(graphique, (*graphique).couleurAiguille);
    SDL_Renderer *rendu = (*graphique).rendu;
    for (int k = 0; k < ROTATIFS; k++) {
        int cx = (*commandes).rotatifX;
        int cy = (*commandes).rotatifY[k];
        int ex = cx + (*commandes).aiguilleX[k];
        int ey = cy + (*commandes).aiguilleY[k];
        SDL_RenderDrawLine(rendu, cx - 1, cy, ex - 1, ey);
        SDL_RenderDrawLine(rendu, cx, cy - 1, ex, ey - 1);
        SDL_RenderDrawLine(rendu, cx + 1, cy, ex + 1, ey);
        SDL_RenderDrawLine(rendu, cx, cy + 1, ex, ey + 1);
    }

    int lumiereY = (*commandes).lumiereBasY - 6;
    for (int j = 0; j < BOUTONS_BAS; j++) {
        if ((*commandes).lumiereBas[j] == 1)
            copie(graphique, (*graphique).lumiereVerte, (*commandes).boutonBasX[j] - 6, lumiereY,
                  12);
        if ((*commandes).lumiereBas[j] == 2)
            copie(graphique, (*graphique).lumiereRouge, (*commandes).boutonBasX[j] - 6, lumiereY,
                  12);
    }

    // Curseur orange aux bouts des échelles (durée 1 ou 601), jaune entre.
    const int *bas = (*commandes).lumiereBas;
    if (bas[5] == -1 || bas[10] == -1)
        copie(graphique, (*graphique).lumiereOrange, (*commandes).curseurX, lumiereY, 12);
    if (bas[6] == -1 || bas[9] == -1)
        copie(graphique, (*graphique).lumiereJaune, (*commandes).curseurX, lumiereY, 12);
    return 0;
}
