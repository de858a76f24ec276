// tests/dessin/dessinCapteurs_test.cpp — les six courbes tracées chacune dans
// sa couleur, et elles seules, sur un rendu logiciel.
#include "dessin/dessinCapteurs.h"
#include "surface.h"

#include <vector>

namespace
{

const SDL_Color ROUGE = {255, 0, 0, 255};
const SDL_Color BLEU = {0, 0, 255, 255};
const SDL_Color VERT = {0, 255, 0, 255};
const SDL_Color FINALE = {27, 27, 27, 255};

using DessinCapteurs = SurfaceDessin;

// Une série en palier : horizontale à la hauteur y, de x0 à x0 + 127, avec
// une marche d'un point au milieu pour qu'elle soit bien une ligne brisée.
void palier(capteurs *cs, int capteur, int serie, int x0, int y)
{
    for (int i = 0; i < HISTORIQUE; i++) {
        pointEcran &p = cs->capteur[capteur].courbe[serie][i];
        p.x = x0 + i;
        p.y = i < 64 ? y : y - 10;
    }
}

TEST_F(DessinCapteurs, ChaqueCourbeDansSaCouleurEtLesAutresSeriesNonTracees)
{
    capteurs cs{};
    struct cas {
        const char *nom;
        int capteur, serie, y;
        SDL_Color couleur;
    };
    // Chaque courbe à sa hauteur : gauche x 100..227, droite x 400..527.
    const cas TRACEES[] = {
        {"cinétique", 1, 2, 100, ROUGE},  {"énergie totale", 3, 2, 100, ROUGE},
        {"couplage", 2, 2, 150, BLEU},    {"2e moitié", 3, 1, 150, BLEU},
        {"gravitation", 0, 2, 200, VERT}, {"1re moitié", 3, 0, 200, VERT},
    };
    const cas IGNOREES[] = {
        {"capteur 0, série 0", 0, 0, 250, FOND_TEST}, {"capteur 1, série 1", 1, 1, 300, FOND_TEST},
        {"capteur 2, série 0", 2, 0, 350, FOND_TEST}, {"capteur 4", 4, 2, 400, FOND_TEST},
        {"capteur 5", 5, 0, 450, FOND_TEST},
    };
    for (const cas &k : TRACEES)
        palier(&cs, k.capteur, k.serie, k.capteur == 3 ? 400 : 100, k.y);
    for (const cas &k : IGNOREES)
        palier(&cs, k.capteur, k.serie, 100, k.y);

    graphiqueCapteurs(&g, &cs);

    for (const cas &k : TRACEES) {
        SCOPED_TRACE(k.nom);
        int x0 = k.capteur == 3 ? 400 : 100;
        EXPECT_EQ(k.couleur, pixel(x0, k.y));
        EXPECT_EQ(k.couleur, pixel(x0 + 30, k.y));
        EXPECT_EQ(k.couleur, pixel(x0 + 100, k.y - 10));
        EXPECT_EQ(k.couleur, pixel(x0 + 127, k.y - 10)); // dernier point
        EXPECT_EQ(FOND_TEST, pixel(x0 + 128, k.y - 10));
        EXPECT_EQ(FOND_TEST, pixel(x0 + 100, k.y));
    }
    for (const cas &k : IGNOREES) {
        SCOPED_TRACE(k.nom);
        EXPECT_EQ(FOND_TEST, pixel(130, k.y));
        EXPECT_EQ(FOND_TEST, pixel(200, k.y - 10));
    }
    // La couleur de tracé reste couleurFinale pour l'étape suivante.
    EXPECT_EQ(FINALE, couleurDeTrace());
}

// Les courbes passent en points flottants : les pixels de la ligne brisée de
// points entiers d'avant, pour des courbes qui montent, descendent et sortent.
TEST_F(DessinCapteurs, MemesPixelsQueLaLigneBriseeDePointsEntiers)
{
    capteurs cs{};
    for (int k = 0; k < CAPTEURS; k++)
        for (int s = 0; s < 3; s++)
            for (int i = 0; i < HISTORIQUE; i++) {
                pointEcran &p = cs.capteur[k].courbe[s][i];
                p.x = 50 + 3 * i + 7 * k;
                p.y = 300 + ((i * (k + 3) * (s + 5)) % 401) - 200 + (i == 64 ? 5000 : 0);
            }
    cs.capteur[3].courbe[2][10] = {-70000, 20};
    graphiqueCapteurs(&g, &cs);
    SDL_RenderFlush(g.rendu);
    std::vector<Uint32> obtenu(static_cast<Uint32 *>(surface->pixels),
                               static_cast<Uint32 *>(surface->pixels) + LARGEUR * HAUTEUR);

    efface(FOND_TEST);
    const SDL_Color couleurs[6] = {g.couleurTrace1, g.couleurTrace1, g.couleurTrace2,
                                   g.couleurTrace2, g.couleurTrace3, g.couleurTrace3};
    const int ordre[6][2] = {{1, 2}, {3, 2}, {2, 2}, {3, 1}, {0, 2}, {3, 0}};
    for (int c = 0; c < 6; c++) {
        graphiqueChangeCouleur(&g, couleurs[c]);
        SDL_RenderDrawLines(
            g.rendu,
            reinterpret_cast<const SDL_Point *>(cs.capteur[ordre[c][0]].courbe[ordre[c][1]]),
            HISTORIQUE);
    }
    SDL_RenderFlush(g.rendu);
    std::vector<Uint32> attendu(static_cast<Uint32 *>(surface->pixels),
                                static_cast<Uint32 *>(surface->pixels) + LARGEUR * HAUTEUR);
    EXPECT_TRUE(attendu == obtenu);
}

} // namespace
