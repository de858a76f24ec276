// mesure/figure.cpp — dessin d'une figure en pixels : palettes, texte
// antialiasé de SDL_ttf mélangé à la main, axes et barre de couleurs.
#include "mesure/figure.h"

#include <SDL_ttf.h> // TTF_OpenFont(), TTF_RenderUTF8_Blended()

#include <algorithm> // std::min(), std::max()
#include <cmath>     // floor(), log10(), pow(), isnan(), hypot(), fmod(), sqrt()
#include <cstdio>    // snprintf()
#include <cstdlib>   // labs()

namespace
{

// The regular face is required: figureCreation fails without it, while a missing bold face falls
// back to this one at the bold size.
const char *const POLICE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char *const POLICE_GRASSE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

constexpr couleurRVB ENCRE = {25, 25, 25};
constexpr couleurRVB GRIS = {128, 128, 128};
constexpr int LONGUEUR_GRADUATION = 6; // pixels, vers l'extérieur du cadre

// Points de passage des palettes, également espacés.
const couleurRVB CYCLIQUE[] = {{226, 217, 226}, {154, 176, 202}, {94, 124, 186},
                               {84, 63, 152},   {47, 20, 54},    {120, 36, 70},
                               {176, 78, 71},   {207, 155, 132}, {226, 217, 226}};
// The middle point of the eleven, {247, 247, 247}, is reached at t = 0.5, so the near-white tone
// marks the centre of the value range given to the map and the bar.
const couleurRVB DIVERGENTE[] = {{5, 48, 97},     {33, 102, 172},  {67, 147, 195},  {146, 197, 222},
                                 {209, 229, 240}, {247, 247, 247}, {253, 219, 199}, {244, 165, 130},
                                 {214, 96, 77},   {178, 24, 43},   {103, 0, 31}};
const couleurRVB SEQUENTIELLE[] = {{68, 1, 84},    {71, 44, 122},  {59, 81, 139},
                                   {44, 113, 142}, {33, 144, 141}, {39, 173, 129},
                                   {92, 200, 99},  {170, 220, 50}, {253, 231, 37}};

// Expects t already clamped to 0..1, as paletteCouleur does. With the 9 points of CYCLIQUE, t =
// 0.3 gives x = 2.4, so i = 2 and f = 0.4, and the colour lies between {94, 124, 186} and {84, 63,
// 152}: (90, 100, 172).
template <size_t N> couleurRVB interpole(const couleurRVB (&points)[N], double t)
{
    const double x = t * (N - 1);
    // At t = 1, x equals N - 1 and i + 1 would run past the table; capping i at N - 2 makes f
    // equal 1 there, which yields exactly the last point.
    const size_t i = std::min(N - 2, static_cast<size_t>(x));
    const double f = x - static_cast<double>(i);
    auto canal = [f](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>(a + (b - a) * f + 0.5);
    };
    return {canal(points[i].r, points[i + 1].r), canal(points[i].v, points[i + 1].v),
            canal(points[i].b, points[i + 1].b)};
}

// Pixels are stored row by row from the top, three bytes each (r, v, b). Coordinates outside the
// figure are ignored, so callers may draw shapes that overhang its edges.
void point(figure *f, int x, int y, couleurRVB c)
{
    if (x < 0 || y < 0 || x >= f->largeur || y >= f->hauteur)
        return;
    unsigned char *p = &f->pixels[3 * (static_cast<size_t>(y) * f->largeur + x)];
    p[0] = c.r;
    p[1] = c.v;
    p[2] = c.b;
}

// The bounds are half-open: x1 and y1 are excluded, so a one-pixel line runs from y to y + 1, and
// an empty or reversed range draws nothing.
void rectangle(figure *f, int x0, int y0, int x1, int y1, couleurRVB c)
{
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            point(f, x, y, c);
}

// Ancrage d'un texte : fraction de sa largeur et de sa hauteur placée au point.
struct ancrage {
    double x, y;
};
constexpr ancrage CENTRE_HAUT = {0.5, 0.0};
constexpr ancrage DROITE_MILIEU = {1.0, 0.5};
constexpr ancrage GAUCHE_MILIEU = {0.0, 0.5};

// Écrit le texte, tourné d'un quart de tour vers la gauche si vertical
// (il se lit alors de bas en haut).
void ecrit(figure *f, TTF_Font *police, const std::string &texte, int x, int y, ancrage a,
           bool vertical = false, couleurRVB c = ENCRE)
{
    // Empty text draws nothing, which lets figureTitre pass its second line without testing it.
    if (police == nullptr || texte.empty())
        return;
    // Only the alpha of the rendered surface is used later; the colour mixed into the figure comes
    // from c.
    SDL_Surface *s = TTF_RenderUTF8_Blended(police, texte.c_str(), SDL_Color{c.r, c.v, c.b, 255});
    if (s == nullptr)
        return;
    // Conversion fixes the layout at 32 bits with alpha in the top byte, which the shift by 24
    // below relies on. The source surface is freed before the result is tested, so both outcomes
    // release it.
    SDL_Surface *argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (argb == nullptr)
        return;
    const int l = argb->w, h = argb->h;
    // Once turned, the text is as wide as its line height and as high as its length; the anchor
    // fractions apply to these turned dimensions.
    const int largeur = vertical ? h : l, hauteur = vertical ? l : h;
    const int x0 = x - static_cast<int>(a.x * largeur), y0 = y - static_cast<int>(a.y * hauteur);
    SDL_LockSurface(argb);
    for (int j = 0; j < h; j++) {
        // Rows are reached through pitch, a count of bytes that may exceed 4 * w, hence the byte
        // pointer before the cast.
        const Uint32 *ligne = reinterpret_cast<const Uint32 *>(
            static_cast<const Uint8 *>(argb->pixels) + j * argb->pitch);
        for (int i = 0; i < l; i++) {
            const unsigned alpha = ligne[i] >> 24;
            if (alpha == 0)
                continue;
            const int px = vertical ? x0 + j : x0 + i;
            // Column 0 of the text lands on the lowest row and the last column on y0, while text
            // rows go from left to right: that is the quarter turn to the left.
            const int py = vertical ? y0 + (l - 1 - i) : y0 + j;
            if (px < 0 || py < 0 || px >= f->largeur || py >= f->hauteur)
                continue;
            unsigned char *p = &f->pixels[3 * (static_cast<size_t>(py) * f->largeur + px)];
            // Integer blend with rounding: ink 25 at alpha 128 over white 255 gives (25 * 128 +
            // 255 * 127 + 127) / 255 = 140.
            const unsigned char source[3] = {c.r, c.v, c.b};
            for (int k = 0; k < 3; k++)
                p[k] = static_cast<unsigned char>((source[k] * alpha + p[k] * (255 - alpha) + 127) /
                                                  255);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

int hauteurTexte(TTF_Font *police)
{
    return police != nullptr ? TTF_FontHeight(police) : 0;
}

int largeurTexte(TTF_Font *police, const std::string &texte)
{
    int l = 0, h = 0;
    if (police == nullptr || TTF_SizeUTF8(police, texte.c_str(), &l, &h) != 0)
        return 0;
    return l;
}

// Pixel d'une valeur sur un axe allant de a (en p0) à b (en p1).
int versPixel(double v, double a, double b, int p0, int p1)
{
    // Equal bounds would divide by zero; everything then goes to p0.
    if (!(b != a))
        return p0;
    const double p = p0 + (v - a) / (b - a) * (p1 - p0);
    return static_cast<int>(std::floor(p + 0.5));
}

// Position en pixels (réels) d'une valeur des axes.
double pixelX(const figure *f, double x)
{
    return f->gauche + (x - f->xGauche) / (f->xDroite - f->xGauche) * (f->droite - f->gauche);
}

double pixelY(const figure *f, double y)
{
    return f->haut + (y - f->yHaut) / (f->yBas - f->yHaut) * (f->bas - f->haut);
}

// Couverture de chaque pixel du cadre, mêlée une fois à la fin : les
// segments d'une même ligne qui se recouvrent ne foncent pas leurs jointures.
struct couverture {
    // The rectangle is in figure pixels, and valeurs holds one coverage from 0 to 1 per pixel, row
    // by row, relative to (x0, y0).
    int x0, y0, largeur, hauteur;
    std::vector<float> valeurs;
};

couverture couvertureCadre(const figure *f)
{
    couverture c{f->gauche, f->haut, f->droite - f->gauche, f->bas - f->haut, {}};
    c.valeurs.assign(static_cast<size_t>(std::max(0, c.largeur)) * std::max(0, c.hauteur), 0.0f);
    return c;
}

// Keeps the greatest coverage seen at a pixel instead of adding them up: two segments covering a
// joint by 0.6 and 0.5 leave 0.6. Anything outside the rectangle is dropped, which is how curves
// are clipped to the frame.
void couvre(couverture *c, int x, int y, double part)
{
    if (x < c->x0 || y < c->y0 || x >= c->x0 + c->largeur || y >= c->y0 + c->hauteur || part <= 0)
        return;
    float &v = c->valeurs[static_cast<size_t>(y - c->y0) * c->largeur + (x - c->x0)];
    v = std::max(v, static_cast<float>(std::min(1.0, part)));
}

// Does no clipping of its own, so the rectangle of c must lie within the figure. It should be
// called once per line or shape, because a second pass would darken the partly covered edges.
void melange(figure *f, const couverture &c, couleurRVB couleur)
{
    const unsigned char source[3] = {couleur.r, couleur.v, couleur.b};
    for (int y = 0; y < c.hauteur; y++)
        for (int x = 0; x < c.largeur; x++) {
            const float a = c.valeurs[static_cast<size_t>(y) * c.largeur + x];
            if (a <= 0.0f)
                continue;
            unsigned char *p =
                &f->pixels[3 * (static_cast<size_t>(y + c.y0) * f->largeur + (x + c.x0))];
            for (int k = 0; k < 3; k++)
                p[k] = static_cast<unsigned char>(source[k] * a + p[k] * (1.0f - a) + 0.5f);
        }
}

// Segment de (ax, ay) à (bx, by) en pixels, demi-épaisseur r.
void couvreSegment(couverture *c, double ax, double ay, double bx, double by, double r)
{
    // The box is widened by r + 1 so that it takes in the half-pixel soft edge; the loops then
    // limit it to the coverage rectangle.
    const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - r - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + r + 1));
    const int y0 = static_cast<int>(std::floor(std::min(ay, by) - r - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(ay, by) + r + 1));
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    for (int y = std::max(y0, c->y0); y <= std::min(y1, c->y0 + c->hauteur - 1); y++)
        for (int x = std::max(x0, c->x0); x <= std::min(x1, c->x0 + c->largeur - 1); x++) {
            // Coverage is judged from the centre of the pixel, half a pixel from its corner
            // coordinates.
            const double px = x + 0.5, py = y + 0.5;
            double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
            // Limiting the projection to the segment measures distance from its nearest end beyond
            // it, which gives round ends; a segment of zero length becomes a disc.
            t = std::max(0.0, std::min(1.0, t));
            const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
            // The edge fades over one pixel around distance r: for r = 1, coverage is 1 up to a
            // distance of 0.5, 0.5 at 1 and 0 from 1.5 on.
            couvre(c, x, y, r + 0.5 - std::sqrt(ex * ex + ey * ey));
        }
}

// Une marque centrée en (cx, cy) pixels.
void couvreMarque(couverture *c, double cx, double cy, int forme, double rayon)
{
    const int r = static_cast<int>(std::ceil(rayon + 2));
    for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; y++)
        for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; x++) {
            // A circle is a ring centred at rayon - 0.75: for a radius of 5, coverage is full from
            // 3.75 to 4.75 and reaches 0 at 2.75 and 5.75. Other shapes are filled discs with a
            // one-pixel soft edge.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double part =
                forme == MARQUE_CERCLE ? 1.5 - std::fabs(d - rayon + 0.75) : rayon + 0.5 - d;
            couvre(c, x, y, part);
        }
}

