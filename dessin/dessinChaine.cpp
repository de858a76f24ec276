// dessin/dessinChaine.cpp — dessin de la chaîne (tiges et masses) et de
// son support en trois modes. Les pièces sont tracées du fond vers l'avant
// selon les drapeaux de vue du graphe. Dépend de la SDL.
#include "dessin/dessinChaine.h"

#include "modele/numerique.h" // numeriqueTronque(), numeriqueSature()

#include <cmath>   // std::isfinite()
#include <utility> // std::swap()

// Décalage d'une coordonnée, saturé : les points d'une chaîne emballée
// peuvent valoir les bornes de l'int.
static int decale(int v, int d)
{
    return numeriqueSature(static_cast<long long>(v) + d);
}

// Le point décalé de dx, dy pixels, saturé.
static pointEcran decale(pointEcran p, int dx, int dy)
{
    return {decale(p.x, dx), decale(p.y, dy)};
}

static void ligne(graphique *graphique, pointEcran a, pointEcran b)
{
    SDL_RenderDrawLine(graphique->rendu, a.x, a.y, b.x, b.y);
}

void graphiqueContourQuadrilatere(graphique *graphique, pointEcran a, pointEcran b, pointEcran c,
                                  pointEcran d)
{
    ligne(graphique, b, a);
    ligne(graphique, d, a);
    ligne(graphique, c, b);
    ligne(graphique, c, d);
}

void graphiqueContourTriangle(graphique *graphique, pointEcran a, pointEcran b, pointEcran c)
{
    ligne(graphique, a, b);
    ligne(graphique, a, c);
    ligne(graphique, b, c);
}

// Pente et ordonnée à l'origine d'un bord, de a vers b, en float. Les
// différences sont faites en double : exactes, sans débordement d'int.
static float pente(pointEcran a, pointEcran b)
{
    if (b.y == a.y)
        return 0.0f;
    return static_cast<float>((static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y));
}

static float origine(pointEcran a, float s)
{
    return static_cast<float>(a.x - static_cast<double>(s) * a.y);
}

// Ce qui sort de la zone visible ne se voit pas : les rangées sont bornées à
// ses lignes (plus une de chaque côté) et leurs bouts à ses colonnes, pour
// qu'un triangle démesuré ne coûte pas des milliards de rangées.
struct zone {
    int gauche, haut; // premier pixel visible
    int droite, bas;  // un pixel au-delà du dernier visible
};

static int borne(int v, int bas, int haut)
{
    return v < bas ? bas : (v > haut ? haut : v);
}

// La sortie du rendu, réduite à son découpage s'il en a un ; vide si rien
// ne s'y voit.
static zone zoneVisible(graphique *graphique)
{
    SDL_Rect sortie = {0, 0, graphique->fenetreX, graphique->fenetreY};
    if (SDL_GetRendererOutputSize(graphique->rendu, &sortie.w, &sortie.h) != 0) {
        sortie.w = graphique->fenetreX;
        sortie.h = graphique->fenetreY;
    }
    SDL_Rect visible = sortie;
    if (SDL_RenderIsClipEnabled(graphique->rendu)) {
        SDL_Rect decoupe;
        SDL_RenderGetClipRect(graphique->rendu, &decoupe);
        if (SDL_IntersectRect(&sortie, &decoupe, &visible) == SDL_FALSE)
            return {0, 0, 0, 0};
    }
    return {visible.x, visible.y, decale(visible.x, visible.w), decale(visible.y, visible.h)};
}

