// dessin/dessinCapteurs.cpp — dessin des six courbes d'énergie, chacune
// en une ligne brisée de 128 points. Dépend de la SDL.
#include "dessin/dessinCapteurs.h"

#include <cstddef> // offsetof

// Les courbes passent telles quelles à la SDL, sans copie.
static_assert(sizeof(pointEcran) == sizeof(SDL_Point), "pointEcran doit valoir SDL_Point");
static_assert(offsetof(pointEcran, x) == offsetof(SDL_Point, x), "pointEcran doit valoir SDL_Point");
static_assert(offsetof(pointEcran, y) == offsetof(SDL_Point, y), "pointEcran doit valoir SDL_Point");

static void courbe(graphique *graphique, const capteurs *capteurs, int capteur, int serie)
{
    const pointEcran *points = (*capteurs).capteur[capteur].courbe[serie];
    SDL_RenderDrawLines((*graphique).rendu, reinterpret_cast<const SDL_Point *>(points), HISTORIQUE);
}

int grapheCapteurs(graphique *graphique, const capteurs *capteurs)
{
    // Rouge : cinétique, et énergie totale à droite.
    grapheChangeCouleur(graphique, (*graphique).couleurTrace1);
    courbe(graphique, capteurs, 1, 2);
    courbe(graphique, capteurs, 3, 2);
    // Bleu : couplage, et 2e moitié de la chaîne.
    grapheChangeCouleur(graphique, (*graphique).couleurTrace2);
    courbe(graphique, capteurs, 2, 2);
    courbe(graphique, capteurs, 3, 1);
    // Vert : gravitation, et 1re moitié, du premier pendule (côté du générateur)
    // au milieu.
    grapheChangeCouleur(graphique, (*graphique).couleurTrace3);
    courbe(graphique, capteurs, 0, 2);
    courbe(graphique, capteurs, 3, 0);
    grapheChangeCouleur(graphique, (*graphique).couleurFinale);
    return 0;
}