// La même marque dans toute la figure (légende hors du cadre compris).
void marqueLibre(figure *f, double cx, double cy, int forme, double rayon, couleurRVB couleur)
{
    // The coverage is reduced to a small box around the mark and cut at the figure's edges,
    // because melange writes without checking. Going through the whole figure for each legend mark
    // would be wasteful.
    couverture c{0, 0, f->largeur, f->hauteur, {}};
    const int r = static_cast<int>(std::ceil(rayon + 2));
    c.x0 = std::max(0, static_cast<int>(cx) - r);
    c.y0 = std::max(0, static_cast<int>(cy) - r);
    c.largeur = std::min(f->largeur - c.x0, 2 * r + 2);
    c.hauteur = std::min(f->hauteur - c.y0, 2 * r + 2);
    c.valeurs.assign(static_cast<size_t>(c.largeur) * c.hauteur, 0.0f);
    couvreMarque(&c, cx, cy, forme, rayon);
    melange(f, c, couleur);
}

} // namespace

// Values outside 0..1, infinities included, take the colour at the nearest end of the palette.
couleurRVB paletteCouleur(int palette, double t)
{
    // This must come before the clamp: std::min(1.0, t) returns 1.0 for a NaN, which would then
    // show as the top colour instead of grey.
    if (std::isnan(t))
        return GRIS;
    t = std::max(0.0, std::min(1.0, t));
    switch (palette) {
    case PALETTE_CYCLIQUE:
        return interpole(CYCLIQUE, t);
    case PALETTE_DIVERGENTE:
        return interpole(DIVERGENTE, t);
    default:
        return interpole(SEQUENTIELLE, t);
    }
}