// Rangées de y0 à y1 inclus entre deux bords, chacune un rectangle d'un
// pixel de haut fait de deux triangles : les pixels de la ligne horizontale
// de ses bouts, bouts compris.
static void rangees(rangeesTriangle *r, const zone *zone, int y0, int y1, float sa, float ia,
                    float sb, float ib, SDL_Color couleur)
{
    long long debut = y0 < zone->haut - 1 ? zone->haut - 1 : y0;
    long long fin = y1 > zone->bas ? zone->bas : y1;
    for (long long y = debut; y <= fin; y++) {
        double yd = static_cast<double>(y);
        int xa = borne(numeriqueTronque(static_cast<double>(sa) * yd + ia), zone->gauche - 1,
                       zone->droite);
        int xb = borne(numeriqueTronque(static_cast<double>(sb) * yd + ib), zone->gauche - 1,
                       zone->droite);
        if (xb < xa)
            std::swap(xa, xb);
        // Entiers bornés à la fenêtre : exacts en float.
        const float g = static_cast<float>(xa), d = static_cast<float>(xb) + 1.0f;
        const float h = static_cast<float>(y), b = h + 1.0f;
        const int base = static_cast<int>(r->sommets.size());
        r->sommets.push_back({{g, h}, couleur, {0.0f, 0.0f}});
        r->sommets.push_back({{d, h}, couleur, {0.0f, 0.0f}});
        r->sommets.push_back({{d, b}, couleur, {0.0f, 0.0f}});
        r->sommets.push_back({{g, b}, couleur, {0.0f, 0.0f}});
        for (int k : {0, 1, 2, 0, 2, 3})
            r->indices.push_back(base + k);
    }
}

// Un seul appel par triangle : un rendu accéléré le trace d'un coup. Le
// rendu logiciel de la SDL y reconnaît des rectangles et les remplit ;
// mesuré, la trame y coûte 0,2 ms de plus à 868 × 626 qu'avec une ligne par
// rangée, 1 ms à 1920 × 1080.
void graphiqueRemplitTriangle(graphique *graphique, pointEcran p1, pointEcran p2, pointEcran p3)
{
    // Tri par y croissant : a le plus haut à l'écran, c le plus bas.
    pointEcran a = p1, b = p2, c = p3;
    if (b.y < a.y)
        std::swap(a, b);
    if (c.y < a.y)
        std::swap(a, c);
    if (c.y < b.y)
        std::swap(b, c);

    float s1 = pente(a, b);
    float i1 = origine(a, s1);
    float s2 = pente(a, c);
    float i2 = origine(a, s2);

    graphiqueChangeCouleur(graphique, graphique->couleurFace);
    const zone zone = zoneVisible(graphique);
    if (zone.droite <= zone.gauche || zone.bas <= zone.haut)
        return;
    rangeesTriangle *r = &graphique->rangees;
    r->sommets.clear();
    r->indices.clear();
    const SDL_Color couleur = graphique->couleurFace;
    rangees(r, &zone, a.y, b.y, s1, i1, s2, i2, couleur);

    float s3, i3;
    if (c.y == b.y) {
        s3 = s1;
        i3 = origine(b, s1);
    } else {
        s3 = pente(b, c);
        i3 = origine(b, s3);
    }
    rangees(r, &zone, b.y, c.y, s3, i3, s2, i2, couleur);
    if (!r->indices.empty())
        SDL_RenderGeometry(graphique->rendu, nullptr, r->sommets.data(),
                           static_cast<int>(r->sommets.size()), r->indices.data(),
                           static_cast<int>(r->indices.size()));
}

void graphiqueFaceQuadrilatere(graphique *graphique, pointEcran a, pointEcran b, pointEcran c,
                               pointEcran d)
{
    graphiqueRemplitTriangle(graphique, a, b, c);
    graphiqueRemplitTriangle(graphique, a, c, d);
    graphiqueChangeCouleur(graphique, graphique->couleurTrait);
    graphiqueContourQuadrilatere(graphique, a, b, c, d);
}

void graphiqueFaceTriangle(graphique *graphique, pointEcran a, pointEcran b, pointEcran c)
{
    graphiqueRemplitTriangle(graphique, a, b, c);
    graphiqueChangeCouleur(graphique, graphique->couleurTrait);
    graphiqueContourTriangle(graphique, a, b, c);
}

