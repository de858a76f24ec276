// tests/dessin/surface.h — un rendu logiciel qui dessine dans une surface
// de la taille de la fenêtre de départ, sans fenêtre, et la relecture de ses pixels.
#pragma once

#include "affichage/fenetre.h"
#include "commun.h"
#include "dessin/graphique.h"

#include <SDL.h>

#include <ostream>

inline bool operator==(const SDL_Color &a, const SDL_Color &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline void PrintTo(const SDL_Color &c, std::ostream *os)
{
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// Couleurs attendues du dessin, alpha compris (le tracé ne mélange pas).
constexpr SDL_Color FOND_TEST = {200, 220, 240, 255};
constexpr SDL_Color BLANC = {255, 255, 255, 255};
constexpr SDL_Color TRAIT = {15, 15, 15, 255}; // couleurTrait pour fond 240
constexpr SDL_Color FACE = {127, 127, 127, 255};
constexpr SDL_Color BLEU_TIGE = {0, 55, 125, 255}; // tige au repos, dessus et dessous
constexpr SDL_Color JAUNE_TIGE = {250, 250, 25, 255};

class SurfaceDessin : public ::testing::Test
{
  protected:
    static constexpr int LARGEUR = FENETRE_LARGEUR;
    static constexpr int HAUTEUR = FENETRE_HAUTEUR;

    SDL_Surface *surface = nullptr;
    graphique g{};

    void SetUp() override
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, LARGEUR, HAUTEUR, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(nullptr, surface) << SDL_GetError();
        g.rendu = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(nullptr, g.rendu) << SDL_GetError();
        g.fenetreX = LARGEUR;
        g.fenetreY = HAUTEUR;
        graphiqueInitialisationCouleurs(&g, 240);
        efface(FOND_TEST);
    }

    void TearDown() override
    {
        if (g.rendu != nullptr)
            SDL_DestroyRenderer(g.rendu); // avec les textures
        SDL_FreeSurface(surface);
    }

    void efface(SDL_Color c)
    {
        SDL_SetRenderDrawColor(g.rendu, c.r, c.g, c.b, c.a);
        SDL_RenderClear(g.rendu);
    }

    SDL_Color pixel(int x, int y)
    {
        SDL_RenderFlush(g.rendu);
        const Uint8 *ligne = static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch;
        Uint32 valeur = reinterpret_cast<const Uint32 *>(ligne)[x];
        SDL_Color c;
        SDL_GetRGBA(valeur, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    // Texture carrée d'une seule couleur, opaque, sans mélange.
    SDL_Texture *texturePleine(SDL_Color c, int cote = 12)
    {
        SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, cote, cote, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
        SDL_Texture *t = SDL_CreateTextureFromSurface(g.rendu, s);
        SDL_FreeSurface(s);
        return t;
    }

    SDL_Color couleurDeTrace()
    {
        SDL_Color c;
        SDL_GetRenderDrawColor(g.rendu, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};