std::vector<double> figureGraduations(double a, double b, int cible)
{
    std::vector<double> valeurs;
    const double bas = std::min(a, b), haut = std::max(a, b);
    if (!(haut > bas) || cible < 1)
        return valeurs;
    const double brut = (haut - bas) / cible;
    const double grandeur = std::pow(10.0, std::floor(std::log10(brut)));
    const double r = brut / grandeur;
    const double pas = (r < 1.5 ? 1.0 : r < 3.0 ? 2.0 : r < 7.0 ? 5.0 : 10.0) * grandeur;
    // Each value is a multiple of the step, so rounding errors don't build up. The 1e-9 tolerance
    // keeps a graduation that falls on a bound, and the zero test in the body turns -0.0 into 0.0.
    for (double k = std::ceil(bas / pas - 1e-9); k * pas <= haut + pas * 1e-9; k += 1.0)
        valeurs.push_back(k * pas == 0.0 ? 0.0 : k * pas);
    // Une seule graduation ne donne ni l'échelle ni le pas de son texte :
    // un pas plus fin.
    if (valeurs.size() < 2 && cible < 64)
        return figureGraduations(a, b, 2 * cible);
    return valeurs;
}

std::string figureTexteNombre(double valeur, double pas)
{
    // The step sets the decimals, so labels on one axis match: 0.5 gives 1, 0.01 gives 2, and 20
    // gives 0. The 1e-9 absorbs a step such as 0.3 - 0.2, slightly under 0.1, which would
    // otherwise gain a decimal.
    const int decimales =
        pas > 0.0 ? std::max(0, static_cast<int>(-std::floor(std::log10(pas) + 1e-9))) : 0;
    char texte[64];
    std::snprintf(texte, sizeof texte, "%.*f", decimales, std::fabs(valeur));
    // The sign depends on the printed digits: -0.04 with a step of 0.1 prints as 0.0, without a
    // minus.
    const bool negatif =
        valeur < 0.0 && std::string(texte).find_first_not_of("0.") != std::string::npos;
    return negatif ? std::string("\u2212") + texte : std::string(texte);
}