void graphiqueTige(graphique *graphique, pointEcran axe, pointEcran masse, float sinus)
{
    // g = sin² × 125 : la tige pâlit en passant à l'horizontale. Borné à
    // 0..125 pour qu'un sinus hors de [-1, 1] ne fasse pas déborder les octets.
    double s = sinus;
    int g = numeriqueTronque(s * s * 125.0);
    if (g < 0)
        g = 0;
    if (g > 125)
        g = 125;

    // Quatre lignes décalées d'un pixel ; la ligne du milieu n'est pas tracée.
    SDL_Color dessusDessous = {static_cast<Uint8>(g), static_cast<Uint8>(g + 55),
                               static_cast<Uint8>(g + 125), static_cast<Uint8>(255 - g)};
    graphiqueChangeCouleur(graphique, dessusDessous);
    ligne(graphique, decale(axe, 0, -1), decale(masse, 0, -1));
    ligne(graphique, decale(axe, 0, 1), decale(masse, 0, 1));

    SDL_Color cotes = {static_cast<Uint8>(250 - g), static_cast<Uint8>(250 - g), 25, 255};
    graphiqueChangeCouleur(graphique, cotes);
    ligne(graphique, decale(axe, 1, 0), decale(masse, 1, 0));
    ligne(graphique, decale(axe, -1, 0), decale(masse, -1, 0));
}

static void pendule(graphique *graphique, const pointGraphe *point, SDL_Texture *masse)
{
    // Un angle qui n'est plus fini n'a pas de position (la projection met sa
    // masse en (0, 0)) : il n'est pas dessiné. Ses quatre lignes vers le coin
    // de la fenêtre, 601 fois, coûtaient au rendu plus que la période.
    if (!std::isfinite(point->sinus))
        return;
    graphiqueTige(graphique, {point->axeX, point->axeY}, {point->masseX, point->masseY},
                  point->sinus);
    // Une texture absente ne dessine rien : inutile de la demander 601 fois.
    if (masse != nullptr) {
        SDL_Rect rectangle = {decale(point->masseX, -4), decale(point->masseY, -4), 8, 8};
        SDL_RenderCopy(graphique->rendu, masse, nullptr, &rectangle);
    }
}

// Le coin i du support, en pixels.
static pointEcran coin(const graphe *graphe, int i)
{
    return {graphe->supportX[i], graphe->supportY[i]};
}

void graphiqueChaine(graphique *graphique, const graphe *graphe)
{
    graphiqueChangeCouleur(graphique, graphique->couleurTrait);
    ligne(graphique, coin(graphe, 12), coin(graphe, 13));

    if (graphe->nombre == 0)
        return;
    SDL_Texture *masse = graphiqueImageReduite(graphique, graphique->mobile, 8);

    // Les pendules les plus proches de l'observateur sont tracés en dernier.
    if (graphe->vueCoteSupport == 1) {
        for (int i = graphe->nombre - 1; i >= 0; i--)
            pendule(graphique, &graphe->points[i], masse);
    } else {
        for (int i = 0; i < graphe->nombre; i++)
            pendule(graphique, &graphe->points[i], masse);
    }
}

// Les pièces du support, avec leurs coins dans l'ordre où ils sont passés.
// Les ordres de dessin y ajoutent l'entretoise, la chaîne et le côté proche
// (+y ou -y selon le point de vue) ; fin termine un ordre plus court.
enum piece {
    coteY,
    coteMoinsY,
    boutExterieur,
    boutInterieur,
    dessus,
    plancherCourt,
    plancherEntier,
    entretoise,
    chaine,
    coteProche,
    fin
};

static const int coinsPieces[][4] = {
    {4, 6, 8, 10},  // côté +y
    {5, 7, 9, 11},  // côté -y
    {7, 6, 8, 9},   // bout extérieur
    {5, 4, 10, 11}, // bout intérieur
    {10, 8, 9, 11}, // dessus du bloc
    {0, 1, 5, 4},   // plancher jusqu'au bloc
    {0, 1, 7, 6},   // plancher entier
};

static void contour(graphique *graphique, const graphe *graphe, piece p)
{
    const int *c = coinsPieces[p];
    graphiqueContourQuadrilatere(graphique, coin(graphe, c[0]), coin(graphe, c[1]),
                                 coin(graphe, c[2]), coin(graphe, c[3]));
}

static void face(graphique *graphique, const graphe *graphe, piece p)
{
    const int *c = coinsPieces[p];
    graphiqueFaceQuadrilatere(graphique, coin(graphe, c[0]), coin(graphe, c[1]), coin(graphe, c[2]),
                              coin(graphe, c[3]));
}

