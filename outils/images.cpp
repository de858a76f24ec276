// outils/images.cpp — fabrique, à la construction, les six images de Vorn2 :
// le fond de la fenêtre avec le panneau de commandes, la masse des pendules et
// les quatre lumières. Chaque élément du fond est posé aux positions que
// calculent commandesInitialise() et capteursChangeFenetre() pour une fenêtre
// double de l'initiale : le dessin ne peut pas s'écarter des tests de survol.
// Donné un second répertoire, il y dessine aussi l'icône du menu, en PNG.
// Dépend de la SDL et de SDL_ttf (polices DejaVu), à la construction seulement.
#include "affichage/capteurs.h"  // capteursChangeFenetre() : boîtes des courbes
#include "affichage/commandes.h" // commandesInitialise() : positions du panneau
#include "affichage/fenetre.h"   // FENETRE_LARGEUR, FENETRE_HAUTEUR
#include "modele/constantes.h"   // DEUXPI, PI
#include "modele/numerique.h"    // numeriqueTronque()
#include "modele/parametres.h"   // plages des rotatifs et des pas par tic

#include <SDL.h>     // surfaces, SDL_SaveBMP()
#include <SDL_ttf.h> // texte UTF-8 antialiasé

#include <algorithm> // std::min(), std::max(), std::clamp()
#include <cmath>     // std::sqrt(), std::hypot(), std::log(), std::sin(), std::cos(), std::pow()
#include <cstdint>   // uint32_t des blocs PNG
#include <cstdio>    // fprintf(), snprintf(), fopen()
#include <cstring>   // strchr()
#include <memory>    // std::unique_ptr pour les courbes
#include <string>    // chemins des fichiers
#include <vector>    // pixels de la toile