// Returns 0, or 1 with the message in erreur. The text size follows the tighter dimension, so 2000
// × 750 still gives 15 pixels, and never drops below 11. On success, figureSuppression must be
// called to release the fonts and SDL_ttf.
int figureCreation(figure *f, int largeur, int hauteur, std::string *erreur)
{
    f->largeur = largeur;
    f->hauteur = hauteur;
    // White background; everything else is painted or blended over it, in call order.
    f->pixels.assign(3 * static_cast<size_t>(largeur) * hauteur, 255);
    // Cleared before anything can fail, since figureSuppression closes whichever font is not null,
    // including when only one of the two has opened.
    f->police = nullptr;
    f->grande = nullptr;
    f->xGauche = 0.0;
    f->xDroite = 1.0;
    f->yHaut = 1.0;
    f->yBas = 0.0;
    // Texte à l'échelle de la figure : 15 pixels pour 1000 × 750.
    f->echelle = std::max(11, static_cast<int>(15.0 * std::min(largeur / 1000.0, hauteur / 750.0)));
    if (TTF_Init() != 0) {
        *erreur = std::string("SDL_ttf ne démarre pas : ") + TTF_GetError();
        return 1;
    }
    f->police = TTF_OpenFont(POLICE, f->echelle);
    f->grande = TTF_OpenFont(POLICE_GRASSE, f->echelle * 6 / 5);
    if (f->grande == nullptr)
        f->grande = TTF_OpenFont(POLICE, f->echelle * 6 / 5);
    if (f->police == nullptr || f->grande == nullptr) {
        *erreur =
            std::string("police DejaVu introuvable (paquet fonts-dejavu-core) : ") + TTF_GetError();
        // The message is built first because closing fonts and leaving SDL_ttf could disturb the
        // error text.
        figureSuppression(f);
        return 1;
    }
    TTF_SetFontHinting(f->police, TTF_HINTING_LIGHT);
    TTF_SetFontHinting(f->grande, TTF_HINTING_LIGHT);
    // Marges : titre en haut, graduations et noms à gauche et en bas, barre
    // de couleurs à droite.
    const int ligne = hauteurTexte(f->police);
    // Margins are multiples of the line height, so they grow with the text. With a line of 18
    // pixels in a 1000 × 750 figure, the frame spans 99 to 838 across and 90 to 678 down.
    f->gauche = 5 * ligne + ligne / 2;
    f->haut = 5 * ligne;
    f->droite = largeur - 9 * ligne;
    f->bas = hauteur - 4 * ligne;
    return 0;
}