// Le triangle qui relie l'extrémité libre de l'axe au bord du plancher.
static void contourEntretoise(graphique *graphique, const graphe *graphe)
{
    graphiqueContourTriangle(graphique, coin(graphe, 13), coin(graphe, 0), coin(graphe, 1));
}

static void faceEntretoise(graphique *graphique, const graphe *graphe)
{
    graphiqueFaceTriangle(graphique, coin(graphe, 13), coin(graphe, 0), coin(graphe, 1));
}

// La chaîne change la couleur de tracé : on reprend celle des arêtes après.
static void chaineFilaire(graphique *graphique, const graphe *graphe)
{
    graphiqueChaine(graphique, graphe);
    graphiqueChangeCouleur(graphique, graphique->couleurTrait);
}

// Ordres de dessin, du fond vers l'avant, indexés par [vueCoteSupport][vueDessous].
// Vu du côté du bloc, le bloc est devant la chaîne ; vu du plancher, le
// plancher entier vient en dernier et le dessus du bloc est caché.
static const piece ordreFilaire[2][2][7] = {
    {{coteY, coteMoinsY, boutInterieur, boutExterieur, plancherCourt, chaine, entretoise},
     {coteY, coteMoinsY, boutInterieur, boutExterieur, chaine, entretoise, plancherCourt}},
    {{plancherCourt, entretoise, chaine, coteY, coteMoinsY, boutExterieur, boutInterieur},
     {entretoise, chaine, coteY, coteMoinsY, boutExterieur, boutInterieur, plancherCourt}},
};

static const piece ordreFaces[2][2][6] = {
    {{coteProche, boutInterieur, plancherCourt, dessus, chaine, entretoise},
     {coteProche, boutInterieur, chaine, entretoise, plancherEntier, fin}},
    {{plancherCourt, entretoise, chaine, coteProche, boutExterieur, dessus},
     {entretoise, chaine, coteProche, boutExterieur, plancherEntier, fin}},
};

void graphiqueSupportFilaire(graphique *graphique, const graphe *graphe)
{
    graphiqueChangeCouleur(graphique, graphique->couleurTrait);
    const piece *ordre = ordreFilaire[graphe->vueCoteSupport == 1][graphe->vueDessous == 1];
    for (int i = 0; i < 7; i++) {
        if (ordre[i] == chaine)
            chaineFilaire(graphique, graphe);
        else if (ordre[i] == entretoise)
            contourEntretoise(graphique, graphe);
        else
            contour(graphique, graphe, ordre[i]);
    }
}

void graphiqueSupportFaces(graphique *graphique, const graphe *graphe)
{
    const piece proche = graphe->vueCoteNegatif == 1 ? coteMoinsY : coteY;
    const piece *ordre = ordreFaces[graphe->vueCoteSupport == 1][graphe->vueDessous == 1];
    for (int i = 0; i < 6 && ordre[i] != fin; i++) {
        if (ordre[i] == chaine)
            graphiqueChaine(graphique, graphe);
        else if (ordre[i] == entretoise)
            faceEntretoise(graphique, graphe);
        else
            face(graphique, graphe, ordre[i] == coteProche ? proche : ordre[i]);
    }
}

int graphiqueDebutScene(graphique *graphique, const commandes *commandes, const capteurs *capteurs)
{
    // Jusqu'à limiteDroite compris (la zone de la chaîne pour la souris) et
    // au-dessus du cadre des boîtes des courbes, qui commence à leur sommet.
    int haut = capteurs->capteur[0].origineY - capteurs->capteur[0].hauteur;
    const int hautDroite = capteurs->capteur[3].origineY - capteurs->capteur[3].hauteur;
    if (hautDroite < haut)
        haut = hautDroite;
    SDL_Rect scene = {0, 0, decale(commandes->limiteDroite, 1), haut};
    if (scene.w < 0)
        scene.w = 0;
    if (scene.h < 0)
        scene.h = 0;
    return SDL_RenderSetClipRect(graphique->rendu, &scene);
}

int graphiqueFinScene(graphique *graphique)
{
    return SDL_RenderSetClipRect(graphique->rendu, nullptr);
}