namespace
{

// Le fond est dessiné au double de la fenêtre initiale.
constexpr int FOND_LARGEUR = 2 * FENETRE_LARGEUR;
constexpr int FOND_HAUTEUR = 2 * FENETRE_HAUTEUR;
// Demi-côté des douilles des lumières, en pixels de la fenêtre : les 6 de la
// lumière de 12 × 12 et une marge pour l'écart d'arrondi entre fond et fenêtre.
constexpr double DEMI_DOUILLE = 8.5;

const char *const POLICE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char *const POLICE_GRASSE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char *const POLICE_ETROITE = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";
const char *const POLICE_ETROITE_GRASSE =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

// ---------------------------------------------------------------- toile

struct teinte {
    double r, g, b;
};

teinte melange(teinte a, teinte b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

teinte fois(teinte a, double k)
{
    return {a.r * k, a.g * k, a.b * k};
}

double borne(double v, double a, double b)
{
    return std::clamp(v, a, b);
}

double lisse(double a, double b, double v)
{
    double t = borne((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Pixels en double, composante par composante de 0 à 255.
struct toile {
    int largeur = 0;
    int hauteur = 0;
    std::vector<teinte> pixels;
};

toile nouvelleToile(int largeur, int hauteur, teinte fond)
{
    toile t;
    t.largeur = largeur;
    t.hauteur = hauteur;
    t.pixels.assign(static_cast<size_t>(largeur) * static_cast<size_t>(hauteur), fond);
    return t;
}

int plancher(double v)
{
    return numeriqueTronque(std::floor(v));
}

void pose(toile &t, int x, int y, teinte c, double alpha)
{
    if (x < 0 || y < 0 || x >= t.largeur || y >= t.hauteur || !(alpha > 0))
        return;
    teinte &p =
        t.pixels[static_cast<size_t>(y) * static_cast<size_t>(t.largeur) + static_cast<size_t>(x)];
    p = melange(p, c, std::min(alpha, 1.0));
}

// Bord antialiasé : d est la distance signée au contour en pixels, négative
// à l'intérieur ; le bord s'étale sur un pixel.
double couverture(double d)
{
    return borne(0.5 - d, 0.0, 1.0);
}

// Parcourt les pixels d'une boîte ; f(x, y, teinte&) rend l'opacité du pixel
// de centre (x, y) et sa teinte.
template <class F> void peint(toile &t, double x0, double y0, double x1, double y1, F f)
{
    const int ax = std::max(0, plancher(x0) - 1);
    const int ay = std::max(0, plancher(y0) - 1);
    const int bx = std::min(t.largeur - 1, plancher(x1) + 1);
    const int by = std::min(t.hauteur - 1, plancher(y1) + 1);
    for (int y = ay; y <= by; y++)
        for (int x = ax; x <= bx; x++) {
            teinte c{0, 0, 0};
            const double a = f(x + 0.5, y + 0.5, c);
            pose(t, x, y, c, a);
        }
}

double distanceSegment(double px, double py, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double l2 = dx * dx + dy * dy;
    double s = l2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / l2 : 0;
    s = borne(s, 0.0, 1.0);
    return std::hypot(px - (x1 + s * dx), py - (y1 + s * dy));
}

// Distance signée à un rectangle aux coins arrondis.
double distanceRectangle(double px, double py, double x0, double y0, double x1, double y1,
                         double rayon)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double qx = std::fabs(px - cx) - ((x1 - x0) / 2 - rayon);
    const double qy = std::fabs(py - cy) - ((y1 - y0) / 2 - rayon);
    const double ex = std::max(qx, 0.0), ey = std::max(qy, 0.0);
    return std::hypot(ex, ey) + std::min(std::max(qx, qy), 0.0) - rayon;
}

void disque(toile &t, double cx, double cy, double r, teinte c, double opacite = 1)
{
    peint(t, cx - r, cy - r, cx + r, cy + r, [&](double x, double y, teinte &s) {
        s = c;
        return opacite * couverture(std::hypot(x - cx, y - cy) - r);
    });
}

void anneau(toile &t, double cx, double cy, double r1, double r2, teinte c, double opacite = 1)
{
    peint(t, cx - r2, cy - r2, cx + r2, cy + r2, [&](double x, double y, teinte &s) {
        s = c;
        const double d = std::hypot(x - cx, y - cy);
        return opacite * couverture(std::max(r1 - d, d - r2));
    });
}

void trait(toile &t, double x1, double y1, double x2, double y2, double epaisseur, teinte c,
           double opacite = 1)
{
    const double e = epaisseur / 2;
    peint(t, std::min(x1, x2) - e, std::min(y1, y2) - e, std::max(x1, x2) + e, std::max(y1, y2) + e,
          [&](double x, double y, teinte &s) {
              s = c;
              return opacite * couverture(distanceSegment(x, y, x1, y1, x2, y2) - e);
          });
}

void rectangle(toile &t, double x0, double y0, double x1, double y1, double rayon, teinte c,
               double opacite = 1)
{
    peint(t, x0, y0, x1, y1, [&](double x, double y, teinte &s) {
        s = c;
        return opacite * couverture(distanceRectangle(x, y, x0, y0, x1, y1, rayon));
    });
}

// Ombre douce d'un rectangle arrondi, étalée sur « flou » pixels.
void ombre(toile &t, double x0, double y0, double x1, double y1, double rayon, double flou,
           double opacite)
{
    peint(t, x0 - flou, y0 - flou, x1 + flou, y1 + flou, [&](double x, double y, teinte &s) {
        s = teinte{0, 0, 0};
        const double d = distanceRectangle(x, y, x0, y0, x1, y1, rayon);
        return opacite * (1 - lisse(-flou, flou, d));
    });
}

// Bruit déterministe dans [0, 1[ (grain du métal).
double bruit(int a, int b)
{
    unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffu) / 65536.0;
}

// ---------------------------------------------------------------- texte

struct polices {
    TTF_Font *etiquette = nullptr; // étiquettes des boutons
    TTF_Font *titre = nullptr;     // titres des groupes
    TTF_Font *nom = nullptr;       // noms des rotatifs
    TTF_Font *chiffres = nullptr;  // graduations
    TTF_Font *legende = nullptr;   // légende des courbes
    TTF_Font *marque = nullptr;    // nom du programme
    TTF_Font *sousTitre = nullptr;
};

// Ouvre la police, ou à défaut celle de repli (les formes étroites viennent
// de fonts-dejavu-extra, qui peut manquer ; fonts-dejavu-core suffit alors).
TTF_Font *ouvrePolice(const char *chemin, int taille, const char *repli = nullptr)
{
    TTF_Font *f = TTF_OpenFont(chemin, taille);
    if (f == nullptr && repli != nullptr) {
        chemin = repli;
        f = TTF_OpenFont(chemin, taille);
    }
    if (f == nullptr) {
        fprintf(stderr, "vorn2images : police impossible à ouvrir, %s : %s\n", chemin,
                TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return f;
}

void fermePolices(polices &p)
{
    for (TTF_Font *f : {p.etiquette, p.titre, p.nom, p.chiffres, p.legende, p.marque, p.sousTitre})
        if (f != nullptr)
            TTF_CloseFont(f);
    p = polices{};
}

int ouvrePolices(polices &p)
{
    p.etiquette = ouvrePolice(POLICE_ETROITE, 17, POLICE);
    p.titre = ouvrePolice(POLICE_ETROITE_GRASSE, 15, POLICE_GRASSE);
    p.nom = ouvrePolice(POLICE_GRASSE, 17);
    p.chiffres = ouvrePolice(POLICE_ETROITE_GRASSE, 15, POLICE_GRASSE);
    p.legende = ouvrePolice(POLICE, 16);
    p.marque = ouvrePolice(POLICE_GRASSE, 44);
    p.sousTitre = ouvrePolice(POLICE_ETROITE, 16, POLICE);
    for (TTF_Font *f : {p.etiquette, p.titre, p.nom, p.chiffres, p.legende, p.marque, p.sousTitre})
        if (f == nullptr) {
            fermePolices(p);
            return 1;
        }
    return 0;
}

double largeurTexte(TTF_Font *police, const char *texte)
{
    int l = 0, h = 0;
    if (TTF_SizeUTF8(police, texte, &l, &h) != 0)
        return 0;
    return l;
}

enum ancrage { GAUCHE = 0, CENTRE = 1, DROITE = 2 };

// Écrit un texte dont le milieu des capitales tombe sur la hauteur y ; en x,
// le point (x) est le début, le milieu ou la fin du texte selon l'ancrage.
void ecrit(toile &t, TTF_Font *police, const char *texte, double x, double y, teinte c,
           ancrage a = CENTRE)
{
    SDL_Color blanc = {255, 255, 255, 255};
    SDL_Surface *rendu = TTF_RenderUTF8_Blended(police, texte, blanc);
    if (rendu == nullptr) {
        fprintf(stderr, "vorn2images : texte « %s » impossible à rendre : %s\n", texte,
                TTF_GetError());
        return;
    }
    SDL_Surface *s = SDL_ConvertSurfaceFormat(rendu, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendu);
    if (s == nullptr)
        return;
    int minx, maxx, miny, maxy, avance;
    int capitales = 0;
    if (TTF_GlyphMetrics(police, 'H', &minx, &maxx, &miny, &maxy, &avance) == 0)
        capitales = maxy;
    const double gauche = x - s->w * (a / 2.0);
    const double haut = y - TTF_FontAscent(police) + capitales / 2.0;
    const int ox = plancher(gauche + 0.5), oy = plancher(haut + 0.5);
    SDL_LockSurface(s);
    for (int j = 0; j < s->h; j++) {
        const Uint32 *ligne =
            reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(s->pixels) + j * s->pitch);
        for (int i = 0; i < s->w; i++)
            pose(t, ox + i, oy + j, c, (ligne[i] >> 24) / 255.0);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// Nombre à la française : virgule décimale, sans zéros inutiles.
std::string nombre(double v)
{
    char tampon[32];
    snprintf(tampon, sizeof tampon, "%g", v);
    if (char *point = strchr(tampon, '.'))
        *point = ',';
    return tampon;
}

// ---------------------------------------------------------------- couleurs

const teinte BLANC = {255, 255, 255};
const teinte FOND_HAUT = {247, 248, 250}; // zone de la chaîne, en haut
const teinte FOND_BAS = {232, 236, 241};  // et en bas
const teinte METAL_HAUT = {62, 66, 74};   // panneau
const teinte METAL_BAS = {44, 47, 54};
const teinte PLAQUE = {72, 77, 86};  // plaques des groupes
const teinte DOUILLE = {24, 26, 31}; // fond des lumières, partagé avec leurs images
const teinte TEXTE = {226, 230, 236};
const teinte TITRE = {238, 192, 112};
const teinte CADRAN = {241, 237, 226};
const teinte GRAVURE = {38, 38, 42};
const teinte ENCRE = {70, 76, 88}; // texte sur la zone claire
const teinte ROUGE = {255, 0, 0};  // couleurs des courbes
const teinte BLEU = {0, 0, 255};
const teinte VERT = {0, 255, 0};

// ---------------------------------------------------------------- pièces

// Diode ronde de rayon r (dôme), avec sa bague et, allumée, son halo.
void diode(toile &t, double cx, double cy, double r, teinte couleur, bool allumee)
{
    const double bague = r * 1.17;
    if (allumee) {
        const double halo = r * 1.40;
        peint(t, cx - halo, cy - halo, cx + halo, cy + halo, [&](double x, double y, teinte &s) {
            s = couleur;
            const double d = std::hypot(x - cx, y - cy);
            const double k = 1 - lisse(bague, halo, d);
            return 0.55 * k * k;
        });
    }
    peint(t, cx - bague, cy - bague, cx + bague, cy + bague, [&](double x, double y, teinte &s) {
        const double d = std::hypot(x - cx, y - cy);
        const double lumiere = 0.5 - 0.5 * ((x - cx) + (y - cy)) / (bague * 1.42);
        s = melange(teinte{26, 28, 32}, teinte{118, 122, 132}, lumiere);
        return couverture(d - bague);
    });
    peint(t, cx - r, cy - r, cx + r, cy + r, [&](double x, double y, teinte &s) {
        const double d = std::hypot(x - cx, y - cy) / r;
        if (allumee) {
            const teinte coeur = melange(couleur, BLANC, 0.62);
            s = melange(coeur, couleur, lisse(0.0, 0.8, d));
            s = fois(s, 1 - 0.38 * std::pow(d, 4));
        } else {
            const teinte eteinte = melange(fois(couleur, 0.22), teinte{30, 32, 36}, 0.5);
            const double ombrage = 0.5 + 0.5 * ((y - cy) + 0.5 * (x - cx)) / r;
            s = melange(fois(eteinte, 1.5), fois(eteinte, 0.7), borne(ombrage, 0.0, 1.0));
        }
        return couverture((d - 1) * r);
    });
    // Reflet en haut à gauche.
    const double rx = cx - 0.32 * r, ry = cy - 0.38 * r, rr = 0.34 * r;
    peint(t, rx - rr, ry - rr, rx + rr, ry + rr, [&](double x, double y, teinte &s) {
        s = BLANC;
        const double d = std::hypot((x - rx) / rr, (y - ry) / (rr * 0.8));
        return (allumee ? 0.85 : 0.30) * (1 - lisse(0.2, 1.0, d));
    });
}

// Une lumière du panneau : la diode allumée sur le fond des douilles, pour
// que la copie opaque se fonde dans la douille dessinée sur le fond.
toile dessineLumiere(teinte couleur)
{
    toile t = nouvelleToile(24, 24, DOUILLE);
    diode(t, 12, 12, 8.0, couleur, true);
    return t;
}

// La masse : une perle ombrée sur fond blanc. Copiée en mode MOD, elle
// multiplie ce qui est dessous ; le blanc le laisse intact.
toile dessineMobile()
{
    const int cote = 20;
    const double c = cote / 2.0, r = cote / 2.0 - 0.6;
    toile t = nouvelleToile(cote, cote, BLANC);
    const teinte corps = {66, 50, 168};
    // Lumière venant d'en haut à gauche, vers l'observateur.
    const double lx = -0.48, ly = -0.58, lz = 0.66;
    const double hn = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
    const double hx = lx / hn, hy = ly / hn, hz = (lz + 1) / hn;
    const int n = 4; // sur-échantillonnage n × n
    for (int y = 0; y < cote; y++)
        for (int x = 0; x < cote; x++) {
            teinte somme{0, 0, 0};
            for (int j = 0; j < n; j++)
                for (int i = 0; i < n; i++) {
                    const double px = (x + (i + 0.5) / n - c) / r;
                    const double py = (y + (j + 0.5) / n - c) / r;
                    const double r2 = px * px + py * py;
                    if (r2 >= 1) {
                        somme = {somme.r + 255, somme.g + 255, somme.b + 255};
                        continue;
                    }
                    const double pz = std::sqrt(1 - r2);
                    const double diffus = std::max(0.0, px * lx + py * ly + pz * lz);
                    const double brillant =
                        std::pow(std::max(0.0, px * hx + py * hy + pz * hz), 28);
                    teinte s = fois(corps, 0.30 + 0.95 * diffus);
                    s = melange(s, BLANC, 0.80 * brillant);
                    s = fois(s, 0.72 + 0.28 * pz); // bord plus sombre
                    somme = {somme.r + s.r, somme.g + s.g, somme.b + s.b};
                }
            t.pixels[static_cast<size_t>(y * cote + x)] = fois(somme, 1.0 / (n * n));
        }
    return t;
}

// ---------------------------------------------------------------- fond

struct dessin {
    toile t;
    polices *p;
    commandes c;
    double u; // un pixel de la fenêtre initiale
};

// Zone de la chaîne : un dégradé clair et calme.
void zoneChaine(dessin &d)
{
    toile &t = d.t;
    for (int y = 0; y < t.hauteur; y++) {
        const double v = static_cast<double>(y) / d.c.limiteBas;
        for (int x = 0; x < t.largeur; x++) {
            const double h = static_cast<double>(x) / d.c.limiteDroite - 0.4;
            const double k = borne(v * 0.85 + 0.15 * h * h, 0.0, 1.0);
            t.pixels[static_cast<size_t>(y) * static_cast<size_t>(t.largeur) +
                     static_cast<size_t>(x)] = melange(FOND_HAUT, FOND_BAS, k);
        }
    }
}

// Les deux boîtes des courbes d'énergie et leur légende.
void boitesCourbes(dessin &d, const capteurs &k)
{
    toile &t = d.t;
    const double u = d.u;
    const capteur *boites[2] = {&k.capteur[0], &k.capteur[3]};
    const char *titres[2] = {"Énergies", "Énergie"};
    // À droite, les moitiés sont nommées par ce qu'elles tiennent : le point
    // de vue change le côté où chacune paraît. La 1re moitié (vert) va du
    // premier pendule, celui du générateur, au milieu de la chaîne.
    const char *noms[2][3] = {{"cinétique", "couplage", "gravitation"},
                              {"totale", "1re moitié, côté du générateur", "2e moitié"}};
    const teinte couleurs[2][3] = {{ROUGE, BLEU, VERT}, {ROUGE, VERT, BLEU}};
    for (int b = 0; b < 2; b++) {
        const capteur &c = *boites[b];
        const double x0 = c.origineX, x1 = c.origineX + c.largeur;
        const double y0 = c.origineY - c.hauteur, y1 = c.origineY;
        ombre(t, x0, y0 + u, x1, y1 + u, 2 * u, 2 * u, 0.10);
        rectangle(t, x0 - 0.5 * u, y0 - 0.5 * u, x1 + 0.5 * u, y1 + 0.5 * u, 2 * u,
                  teinte{196, 202, 211});
        rectangle(t, x0, y0, x1, y1, 1.5 * u, teinte{252, 252, 253});
        // Quadrillage léger : quarts de la hauteur, huitièmes de la largeur.
        for (int q = 1; q < 4; q++) {
            const double y = y1 - c.hauteur * q / 4.0;
            trait(t, x0 + u, y, x1 - u, y, 0.8 * u, teinte{228, 232, 238});
        }
        for (int q = 1; q < 8; q++) {
            const double x = x0 + c.largeur * q / 8.0;
            trait(t, x, y0 + u, x, y1 - u, 0.8 * u, teinte{236, 239, 243});
        }
        // Ligne de base : l'énergie nulle ; en haut, la plus grande énergie
        // totale de l'historique.
        trait(t, x0, y1, x1, y1, 1.2 * u, teinte{120, 127, 138});
        ecrit(t, d.p->chiffres, "0", x0 - 3 * u, y1, ENCRE, DROITE);
        ecrit(t, d.p->chiffres, "max", x0 - 3 * u, y0 + 3 * u, ENCRE, DROITE);

        // Légende sous la boîte : titre, puis chaque courbe et sa couleur.
        // Une légende plus large que sa boîte y rentre en serrant ses blancs.
        const double yl = y1 + (d.c.limiteBas - y1) / 2.0;
        double textes = largeurTexte(d.p->legende, titres[b]);
        for (int s = 0; s < 3; s++)
            textes += 14 * u + largeurTexte(d.p->legende, noms[b][s]);
        const double blancs = 9 * u + 2 * 10 * u;
        const double serre = std::min(1.0, (c.largeur - 4 * u - textes) / blancs);
        double x = x0 + 2 * u;
        ecrit(t, d.p->legende, titres[b], x, yl, ENCRE, GAUCHE);
        x += largeurTexte(d.p->legende, titres[b]) + 9 * u * serre;
        for (int s = 0; s < 3; s++) {
            trait(t, x, yl, x + 11 * u, yl, 2 * u, couleurs[b][s]);
            x += 14 * u;
            ecrit(t, d.p->legende, noms[b][s], x, yl, ENCRE, GAUCHE);
            x += largeurTexte(d.p->legende, noms[b][s]) + 10 * u * serre;
        }
    }
}

// Le panneau en L autour de la zone de la chaîne : métal sombre brossé.
void panneau(dessin &d)
{
    toile &t = d.t;
    const double u = d.u;
    const double bordDroit = d.c.limiteDroite + 1; // premier pixel de la zone de droite
    const double bordBas = d.c.limiteBas + 1;
    // Ombre portée sur la zone claire.
    peint(t, 0, bordBas - 8 * u, bordDroit, bordBas, [&](double, double y, teinte &s) {
        s = teinte{0, 0, 0};
        return 0.10 * lisse(bordBas - 8 * u, bordBas, y);
    });
    peint(t, bordDroit - 8 * u, 0, bordDroit, bordBas, [&](double x, double y, teinte &s) {
        s = teinte{0, 0, 0};
        return 0.10 * lisse(bordDroit - 8 * u, bordDroit, x) *
               (y < bordBas - 8 * u ? 1 : 1 - lisse(bordBas - 8 * u, bordBas, y));
    });
    for (int y = 0; y < t.hauteur; y++) {
        const double v = static_cast<double>(y) / t.hauteur;
        const teinte base = melange(METAL_HAUT, METAL_BAS, v);
        const double grainLigne = bruit(y, 17) - 0.5;
        for (int x = 0; x < t.largeur; x++) {
            const bool droite = x + 0.5 >= bordDroit;
            const bool bas = y + 0.5 >= bordBas;
            if (!droite && !bas)
                continue;
            const double grain = 2.2 * grainLigne + 1.6 * (bruit(x / 23, y) - 0.5);
            t.pixels[static_cast<size_t>(y) * static_cast<size_t>(t.largeur) +
                     static_cast<size_t>(x)] = {base.r + grain, base.g + grain, base.b + grain};
        }
    }
    // Arête claire du panneau, côté chaîne.
    trait(t, bordDroit + 0.5 * u, 0, bordDroit + 0.5 * u, bordBas, u, teinte{120, 126, 138});
    trait(t, 0, bordBas + 0.5 * u, bordDroit + 0.5 * u, bordBas + 0.5 * u, u,
          teinte{120, 126, 138});
}

// Plaque en relief qui réunit un groupe de commandes.
void plaque(dessin &d, double x0, double y0, double x1, double y1)
{
    toile &t = d.t;
    const double u = d.u;
    ombre(t, x0, y0 + u, x1, y1 + u, 3 * u, 2 * u, 0.35);
    rectangle(t, x0, y0, x1, y1, 3 * u, teinte{96, 102, 114});
    peint(t, x0, y0, x1, y1, [&](double x, double y, teinte &s) {
        s = melange(PLAQUE, fois(PLAQUE, 0.86), (y - y0) / (y1 - y0));
        return couverture(distanceRectangle(x, y, x0 + 0.6 * u, y0 + 0.8 * u, x1 - 0.6 * u,
                                            y1 - 0.4 * u, 2.5 * u));
    });
}

// Échelle logarithmique d'un rotatif : un tour du minimum au maximum de son
// paramètre.
struct echelle {
    const char *nom;
    const parametreReel *parametre;
    std::vector<double> chiffres; // valeurs écrites autour du cadran
    const char *unite;            // écrite après le nom, ou nullptr
};

// Direction de l'aiguille pour la valeur v, comme la calcule le panneau :
// angle a = ln(v / min) × 2π / ln(max / min), pointe (−sin a × A, cos a × B).
void direction(const dessin &d, const echelle &e, double v, double &ux, double &uy)
{
    const double minimum = e.parametre->minimum, maximum = e.parametre->maximum;
    const double a = std::log(v / minimum) * DEUXPI / std::log(maximum / minimum);
    const double A = 0.9 * d.c.rotatifDemiLargeur, B = 0.9 * d.c.rotatifDemiHauteur;
    const double dx = -std::sin(a) * A, dy = std::cos(a) * B;
    const double n = std::hypot(dx, dy);
    ux = dx / n;
    uy = dy / n;
}

void rotatif(dessin &d, int k, const echelle &e)
{
    toile &t = d.t;
    const double u = d.u;
    // Les quatre traits de l'aiguille entourent le pixel du centre.
    const double cx = d.c.rotatifX + 0.5, cy = d.c.rotatifY[k] + 0.5;
    const double rCadran = 23 * u, rBouton = 10.5 * u;

    // Cadran ivoire creusé dans le panneau.
    disque(t, cx, cy + 0.8 * u, rCadran + 1.5 * u, teinte{0, 0, 0}, 0.45);
    disque(t, cx, cy, rCadran + 0.8 * u, teinte{110, 114, 122});
    peint(t, cx - rCadran, cy - rCadran, cx + rCadran, cy + rCadran,
          [&](double x, double y, teinte &s) {
              const double r = std::hypot(x - cx, y - cy) / rCadran;
              s = melange(CADRAN, fois(CADRAN, 0.90), 0.5 * r + 0.25 * (y - cy) / rCadran);
              return couverture((r - 1) * rCadran);
          });

    // Graduations : 1 à 9 de chaque décade, plus longues aux décades.
    for (double decade = 1e-3; decade < 1e4; decade *= 10)
        for (int m = 1; m <= 9; m++) {
            const double v = m * decade;
            if (v < e.parametre->minimum * 0.9999 || v > e.parametre->maximum * 1.0001)
                continue;
            double ux, uy;
            direction(d, e, v, ux, uy);
            const double r1 = (m == 1 ? 17.2 : m == 5 ? 18.6 : 19.6) * u;
            const double r2 = 22 * u;
            trait(t, cx + ux * r1, cy + uy * r1, cx + ux * r2, cy + uy * r2,
                  (m == 1 ? 1.5 : 0.9) * u, GRAVURE);
        }
    // Repère du minimum, en bas, où l'échelle se referme.
    trait(t, cx, cy + 15.8 * u, cx, cy + 22 * u, 0.6 * u, teinte{190, 60, 30});

    // Chiffres autour du cadran.
    for (double v : e.chiffres) {
        double ux, uy;
        direction(d, e, v, ux, uy);
        const std::string texte = nombre(v);
        const double w = largeurTexte(d.p->chiffres, texte.c_str());
        // Le texte s'écarte du cadran selon sa largeur quand il est sur le côté.
        const double r = 28.5 * u + std::fabs(ux) * (w / 2 - 3 * u);
        ecrit(t, d.p->chiffres, texte.c_str(), cx + ux * r, cy + uy * r, TEXTE);
    }

    // Bouton moleté au centre : l'aiguille est dessinée par-dessus.
    disque(t, cx, cy + 1.2 * u, rBouton + 1.2 * u, teinte{0, 0, 0}, 0.35);
    peint(t, cx - rBouton, cy - rBouton, cx + rBouton, cy + rBouton,
          [&](double x, double y, teinte &s) {
              const double dx = x - cx, dy = y - cy;
              const double r = std::hypot(dx, dy);
              const double lumiere = 0.5 - 0.5 * (dx * 0.6 + dy * 0.8) / rBouton;
              s = melange(teinte{34, 36, 41}, teinte{112, 117, 128}, lumiere);
              // Moletage sur le pourtour.
              if (r > 0.78 * rBouton) {
                  const double angle = std::atan2(dy, dx);
                  const double strie = 0.5 + 0.5 * std::cos(angle * 30);
                  s = fois(s, 0.78 + 0.30 * strie);
              }
              return couverture(r - rBouton);
          });
    anneau(t, cx, cy, 0.74 * rBouton, 0.78 * rBouton, teinte{20, 21, 24}, 0.6);

    // Nom centré ; l'unité éventuelle le suit, en plus léger.
    const double lNom = largeurTexte(d.p->nom, e.nom);
    const double lUnite = e.unite != nullptr ? largeurTexte(d.p->etiquette, e.unite) : 0;
    const double debut = cx - (lNom + lUnite) / 2;
    ecrit(t, d.p->nom, e.nom, debut, cy - 40 * u, TEXTE, GAUCHE);
    if (e.unite != nullptr)
        ecrit(t, d.p->etiquette, e.unite, debut + lNom, cy - 40 * u, TEXTE, GAUCHE);
}

// Douille d'un bouton de la colonne de droite : claire, pour que la perle
// copiée en mode MOD s'y voie.
void douilleDroite(dessin &d, int i)
{
    toile &t = d.t;
    const double u = d.u;
    const double cx = d.c.boutonX, cy = d.c.boutonY[i];
    const double rDouille = 5.6 * u, rBague = 6.7 * u;
    disque(t, cx, cy + 0.6 * u, rBague + 0.6 * u, teinte{0, 0, 0}, 0.45);
    peint(t, cx - rBague, cy - rBague, cx + rBague, cy + rBague,
          [&](double x, double y, teinte &s) {
              const double l = 0.5 - 0.5 * ((x - cx) * 0.5 + (y - cy)) / rBague;
              s = melange(teinte{40, 42, 48}, teinte{150, 155, 166}, l);
              return couverture(std::hypot(x - cx, y - cy) - rBague);
          });
    peint(t, cx - rDouille, cy - rDouille, cx + rDouille, cy + rDouille,
          [&](double x, double y, teinte &s) {
              // Creux : plus sombre en haut, éclairé en bas.
              const double l = 0.5 + 0.5 * (y - cy) / rDouille;
              s = melange(teinte{196, 198, 202}, teinte{246, 246, 243}, borne(l, 0.0, 1.0));
              return couverture(std::hypot(x - cx, y - cy) - rDouille);
          });
}

// Colonne des dix-sept boutons, par groupes titrés.
void boutonsDroite(dessin &d)
{
    toile &t = d.t;
    const double u = d.u;
    const char *etiquettes[BOUTONS_DROITE] = {
        "périodique", "libres", "fixes",     "fixe – libre", "uniforme", "aucune",
        "absorbante", "marche", "arrêt",     "sens +",       "sens −",   "éteint",
        "sinus",      "carré",  "impulsion", "kink +2π",     "kink −2π"};
    struct groupe {
        int premier;
        const char *titre;
    };
    const groupe groupes[] = {{BOUTON_PERIODIQUE, "EXTRÉMITÉS"},
                              {BOUTON_DISSIPATION_UNIFORME, "FORME"},
                              {BOUTON_COURANT_MARCHE, "COURANT"},
                              {BOUTON_GENERATEUR_ETEINT, "GÉNÉRATEUR"}};
    const double cx = d.c.boutonX;
    for (int i = 0; i < BOUTONS_DROITE; i++) {
        douilleDroite(d, i);
        ecrit(t, d.p->etiquette, etiquettes[i], cx, d.c.boutonY[i] - 12.5 * u, TEXTE);
    }
    // Les titres restent dans la plaque quand ils débordent à droite.
    const double bord = t.largeur - 6 * u;
    for (const groupe &g : groupes) {
        const double demi = largeurTexte(d.p->titre, g.titre) / 2;
        ecrit(t, d.p->titre, g.titre, std::min(cx, bord - demi), d.c.boutonY[g.premier] - 23.5 * u,
              TITRE);
    }
}

// Bouton poussoir rond de la rangée du bas.
void poussoir(dessin &d, double cx, double cy)
{
    toile &t = d.t;
    const double u = d.u;
    const double r = 7.0 * u, rBague = 8.2 * u;
    disque(t, cx, cy + 0.8 * u, rBague + 0.8 * u, teinte{0, 0, 0}, 0.45);
    disque(t, cx, cy, rBague, teinte{24, 26, 30});
    peint(t, cx - r, cy - r, cx + r, cy + r, [&](double x, double y, teinte &s) {
        const double dx = (x - cx) / r, dy = (y - cy) / r;
        const double l = 0.5 - 0.5 * (dx * 0.45 + dy * 0.9);
        s = melange(teinte{128, 133, 142}, teinte{232, 234, 238}, borne(l, 0.0, 1.0));
        return couverture(std::hypot(x - cx, y - cy) - r);
    });
    anneau(t, cx, cy, 0.62 * r, 0.70 * r, teinte{255, 255, 255}, 0.18);
}

// Douille des lumières du bas : un carré sombre un peu plus grand que la
// lumière de 12 × 12, pour que la copie opaque tombe dedans.
void douilleBas(dessin &d, double x0, double x1, double cy)
{
    toile &t = d.t;
    const double u = d.u;
    const double h = DEMI_DOUILLE * u;
    rectangle(t, x0 - h, cy - h - 0.6 * u, x1 + h, cy + h, 2.4 * u, teinte{16, 17, 20});
    rectangle(t, x0 - h, cy - h, x1 + h, cy + h + 0.8 * u, 2.4 * u, teinte{104, 109, 120}, 0.8);
    rectangle(t, x0 - h, cy - h, x1 + h, cy + h, 2.2 * u, DOUILLE);
}

// Petite molette vue de face, comme celle de la souris.
void molette(dessin &d, double cx, double cy, double l, double h)
{
    toile &t = d.t;
    const double u = d.u;
    rectangle(t, cx - l / 2 - u, cy - h / 2 - u, cx + l / 2 + u, cy + h / 2 + u, l / 2 + u,
              teinte{18, 19, 22});
    peint(t, cx - l / 2, cy - h / 2, cx + l / 2, cy + h / 2, [&](double x, double y, teinte &s) {
        const double rx = (x - cx) / (l / 2);
        // Cylindre éclairé de face, stries horizontales.
        const double cyl = std::sqrt(std::max(0.0, 1 - rx * rx));
        const double strie = 0.5 + 0.5 * std::cos((y - cy) / (1.6 * u) * PI);
        s = fois(teinte{170, 175, 186}, (0.35 + 0.65 * cyl) * (0.72 + 0.28 * strie));
        return couverture(
            distanceRectangle(x, y, cx - l / 2, cy - h / 2, cx + l / 2, cy + h / 2, l / 2));
    });
}

// Petit pendule au repos dans la position initiale d'angle a (0 en bas).
void pictoPendule(dessin &d, double cx, double cy, double a)
{
    toile &t = d.t;
    const double u = d.u;
    const double l = 6.6 * u;
    const double mx = cx + l * std::sin(a), my = cy + l * std::cos(a);
    anneau(t, cx, cy, l - 0.3 * u, l + 0.3 * u, teinte{120, 126, 138}, 0.5);
    trait(t, cx, cy, mx, my, 1.2 * u, teinte{214, 218, 226});
    disque(t, cx, cy, 1.0 * u, teinte{214, 218, 226});
    disque(t, mx, my, 2.2 * u, teinte{150, 140, 236});
    disque(t, mx - 0.6 * u, my - 0.6 * u, 0.8 * u, teinte{220, 216, 255}, 0.8);
}

// Échelle de vitesse sous le curseur : le curseur de 12 × 12 a son bord
// gauche en curseurX, son milieu est donc 6 pixels plus à droite.
void echelleVitesse(dessin &d, float pente, float origine, int debut, int fin, int pas,
                    int repereMolette)
{
    toile &t = d.t;
    const double u = d.u;
    const double y = d.c.lumiereBasY;
    // En moyenne la troncature du curseur le décale d'un demi-pixel à gauche.
    auto position = [&](int pasParTic) {
        return pasParTic * static_cast<double>(pente) + static_cast<double>(origine) + 5.5 * u;
    };
    douilleBas(d, position(debut), position(fin), y);
    std::vector<int> marques;
    for (int v = debut; v <= fin; v++)
        if (v == debut || v == fin || v % pas == 0)
            marques.push_back(v);
    for (int v : marques) {
        const double x = position(v);
        // On ne grave pas deux traits collés aux extrémités.
        if (v != debut && v != fin &&
            (std::fabs(x - position(debut)) < 2 * u || std::fabs(x - position(fin)) < 2 * u))
            continue;
        const bool fort = (v == debut || v == fin || v % (pas * 5) == 0);
        trait(t, x, y + 8.8 * u, x, y + (fort ? 12.6 * u : 11 * u), (fort ? 1.0 : 0.7) * u, TEXTE);
    }
    ecrit(t, d.p->chiffres, std::to_string(debut).c_str(), position(debut), y + 17.8 * u, TEXTE);
    ecrit(t, d.p->chiffres, std::to_string(fin).c_str(), position(fin), y + 17.8 * u, TEXTE);
    molette(d, repereMolette, y + 17.8 * u, 3.6 * u, 6.4 * u);
}

// Rangée du bas : rotation, vitesse, positions, états préparés.
void rangeeBas(dessin &d)
{
    toile &t = d.t;
    const double u = d.u;
    const commandes &c = d.c;
    const double yBouton = c.boutonBasY, yLumiere = c.lumiereBasY;
    const double yEtiquette = yBouton - 15.5 * u;
    const double yTitre = c.limiteBas + 10.5 * u;
    const double yHaut = c.limiteBas + 4 * u, yBas = d.t.hauteur - 3 * u;
    const double marge = 13 * u;
    auto x = [&](int j) { return static_cast<double>(c.boutonBasX[j]); };

    // Plaques des groupes.
    plaque(d, x(BOUTON_BAS_ROTATION_3) - marge, yHaut, x(BOUTON_BAS_ROTATION_MOINS_3) + marge,
           yBas);
    plaque(d, c.rotatifBasX[0] - 15 * u, yHaut, c.rotatifBasX[0] + 15 * u, yBas);
    const double debutLent = c.curseurOrigineBas + c.curseurPenteBas + (5.5 - DEMI_DOUILLE) * u;
    const double finRapide = c.curseurOrigineHaut + PARAMETRE_DUREE.maximum * c.curseurPenteHaut +
                             (5.5 + DEMI_DOUILLE) * u;
    plaque(d, std::min(x(BOUTON_BAS_FOIS_032) - 8 * u, debutLent) - 4 * u, yHaut,
           std::max(x(BOUTON_BAS_FOIS_31) + 8 * u, finRapide) + 4 * u, yBas);
    plaque(d, x(BOUTON_BAS_MOTIF_1) - marge, yHaut, x(BOUTON_BAS_MOTIF_6) + marge, yBas);
    plaque(d, x(BOUTON_BAS_PREPARE_A) - marge, yHaut, x(BOUTON_BAS_PREPARE_D) + marge + 2 * u,
           yBas);

    ecrit(t, d.p->titre, "ROTATION AUTOMATIQUE",
          (x(BOUTON_BAS_ROTATION_3) + x(BOUTON_BAS_ROTATION_MOINS_3)) / 2, yTitre, TITRE);
    ecrit(t, d.p->titre, "VUE", c.rotatifBasX[0], yTitre, TITRE);
    ecrit(t, d.p->titre, "VITESSE DE LA SIMULATION",
          (x(BOUTON_BAS_FOIS_032) + x(BOUTON_BAS_FOIS_31)) / 2, yTitre, TITRE);
    ecrit(t, d.p->titre, "POSITIONS INITIALES", (x(BOUTON_BAS_MOTIF_1) + x(BOUTON_BAS_MOTIF_6)) / 2,
          yTitre, TITRE);
    ecrit(t, d.p->titre, "ÉTATS PRÉPARÉS", (x(BOUTON_BAS_PREPARE_A) + x(BOUTON_BAS_PREPARE_D)) / 2,
          yTitre, TITRE);

    // Rotation automatique : pas de lumière pour l'arrêt, mais une douille.
    const char *rotation[5] = {"3", "1", "0", "−1", "−3"};
    for (int j = BOUTON_BAS_ROTATION_3; j <= BOUTON_BAS_ROTATION_MOINS_3; j++) {
        poussoir(d, x(j), yBouton);
        ecrit(t, d.p->etiquette, rotation[j - BOUTON_BAS_ROTATION_3], x(j), yEtiquette, TEXTE);
        douilleBas(d, x(j), x(j), yLumiere);
        diode(t, x(j), yLumiere, 4.0 * u, teinte{60, 230, 90}, false);
    }

    // Taille de la vue : une molette.
    molette(d, c.rotatifBasX[0], c.rotatifBasY, 9 * u, 20 * u);
    ecrit(t, d.p->etiquette, "taille", c.rotatifBasX[0], c.rotatifBasY - 20 * u, TEXTE);

    // Vitesse : quatre facteurs, la pause et le retour à 100.
    const char *vitesse[6] = {"×0,32", "×0,91", "pause", "100", "×1,1", "×3,1"};
    for (int j = BOUTON_BAS_FOIS_032; j <= BOUTON_BAS_FOIS_31; j++) {
        poussoir(d, x(j), yBouton);
        ecrit(t, d.p->etiquette, vitesse[j - BOUTON_BAS_FOIS_032], x(j), yEtiquette, TEXTE);
    }
    douilleBas(d, x(BOUTON_BAS_PAUSE), x(BOUTON_BAS_PAUSE), yLumiere);
    diode(t, x(BOUTON_BAS_PAUSE), yLumiere, 4.0 * u, teinte{255, 50, 40}, false);
    douilleBas(d, x(BOUTON_BAS_CENT), x(BOUTON_BAS_CENT), yLumiere);
    diode(t, x(BOUTON_BAS_CENT), yLumiere, 4.0 * u, teinte{60, 230, 90}, false);
    // Les deux échelles encadrent les pas par tic par défaut, qui ont leur bouton.
    echelleVitesse(d, c.curseurPenteBas, c.curseurOrigineBas, PARAMETRE_DUREE.minimum,
                   PARAMETRE_DUREE.defaut - 1, 10, c.rotatifBasX[2]);
    echelleVitesse(d, c.curseurPenteHaut, c.curseurOrigineHaut, PARAMETRE_DUREE.defaut + 1,
                   PARAMETRE_DUREE.maximum, 50, c.rotatifBasX[3]);
    // Les échelles comptent les pas de calcul faits à chaque cycle.
    ecrit(t, d.p->chiffres, "pas par cycle", (x(BOUTON_BAS_PAUSE) + x(BOUTON_BAS_CENT)) / 2,
          yLumiere + 17.8 * u, TEXTE);

    // Positions initiales : le pendule dans sa position de départ.
    const double angles[6] = {0, 1, 2, 3.1315927, 2.9415927, 2.8415926};
    for (int j = BOUTON_BAS_MOTIF_1; j <= BOUTON_BAS_MOTIF_6; j++) {
        const int motif = j - BOUTON_BAS_MOTIF_1; // 0 pour le motif 1
        poussoir(d, x(j), yBouton);
        ecrit(t, d.p->etiquette, std::to_string(motif + 1).c_str(), x(j), yEtiquette, TEXTE);
        pictoPendule(d, x(j), yLumiere, angles[motif]);
    }

    // États préparés : les noms alternent dessus et dessous, faute de place.
    const char *etats[4] = {"Kink", "Collision", "Breather", "Fluxon"};
    for (int j = BOUTON_BAS_PREPARE_A; j <= BOUTON_BAS_PREPARE_D; j++) {
        const int etat = j - BOUTON_BAS_PREPARE_A;
        poussoir(d, x(j), yBouton);
        const bool dessus = etat % 2 == 0;
        ecrit(t, d.p->etiquette, etats[etat], x(j), dessus ? yEtiquette : yBouton + 15.5 * u,
              TEXTE);
    }
}

// Colonne de droite : les cinq rotatifs, les boutons et le nom du programme.
void colonneDroite(dessin &d)
{
    toile &t = d.t;
    const double u = d.u;
    const echelle echelles[ROTATIFS] = {
        {"Couplage", &PARAMETRE_COUPLAGE, {0.1, 0.3, 1, 3, 10, 30}, " / N"},
        {"Dissipation", &PARAMETRE_DISSIPATION, {0.1, 1, 10, 100}, nullptr},
        {"Courant Josephson", &PARAMETRE_COURANT, {0.1, 0.3, 1, 3, 10, 30}, nullptr},
        {"Amplitude", &PARAMETRE_AMPLITUDE, {0.1, 0.2, 0.5, 1, 2, 5}, nullptr},
        {"Fréquence", &PARAMETRE_FREQUENCE, {0.1, 0.3, 1, 3, 10, 30}, nullptr}};
    // Une plaque par groupe de boutons, avec le rotatif qui lui répond ; les
    // limites passent à mi-chemin entre deux groupes.
    const int premiers[5] = {BOUTON_PERIODIQUE, BOUTON_DISSIPATION_UNIFORME, BOUTON_COURANT_MARCHE,
                             BOUTON_GENERATEUR_ETEINT, BOUTONS_DROITE};
    const double gauche = d.c.limiteDroite + 1 + 4 * u, droite = t.largeur - 3 * u;
    double haut = 2 * u;
    for (int g = 0; g < 4; g++) {
        double bas;
        if (g < 3)
            bas = (d.c.boutonY[premiers[g + 1] - 1] + d.c.boutonY[premiers[g + 1]]) / 2.0 - 11 * u;
        else
            bas = std::max(d.c.boutonY[BOUTONS_DROITE - 1] + 10.0 * u,
                           d.c.rotatifY[ROTATIFS - 1] + 36.0 * u);
        plaque(d, gauche, haut, droite, bas - 1.5 * u);
        haut = bas + 1.5 * u;
    }
    // Les deux boutons des kinks, à part dans la plaque du générateur.
    const double ySeparation =
        (d.c.boutonY[BOUTON_GENERATEUR_IMPULSION] + d.c.boutonY[BOUTON_KINK]) / 2.0 - 5.5 * u;
    trait(t, d.c.limiteBoutons + 4 * u, ySeparation, droite - 4 * u, ySeparation, 0.8 * u,
          teinte{40, 43, 49});
    trait(t, d.c.limiteBoutons + 4 * u, ySeparation + 0.8 * u, droite - 4 * u,
          ySeparation + 0.8 * u, 0.8 * u, teinte{104, 110, 122});

    for (int k = 0; k < ROTATIFS; k++)
        rotatif(d, k, echelles[k]);
    boutonsDroite(d);

    // Le nom du programme, dans le coin resté libre.
    const double x0 = d.c.limiteDroite + 1, x1 = t.largeur;
    const double y = (d.c.boutonY[BOUTONS_DROITE - 1] + t.hauteur) / 2.0 + 8 * u;
    const double milieu = (x0 + x1) / 2;
    ecrit(t, d.p->marque, "Vorn2", milieu, y - 12 * u, TEXTE);
    ecrit(t, d.p->sousTitre, "chaîne de pendules couplés", milieu, y + 6 * u, TEXTE);
    ecrit(t, d.p->sousTitre, "sine-Gordon discrète", milieu, y + 15 * u, TEXTE);
}

toile dessineFond(polices &p)
{
    dessin d;
    d.p = &p;
    d.c = commandes{};
    commandesInitialise(&d.c, FOND_LARGEUR, FOND_HAUTEUR);
    // Les courbes font 18 ko : sur le tas.
    std::unique_ptr<capteurs> k(new capteurs{});
    capteursChangeFenetre(k.get(), FOND_LARGEUR, FOND_HAUTEUR);
    d.u = FOND_LARGEUR / static_cast<double>(FENETRE_LARGEUR);
    d.t = nouvelleToile(FOND_LARGEUR, FOND_HAUTEUR, FOND_HAUT);

    zoneChaine(d);
    boitesCourbes(d, *k);
    panneau(d);
    colonneDroite(d);
    rangeeBas(d);
    return std::move(d.t);
}

// ---------------------------------------------------------------- icône

// L'icône du menu, carrée de côté « cote » : un bout de chaîne sur son axe,
// tordu d'un tour par un kink, sur une plaque du métal du panneau. Les coins
// arrondis sont transparents : « opacite » reçoit l'alpha de chaque pixel.
toile dessineIcone(int cote, std::vector<double> &opacite)
{
    const double u = cote / 48.0; // dessinée sur une grille de 48
    toile t = nouvelleToile(cote, cote, METAL_HAUT);
    opacite.assign(t.pixels.size(), 0.0);
    for (int y = 0; y < cote; y++)
        for (int x = 0; x < cote; x++) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(cote) + static_cast<size_t>(x);
            t.pixels[i] = melange(METAL_HAUT, METAL_BAS, (y + 0.5) / cote);
            opacite[i] = couverture(distanceRectangle(x + 0.5, y + 0.5, 1.5 * u, 1.5 * u,
                                                      cote - 1.5 * u, cote - 1.5 * u, 8 * u));
        }

    // Neuf pendules sur l'axe ; l'angle suit le profil d'un kink,
    // θ = 4 atan(exp(x / largeur)), de 0 (en bas) à 2π en passant par le haut.
    // Vue presque de face : la composante vers l'arrière (sin θ > 0) rapetisse
    // et assombrit la masse, qui passe alors derrière l'axe.
    const double axeY = 24 * u, longueur = 15 * u;
    const teinte tigeBleue = {0, 55, 125}, tigeJaune = {250, 250, 25};
    auto pendule = [&](int i, bool devant) {
        const double angle = 4 * std::atan(std::exp((i - 4) / 1.4));
        const double profondeur = std::sin(angle);
        if ((profondeur <= 0) != devant)
            return;
        const double x = 6.4 * u + 4.4 * u * i;
        const double mx = x + 0.12 * longueur * profondeur;
        const double my = axeY + longueur * std::cos(angle);
        const double r = 2.8 * u * (1 - 0.22 * profondeur);
        const double lumiere = 1 - 0.35 * std::max(0.0, profondeur);
        // Comme dans la fenêtre : la tige jaunit quand elle s'écarte du plan.
        trait(t, x, axeY, mx, my, 1.4 * u,
              fois(melange(tigeBleue, tigeJaune, profondeur * profondeur), lumiere));
        disque(t, mx, my + 0.5 * u, r + 0.2 * u, teinte{0, 0, 0}, 0.35);
        disque(t, mx, my, r, fois(teinte{110, 94, 224}, lumiere));
        disque(t, mx - 0.3 * r, my - 0.3 * r, 0.38 * r, fois(teinte{224, 220, 255}, lumiere), 0.8);
    };
    for (int i = 0; i < 9; i++)
        pendule(i, false);
    trait(t, 4 * u, axeY, 44 * u, axeY, 1.8 * u, teinte{170, 176, 188});
    disque(t, 4 * u, axeY, 1.6 * u, teinte{200, 205, 214});
    disque(t, 44 * u, axeY, 1.6 * u, teinte{200, 205, 214});
    for (int i = 0; i < 9; i++)
        pendule(i, true);
    return t;
}

// ---------------------------------------------------------------- fichiers

int enregistre(const toile &t, const std::string &chemin)
{
    SDL_Surface *s =
        SDL_CreateRGBSurfaceWithFormat(0, t.largeur, t.hauteur, 24, SDL_PIXELFORMAT_BGR24);
    if (s == nullptr) {
        fprintf(stderr, "vorn2images : surface impossible pour %s : %s\n", chemin.c_str(),
                SDL_GetError());
        return 1;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < t.hauteur; y++) {
        Uint8 *ligne = static_cast<Uint8 *>(s->pixels) + y * s->pitch;
        for (int x = 0; x < t.largeur; x++) {
            const teinte &c = t.pixels[static_cast<size_t>(y) * static_cast<size_t>(t.largeur) +
                                       static_cast<size_t>(x)];
            auto octet = [](double v) {
                return static_cast<Uint8>(numeriqueTronque(borne(v, 0.0, 255.0) + 0.5));
            };
            ligne[3 * x + 0] = octet(c.b); // BGR24 : bleu d'abord en mémoire
            ligne[3 * x + 1] = octet(c.g);
            ligne[3 * x + 2] = octet(c.r);
        }
    }
    SDL_UnlockSurface(s);
    const int statut = SDL_SaveBMP(s, chemin.c_str());
    SDL_FreeSurface(s);
    if (statut != 0) {
        fprintf(stderr, "vorn2images : écriture impossible de %s : %s\n", chemin.c_str(),
                SDL_GetError());
        return 1;
    }
    return 0;
}

// PNG sans compression (blocs « stored » de zlib) : l'icône est petite, et
// l'outil n'a besoin d'aucune bibliothèque de plus.
uint32_t crcPng(const std::vector<unsigned char> &o, size_t debut)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = debut; i < o.size(); i++) {
        crc ^= o[i];
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void motPng(std::vector<unsigned char> &o, uint32_t v)
{
    for (int k = 3; k >= 0; k--)
        o.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

void blocPng(std::vector<unsigned char> &o, const char *type, const std::vector<unsigned char> &d)
{
    motPng(o, static_cast<uint32_t>(d.size()));
    const size_t debut = o.size();
    o.insert(o.end(), type, type + 4);
    o.insert(o.end(), d.begin(), d.end());
    motPng(o, crcPng(o, debut));
}

int enregistrePng(const toile &t, const std::vector<double> &opacite, const std::string &chemin)
{
    auto octet = [](double v) {
        return static_cast<unsigned char>(numeriqueTronque(borne(v, 0.0, 255.0) + 0.5));
    };
    // Chaque ligne : le filtre 0 (aucun), puis RVBA.
    std::vector<unsigned char> brut;
    for (int y = 0; y < t.hauteur; y++) {
        brut.push_back(0);
        for (int x = 0; x < t.largeur; x++) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(t.largeur) + static_cast<size_t>(x);
            const teinte &c = t.pixels[i];
            brut.insert(brut.end(), {octet(c.r), octet(c.g), octet(c.b), octet(255 * opacite[i])});
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    uint32_t a = 1, b = 0; // Adler-32 des données
    for (unsigned char v : brut) {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    for (size_t debut = 0;; debut += 65535) {
        const size_t n = std::min<size_t>(65535, brut.size() - debut);
        const bool dernier = debut + n >= brut.size();
        z.push_back(dernier ? 1 : 0);
        z.insert(z.end(), {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                           static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)});
        z.insert(z.end(), brut.begin() + static_cast<std::ptrdiff_t>(debut),
                 brut.begin() + static_cast<std::ptrdiff_t>(debut + n));
        if (dernier)
            break;
    }
    motPng(z, (b << 16) | a);

    std::vector<unsigned char> entete;
    motPng(entete, static_cast<uint32_t>(t.largeur));
    motPng(entete, static_cast<uint32_t>(t.hauteur));
    entete.insert(entete.end(), {8, 6, 0, 0, 0}); // 8 bits, RVBA, sans entrelacement
    std::vector<unsigned char> o = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    blocPng(o, "IHDR", entete);
    blocPng(o, "IDAT", z);
    blocPng(o, "IEND", {});

    FILE *f = std::fopen(chemin.c_str(), "wb");
    bool ecrit = f != nullptr && std::fwrite(o.data(), 1, o.size(), f) == o.size();
    if (f != nullptr && std::fclose(f) != 0)
        ecrit = false;
    if (!ecrit) {
        fprintf(stderr, "vorn2images : écriture impossible de %s\n", chemin.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage : vorn2images <répertoire des images> [<répertoire des icônes>]\n");
        return 1;
    }
    const std::string repertoire = std::string(argv[1]) + "/";
    if (TTF_Init() != 0) {
        fprintf(stderr, "vorn2images : Erreur TTF_Init : %s\n", TTF_GetError());
        return 1;
    }
    polices p;
    if (ouvrePolices(p) != 0) {
        TTF_Quit();
        return 1;
    }
    int statut = 0;
    statut |= enregistre(dessineFond(p), repertoire + "vorn.bmp");
    statut |= enregistre(dessineMobile(), repertoire + "mobile.bmp");
    statut |= enregistre(dessineLumiere(teinte{60, 230, 90}), repertoire + "lumiereVerte.bmp");
    statut |= enregistre(dessineLumiere(teinte{255, 50, 40}), repertoire + "lumiereRouge.bmp");
    statut |= enregistre(dessineLumiere(teinte{255, 222, 40}), repertoire + "lumiereJaune.bmp");
    statut |= enregistre(dessineLumiere(teinte{255, 140, 20}), repertoire + "lumiereOrange.bmp");
    // L'icône aux tailles que les menus demandent le plus (thème hicolor).
    if (argc == 3)
        for (int cote : {48, 128, 256}) {
            std::vector<double> opacite;
            const toile icone = dessineIcone(cote, opacite);
            const std::string nom = "/vorn2-" + std::to_string(cote) + ".png";
            statut |= enregistrePng(icone, opacite, argv[2] + nom);
        }
    fermePolices(p);
    TTF_Quit();
    return statut;
}