void figureSuppression(figure *f)
{
    // Fonts are closed before TTF_Quit, as SDL_ttf requires, and TTF_Quit balances the TTF_Init of
    // figureCreation.
    if (f->police != nullptr)
        TTF_CloseFont(f->police);
    if (f->grande != nullptr)
        TTF_CloseFont(f->grande);
    f->police = nullptr;
    f->grande = nullptr;
    if (TTF_WasInit() != 0)
        TTF_Quit();
}

void figureTitre(figure *f, const std::string &titre, const std::string &sousTitre)
{
    const int milieu = f->largeur / 2;
    const int ligne = hauteurTexte(f->police);
    ecrit(f, f->grande, titre, milieu, ligne / 2, CENTRE_HAUT);
    // Un sous-titre trop long pour la figure passe sur deux lignes, coupé au
    // séparateur « · » le plus proche du milieu.
    std::string premiere = sousTitre, seconde;
    // Leaves one line height free on each side. Without any separator the subtitle stays on one
    // line, even if it overflows.
    if (largeurTexte(f->police, sousTitre) > f->largeur - 2 * ligne) {
        const std::string separateur = " \u00b7 ";
        size_t meilleure = std::string::npos;
        // Positions are counted in bytes. In a subtitle of 100 bytes with separators at 20, 45 and
        // 80, the one at 45 wins; on a tie the earlier one stays. The separator itself is dropped
        // from both halves.
        for (size_t p = sousTitre.find(separateur); p != std::string::npos;
             p = sousTitre.find(separateur, p + 1))
            if (meilleure == std::string::npos ||
                std::labs(long(p) - long(sousTitre.size() / 2)) <
                    std::labs(long(meilleure) - long(sousTitre.size() / 2)))
                meilleure = p;
        if (meilleure != std::string::npos) {
            premiere = sousTitre.substr(0, meilleure);
            seconde = sousTitre.substr(meilleure + separateur.size());
        }
    }
    const int y = ligne / 2 + hauteurTexte(f->grande) + ligne / 4;
    ecrit(f, f->police, premiere, milieu, y, CENTRE_HAUT, false, {70, 70, 70});
    ecrit(f, f->police, seconde, milieu, y + ligne, CENTRE_HAUT, false, {70, 70, 70});
}

// Overwrites the inside of the frame with the grid, first row at the top, so it must come before
// curves, marks and legend. Returns 1 and draws nothing if a dimension is not positive or the grid
// has too few values.
int figureCarte(figure *f, const std::vector<float> &valeurs, int lignes, int colonnes, int palette,
                double bas, double haut)
{
    if (lignes <= 0 || colonnes <= 0 ||
        valeurs.size() < static_cast<size_t>(lignes) * static_cast<size_t>(colonnes))
        return 1;
    const int l = f->droite - f->gauche, h = f->bas - f->haut;
    // A range that is empty or reversed would divide by zero or flip the palette; a width of 1 is
    // used instead.
    const double etendue = haut > bas ? haut - bas : 1.0;
    for (int y = 0; y < h; y++) {
        // Each pixel takes the cell under its centre, without smoothing. With 4 rows over 600
        // pixels, y = 149 gives row 0 and y = 150 gives row 1.
        const int ligne = std::min(lignes - 1, static_cast<int>((y + 0.5) * lignes / h));
        const float *rang = &valeurs[static_cast<size_t>(ligne) * colonnes];
        for (int x = 0; x < l; x++) {
            const int colonne = std::min(colonnes - 1, static_cast<int>((x + 0.5) * colonnes / l));
            point(f, f->gauche + x, f->haut + y,
                  paletteCouleur(palette, (rang[colonne] - bas) / etendue));
        }
    }
    return 0;
}

