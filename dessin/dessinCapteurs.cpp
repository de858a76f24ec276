// dessin/dessinCapteurs.cpp — dessin des six courbes d'énergie, chacune
// en une ligne brisée de 128 points. Dépend de la SDL.
#include "dessin/dessinCapteurs.h"

// La SDL recopierait les 128 points entiers en flottants dans un tampon
// alloué à chaque appel : la copie est faite ici, sur la pile.
static void courbe(graphique *graphique, const capteurs *capteurs, int capteur, int serie)
{
    const pointEcran *points = capteurs->capteur[capteur].courbe[serie];
    SDL_FPoint ligne[HISTORIQUE];
    for (int i = 0; i < HISTORIQUE; i++)
        ligne[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y)};
    SDL_RenderDrawLinesF(graphique->rendu, ligne, HISTORIQUE);
}

void graphiqueCapteurs(graphique *graphique, const capteurs *capteurs)
{
    // Rouge : cinétique, et énergie totale à droite.
    graphiqueChangeCouleur(graphique, graphique->couleurTrace1);
    courbe(graphique, capteurs, 1, 2);
    courbe(graphique, capteurs, 3, 2);
    // Bleu : couplage, et 2e moitié de la chaîne.
    graphiqueChangeCouleur(graphique, graphique->couleurTrace2);
    courbe(graphique, capteurs, 2, 2);
    courbe(graphique, capteurs, 3, 1);
    // Vert : gravitation, et 1re moitié, du premier pendule (côté du générateur)
    // au milieu.
    graphiqueChangeCouleur(graphique, graphique->couleurTrace3);
    courbe(graphique, capteurs, 0, 2);
    courbe(graphique, capteurs, 3, 0);
    graphiqueChangeCouleur(graphique, graphique->couleurFinale);
}