void figureAxes(figure *f, double xGauche, double xDroite, const std::string &nomX, double yHaut,
                double yBas, const std::string &nomY)
{
    // These bounds are what pixelX and pixelY read afterwards; calling this again with other
    // bounds moves whatever is drawn next, not what is already there.
    f->xGauche = xGauche;
    f->xDroite = xDroite;
    f->yHaut = yHaut;
    f->yBas = yBas;
    const int ligne = hauteurTexte(f->police);
    // Le cadre, d'un pixel, autour du tracé.
    rectangle(f, f->gauche - 1, f->haut - 1, f->droite + 1, f->haut, ENCRE);
    rectangle(f, f->gauche - 1, f->bas, f->droite + 1, f->bas + 1, ENCRE);
    rectangle(f, f->gauche - 1, f->haut, f->gauche, f->bas, ENCRE);
    rectangle(f, f->droite, f->haut, f->droite + 1, f->bas, ENCRE);

    // Aims at one graduation per seven line heights, which leaves room for the labels; the
    // vertical axis needs only three, as its labels stack.
    const int cibleX = std::max(2, (f->droite - f->gauche) / (7 * ligne));
    const std::vector<double> gx = figureGraduations(xGauche, xDroite, cibleX);
    // The step is recovered from the first two values because figureGraduations returns only the
    // list; it serves solely to choose the decimals.
    const double pasX = gx.size() > 1 ? gx[1] - gx[0] : 1.0;
    for (double v : gx) {
        const int px = versPixel(v, xGauche, xDroite, f->gauche, f->droite);
        if (px < f->gauche || px > f->droite) // une graduation sur le bord compte
            continue;
        rectangle(f, px, f->bas + 1, px + 1, f->bas + 1 + LONGUEUR_GRADUATION, ENCRE);
        ecrit(f, f->police, figureTexteNombre(v, pasX), px, f->bas + LONGUEUR_GRADUATION + 2,
              CENTRE_HAUT);
    }
    ecrit(f, f->police, nomX, (f->gauche + f->droite) / 2,
          f->bas + LONGUEUR_GRADUATION + ligne + ligne / 2, CENTRE_HAUT);

    const int cibleY = std::max(2, (f->bas - f->haut) / (3 * ligne));
    const std::vector<double> gy = figureGraduations(yHaut, yBas, cibleY);
    const double pasY = gy.size() > 1 ? gy[1] - gy[0] : 1.0;
    // The widest label drawn decides how far left the axis name goes, so the two don't overlap.
    int largeurMax = 0;
    for (double v : gy) {
        const int py = versPixel(v, yHaut, yBas, f->haut, f->bas);
        if (py < f->haut || py > f->bas)
            continue;
        rectangle(f, f->gauche - 1 - LONGUEUR_GRADUATION, py, f->gauche - 1, py + 1, ENCRE);
        const std::string texte = figureTexteNombre(v, pasY);
        largeurMax = std::max(largeurMax, largeurTexte(f->police, texte));
        ecrit(f, f->police, texte, f->gauche - LONGUEUR_GRADUATION - 4, py, DROITE_MILIEU);
    }
    ecrit(f, f->police, nomY, f->gauche - LONGUEUR_GRADUATION - 8 - largeurMax - ligne / 2,
          (f->haut + f->bas) / 2, {1.0, 0.5}, true);
}

// Needs the same palette and bounds as the map for its colours to match. When imposees is empty,
// the graduations are computed from the bounds.
void figureBarre(figure *f, int palette, double bas, double haut, const std::string &nom,
                 const std::vector<graduation> &imposees)
{
    const int ligne = hauteurTexte(f->police);
    const int x0 = f->droite + 2 * ligne, x1 = x0 + ligne + ligne / 2;
    const int h = f->bas - f->haut;
    for (int y = 0; y < h; y++) {
        // The top row is close to t = 1, so haut is at the top; the graduations below pass haut
        // before bas to versPixel for the same reason.
        const couleurRVB c = paletteCouleur(palette, 1.0 - (y + 0.5) / h);
        rectangle(f, x0, f->haut + y, x1, f->haut + y + 1, c);
    }
    rectangle(f, x0 - 1, f->haut - 1, x1 + 1, f->haut, ENCRE);
    rectangle(f, x0 - 1, f->bas, x1 + 1, f->bas + 1, ENCRE);
    rectangle(f, x0 - 1, f->haut, x0, f->bas, ENCRE);
    rectangle(f, x1, f->haut, x1 + 1, f->bas, ENCRE);

    std::vector<graduation> graduations = imposees;
    std::vector<std::string> textes;
    if (graduations.empty()) {
        const std::vector<double> g = figureGraduations(bas, haut, std::max(2, h / (3 * ligne)));
        const double pas = g.size() > 1 ? g[1] - g[0] : 1.0;
        for (double v : g)
            textes.push_back(figureTexteNombre(v, pas));
        // Computed graduations carry a null texte, which sends the drawing loop to textes at the
        // same index; the two lists must stay in step.
        for (size_t i = 0; i < g.size(); i++)
            graduations.push_back({g[i], nullptr});
    }
    int largeurMax = 0;
    for (size_t i = 0; i < graduations.size(); i++) {
        const int py = versPixel(graduations[i].valeur, haut, bas, f->haut, f->bas);
        if (py < f->haut - 1 || py > f->bas)
            continue;
        rectangle(f, x1 + 1, py, x1 + 1 + LONGUEUR_GRADUATION, py + 1, ENCRE);
        const std::string texte =
            graduations[i].texte != nullptr ? graduations[i].texte : textes[i];
        largeurMax = std::max(largeurMax, largeurTexte(f->police, texte));
        ecrit(f, f->police, texte, x1 + LONGUEUR_GRADUATION + 4, py, GAUCHE_MILIEU);
    }
    ecrit(f, f->police, nom, x1 + LONGUEUR_GRADUATION + 10 + largeurMax + ligne / 2,
          (f->haut + f->bas) / 2, {0.0, 0.5}, true);
}

// Draws over the first min(x.size(), y.size()) points, in axis units, clipped to the frame. The
// whole line shares one coverage and is blended once at the end.
void figureCourbe(figure *f, const std::vector<double> &x, const std::vector<double> &y,
                  couleurRVB couleur, double epaisseur, bool pointille)
{
    couverture c = couvertureCadre(f);
    const double r = epaisseur / 2.0;
    // Pointillé : des tirets de 4 épaisseurs séparés de 3, le long de la ligne.
    const double tiret = 4.0 * std::max(1.5, epaisseur), blanc = 3.0 * std::max(1.5, epaisseur);
    // Length drawn so far, carried from one segment to the next so that dashes run on across the
    // points instead of restarting at each one.
    double parcouru = 0.0;
    for (size_t i = 1; i < x.size() && i < y.size(); i++) {
        // A point that is not finite breaks the line on both sides of it, leaving a gap; the dash
        // pattern does not advance over it.
        if (!std::isfinite(x[i - 1]) || !std::isfinite(y[i - 1]) || !std::isfinite(x[i]) ||
            !std::isfinite(y[i]))
            continue;
        const double ax = pixelX(f, x[i - 1]), ay = pixelY(f, y[i - 1]);
        const double bx = pixelX(f, x[i]), by = pixelY(f, y[i]);
        const double longueur = std::hypot(bx - ax, by - ay);
        // A zero length must not reach the dash code, which divides by it; it is drawn as a dot.
        if (!pointille || longueur <= 0.0) {
            couvreSegment(&c, ax, ay, bx, by, r);
            continue;
        }
        // Les morceaux du segment qui tombent dans un tiret.
        double s0 = 0.0;
        // With a thickness of 2, dashes are 8 and gaps 6. Starting at parcouru = 5 on a segment of
        // 20, the pieces are 0 to 3 drawn, 3 to 9 blank, 9 to 17 drawn and 17 to 20 blank. The
        // round ends of couvreSegment make each visible dash longer by about one thickness.
        while (s0 < longueur) {
            const double phase = std::fmod(parcouru + s0, tiret + blanc);
            const double fin = phase < tiret ? std::min(longueur, s0 + tiret - phase)
                                             : std::min(longueur, s0 + tiret + blanc - phase);
            if (phase < tiret)
                couvreSegment(&c, ax + (bx - ax) * s0 / longueur, ay + (by - ay) * s0 / longueur,
                              ax + (bx - ax) * fin / longueur, ay + (by - ay) * fin / longueur, r);
            s0 = fin;
        }
        parcouru += longueur;
    }
    melange(f, c, couleur);
}

// Returns 1 only for a position that is not finite. A mark outside the frame is clipped away and
// still returns 0.
int figureMarque(figure *f, double x, double y, int forme, couleurRVB couleur, double rayon)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return 1;
    couverture c = couvertureCadre(f);
    couvreMarque(&c, pixelX(f, x), pixelY(f, y), forme, rayon);
    melange(f, c, couleur);
    return 0;
}

// The bottom left corner of the text sits at the point. Unlike curves and marks, a note is cut at
// the edge of the figure, not of the frame.
void figureNote(figure *f, const std::string &texte, double x, double y, couleurRVB couleur)
{
    ecrit(f, f->police, texte, static_cast<int>(pixelX(f, x)), static_cast<int>(pixelY(f, y)),
          {0.0, 1.0}, false, couleur);
}

// To be drawn after the curves and marks, as its opaque white box hides what is beneath. Any coin
// other than LEGENDE_BAS_DROITE puts it at the top left.
void figureLegende(figure *f, const std::vector<entreeLegende> &entrees, int coin)
{
    const int ligne = hauteurTexte(f->police);
    const int echantillon = 3 * ligne; // longueur du trait d'exemple
    int largeur = 0;
    for (const entreeLegende &e : entrees)
        largeur = std::max(largeur, largeurTexte(f->police, e.texte));
    // With a line of 18 and a widest text of 100, the box is 9 + 54 + 9 + 100 + 9 = 181 wide;
    // three entries make it 63 high.
    const int l = ligne / 2 + echantillon + ligne / 2 + largeur + ligne / 2;
    const int h = static_cast<int>(entrees.size()) * ligne + ligne / 2;
    const bool basDroite = coin == LEGENDE_BAS_DROITE;
    const int x0 = basDroite ? f->droite - ligne / 2 - l : f->gauche + ligne / 2;
    const int y0 = basDroite ? f->bas - ligne / 2 - h : f->haut + ligne / 2;
    rectangle(f, x0, y0, x0 + l, y0 + h, {255, 255, 255});
    rectangle(f, x0, y0, x0 + l, y0 + 1, GRIS);
    rectangle(f, x0, y0 + h - 1, x0 + l, y0 + h, GRIS);
    rectangle(f, x0, y0, x0 + 1, y0 + h, GRIS);
    rectangle(f, x0 + l - 1, y0, x0 + l, y0 + h, GRIS);
    for (size_t i = 0; i < entrees.size(); i++) {
        const entreeLegende &e = entrees[i];
        const int milieu = y0 + ligne / 4 + static_cast<int>(i) * ligne + ligne / 2;
        const int a = x0 + ligne / 2, b = a + echantillon;
        if (e.trait) {
            // A box just large enough for the sample: two spare pixels at each end for the round
            // tips, and 9 rows centred on milieu.
            couverture c{a - 2, milieu - 4, echantillon + 4, 9, {}};
            c.valeurs.assign(static_cast<size_t>(c.largeur) * c.hauteur, 0.0f);
            // The sample uses fixed dashes of 6 pixels every 10, whatever the thickness of the
            // curve; the last one is cut at b.
            if (e.pointille)
                for (int t = a; t < b; t += 10)
                    couvreSegment(&c, t, milieu + 0.5, std::min(b, t + 6), milieu + 0.5, 1.0);
            else
                couvreSegment(&c, a, milieu + 0.5, b, milieu + 0.5, 1.0);
            melange(f, c, e.couleur);
        }
        // A negative marque means none. An entry may have both a line and a mark, the mark then
        // lying on top at the middle of the sample.
        if (e.marque >= 0)
            marqueLibre(f, (a + b) / 2.0, milieu + 0.5, e.marque, ligne / 4.0, e.couleur);
        ecrit(f, f->police, e.texte, b + ligne / 2, milieu, GAUCHE_MILIEU);
    }
}
