// tests/dessin/dessinChaine_test.cpp — tiges, faces pleines, ordre des
// pièces du support selon la vue, sur un rendu logiciel relu pixel par pixel.
#include "dessin/dessinChaine.h"
#include "surface.h"

#include <algorithm> // std::max(), std::min()
#include <climits>
#include <cmath>
#include <cstring> // memcmp()
#include <random>  // triangles tirés au hasard
#include <utility> // std::swap()
#include <vector>

#include "affichage/capteurs.h"  // capteursChangeFenetre()
#include "affichage/commandes.h" // commandesInitialise()
#include "modele/numerique.h"    // numeriqueTronque()

namespace
{

// Des points projetés posés à la main : (axeX, axeY, masseX, masseY, sinus).
struct tigeTest {
    int axeX, axeY, masseX, masseY;
    float sinus;
};

void poseTiges(graphe *gr, const std::vector<tigeTest> &tiges)
{
    gr->nombre = static_cast<int>(tiges.size());
    for (size_t i = 0; i < tiges.size(); i++) {
        pointGraphe &p = gr->points[i];
        p = pointGraphe{};
        p.axeX = tiges[i].axeX;
        p.axeY = tiges[i].axeY;
        p.masseX = tiges[i].masseX;
        p.masseY = tiges[i].masseY;
        p.sinus = tiges[i].sinus;
    }
}

// Un support dessiné à la main, à peu près comme dans la vue initiale :
// axe de (100, 170) à (600, 150), bloc à droite, plancher en bas, pièces
// presque alignées sur les axes pour que les sondes tombent loin des arêtes.
//   côté +y : x 610..690, y 130..330      côté -y : x 590..670, y 110..310
//   bout intérieur : x 590..610           bout extérieur : x 670..690
//   dessus : y 110..130                   planchers : y 310..330
//   entretoise : (100, 170), (60, 330), (40, 310)
void poseSupport(graphe *gr)
{
    const int x[COINS_SUPPORT] = {60, 40, 0, 0, 610, 590, 690, 670, 690, 670, 610, 590, 600, 100};
    const int y[COINS_SUPPORT] = {330, 310, 0, 0, 330, 310, 330, 310, 130, 110, 130, 110, 150, 170};
    for (int i = 0; i < COINS_SUPPORT; i++) {
        gr->supportX[i] = x[i];
        gr->supportY[i] = y[i];
    }
}

// Une tige verticale au repos traverse chaque sonde : sa colonne montre si
// une pièce tracée après la chaîne la recouvre ; le pixel voisin (x + 4)
// montre si une pièce y est tracée du tout.
struct sonde {
    const char *nom;
    int x, y;
};
const sonde SONDES[] = {
    {"entretoise", 60, 290},
    {"côtés +y et -y", 640, 200},
    {"côté +y, bout extérieur", 680, 200},
    {"bout intérieur, côté -y", 600, 200},
    {"dessus, côté -y", 640, 120},
    {"deux planchers", 300, 320},
    {"plancher entier, côté +y", 650, 320},
};
constexpr int NB_SONDES = sizeof(SONDES) / sizeof(SONDES[0]);

std::vector<tigeTest> tigesDesSondes()
{
    std::vector<tigeTest> tiges;
    for (const sonde &s : SONDES)
        tiges.push_back({s.x, s.y - 15, s.x, s.y + 15, 0.0f});
    return tiges;
}

// Ce que montre une sonde : la tige visible (B), recouverte par une face (F)
// ou rien autour (R, le fond).
enum vu { B, F, R };

struct casVue {
    const char *nom;
    int coteSupport, dessous, coteNegatif;
    vu tige[NB_SONDES];
    vu voisin[NB_SONDES];
};

const casVue VUES[] = {
    // côté proche, bout intérieur, plancher court, dessus, chaîne, entretoise
    {"vue initiale", 0, 0, 0, {F, B, B, B, B, B, B}, {F, F, F, F, F, F, F}},
    // côté proche, bout intérieur, chaîne, entretoise, plancher entier
    {"vue du dessous", 0, 1, 0, {F, B, B, B, B, F, F}, {F, F, F, F, R, F, F}},
    // plancher court, entretoise, chaîne, côté proche, bout extérieur, dessus
    {"vue du côté du bloc", 1, 0, 0, {B, F, F, B, F, B, F}, {F, F, F, R, F, F, F}},
    // entretoise, chaîne, côté proche, bout extérieur, plancher entier
    {"vue du bloc et du dessous", 1, 1, 0, {B, F, F, B, B, F, F}, {F, F, F, R, R, F, F}},
    // le côté proche est alors le côté -y
    {"vue initiale côté -y", 0, 0, 1, {F, B, B, B, B, B, B}, {F, F, R, F, F, F, R}},
    {"vue du bloc côté -y", 1, 0, 1, {B, F, F, F, F, B, B}, {F, F, F, F, F, F, R}},
};

SDL_Color couleurVue(vu v, SDL_Color visible)
{
    return v == B ? visible : (v == F ? FACE : FOND_TEST);
}

using DessinChaine = SurfaceDessin;

TEST_F(DessinChaine, TigeAuRepos_BleuDessusDessous_JauneAGaucheEtADroite_MilieuNonTrace)
{
    // Tige réduite à un point : les quatre lignes décalées sans celle du milieu.
    graphiqueTige(&g, {400, 300}, {400, 300}, 0.0f);
    EXPECT_EQ(BLEU_TIGE, pixel(400, 299));
    EXPECT_EQ(BLEU_TIGE, pixel(400, 301));
    EXPECT_EQ(JAUNE_TIGE, pixel(399, 300));
    EXPECT_EQ(JAUNE_TIGE, pixel(401, 300));
    EXPECT_EQ(FOND_TEST, pixel(400, 300));

    // Tige verticale : la colonne de l'axe vient des lignes du dessus et du
    // dessous, les colonnes voisines des lignes de gauche et de droite.
    graphiqueTige(&g, {200, 100}, {200, 300}, 0.0f);
    EXPECT_EQ(BLEU_TIGE, pixel(200, 99));
    EXPECT_EQ(BLEU_TIGE, pixel(200, 200));
    EXPECT_EQ(BLEU_TIGE, pixel(200, 301));
    EXPECT_EQ(JAUNE_TIGE, pixel(199, 200));
    EXPECT_EQ(JAUNE_TIGE, pixel(201, 300));
    EXPECT_EQ(FOND_TEST, pixel(200, 98));
    EXPECT_EQ(FOND_TEST, pixel(202, 200));
}

TEST_F(DessinChaine, CouleursDeLaTigeSelonLeSinus)
{
    struct cas {
        float sinus;
        int g; // sin² × 125 tronqué
    };
    const cas CAS[] = {
        {0.0f, 0},         {1.0f, 125}, {-1.0f, 125}, {0.5f, 31},
        {0.70710677f, 62}, {NAN, 0},    {2.0f, 125}, // hors de [-1, 1] : borné
    };
    for (const cas &c : CAS) {
        SCOPED_TRACE(c.sinus);
        efface(FOND_TEST);
        // Tige horizontale : lignes du dessus et du dessous au-dessus et
        // au-dessous, celles de gauche et de droite sur la rangée du milieu.
        graphiqueTige(&g, {300, 200}, {500, 200}, c.sinus);
        SDL_Color dessus = {Uint8(c.g), Uint8(c.g + 55), Uint8(c.g + 125), Uint8(255 - c.g)};
        SDL_Color cote = {Uint8(250 - c.g), Uint8(250 - c.g), 25, 255};
        EXPECT_EQ(dessus, pixel(400, 199));
        EXPECT_EQ(dessus, pixel(400, 201));
        EXPECT_EQ(cote, pixel(400, 200));
    }
}

TEST_F(DessinChaine, TigeAuxCoordonneesExtremesSansDebordement)
{
    graphiqueTige(&g, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, 1.0f);
    graphiqueTige(&g, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, 0.0f);
    EXPECT_EQ(FOND_TEST, pixel(400, 300));
}

TEST_F(DessinChaine, FaceTrianglePleineEnGrisEtContourEnCouleurTrait)
{
    graphiqueFaceTriangle(&g, {100, 100}, {300, 120}, {150, 300});
    EXPECT_EQ(FACE, pixel(180, 170));
    EXPECT_EQ(FACE, pixel(160, 280));
    // Les sommets et le milieu exact d'un bord sont sur le contour.
    EXPECT_EQ(TRAIT, pixel(100, 100));
    EXPECT_EQ(TRAIT, pixel(300, 120));
    EXPECT_EQ(TRAIT, pixel(150, 300));
    EXPECT_EQ(TRAIT, pixel(200, 110));
    EXPECT_EQ(FOND_TEST, pixel(100, 200));
    EXPECT_EQ(FOND_TEST, pixel(300, 200));
    EXPECT_EQ(FOND_TEST, pixel(150, 302));
}

TEST_F(DessinChaine, RemplissageDesTrianglesAPlatEnHautOuEnBas)
{
    struct cas {
        const char *nom;
        int x1, y1, x2, y2, x3, y3;
        int dedansX, dedansY; // près du bord plat, du côté intérieur
        int dehorsX, dehorsY;
    };
    const cas CAS[] = {
        {"plat en haut", 100, 100, 300, 100, 200, 300, 120, 101, 200, 99},
        {"plat en bas", 200, 100, 100, 300, 300, 300, 120, 299, 200, 301},
        {"sommets dans le désordre", 300, 300, 200, 100, 100, 300, 280, 299, 90, 300},
        {"plat en bas, sommets dans le désordre", 300, 300, 100, 300, 200, 100, 200, 299, 310, 300},
    };
    for (const cas &c : CAS) {
        SCOPED_TRACE(c.nom);
        efface(FOND_TEST);
        graphiqueRemplitTriangle(&g, {c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3});
        EXPECT_EQ(FACE, pixel(c.dedansX, c.dedansY));
        EXPECT_EQ(FACE, pixel(200, 200));
        EXPECT_EQ(FOND_TEST, pixel(c.dehorsX, c.dehorsY));
        EXPECT_EQ(FACE, couleurDeTrace());
    }
}

TEST_F(DessinChaine, TriangleDemesureBorneALaFenetre)
{
    // Sans bornes, ces rangées seraient plus de quatre milliards.
    graphiqueRemplitTriangle(&g, {0, INT_MIN}, {10, 0}, {0, INT_MAX});
    EXPECT_EQ(FACE, pixel(5, 0));
    EXPECT_EQ(FACE, pixel(5, 300));
    EXPECT_EQ(FACE, pixel(5, HAUTEUR - 1));
    EXPECT_EQ(FOND_TEST, pixel(20, 300));
    graphiqueRemplitTriangle(&g, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX});
    graphiqueRemplitTriangle(&g, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX});
}

TEST_F(DessinChaine, OrdreDesFacesSelonLaVue)
{
    for (const casVue &v : VUES) {
        SCOPED_TRACE(v.nom);
        efface(FOND_TEST);
        graphe gr{};
        poseSupport(&gr);
        poseTiges(&gr, tigesDesSondes());
        gr.support = -1;
        gr.vueCoteSupport = v.coteSupport;
        gr.vueDessous = v.dessous;
        gr.vueCoteNegatif = v.coteNegatif;
        graphiqueSupportFaces(&g, &gr);
        for (int i = 0; i < NB_SONDES; i++) {
            const sonde &s = SONDES[i];
            SCOPED_TRACE(s.nom);
            EXPECT_EQ(couleurVue(v.tige[i], BLEU_TIGE), pixel(s.x, s.y));
            EXPECT_EQ(couleurVue(v.voisin[i], FOND_TEST), pixel(s.x + 4, s.y));
        }
    }
}

TEST_F(DessinChaine, FilaireToutesLesAretesEtOrdreAutourDeLaChaine)
{
    // Tiges qui croisent une arête : le bord du plancher (y 330), le haut du
    // côté +y (y 130) et le milieu exact du bord (100, 170)-(60, 330) de
    // l'entretoise, par une tige horizontale dont la rangée du milieu est jaune.
    const std::vector<tigeTest> tiges = {
        {300, 315, 300, 345, 0.0f}, {650, 115, 650, 145, 0.0f}, {60, 250, 100, 250, 0.0f}};
    struct cas {
        const char *nom;
        int coteSupport, dessous;
        SDL_Color plancher, coteY, entretoise;
    };
    const cas CAS[] = {
        {"vue initiale", 0, 0, BLEU_TIGE, BLEU_TIGE, TRAIT},
        {"vue du dessous", 0, 1, TRAIT, BLEU_TIGE, TRAIT},
        {"vue du côté du bloc", 1, 0, BLEU_TIGE, TRAIT, JAUNE_TIGE},
        {"vue du bloc et du dessous", 1, 1, TRAIT, TRAIT, JAUNE_TIGE},
    };
    for (const cas &c : CAS) {
        SCOPED_TRACE(c.nom);
        efface(FOND_TEST);
        graphe gr{};
        poseSupport(&gr);
        poseTiges(&gr, tiges);
        gr.support = 1;
        gr.vueCoteSupport = c.coteSupport;
        gr.vueDessous = c.dessous;
        graphiqueSupportFilaire(&g, &gr);
        EXPECT_EQ(c.plancher, pixel(300, 330));
        EXPECT_EQ(c.coteY, pixel(650, 130));
        EXPECT_EQ(c.entretoise, pixel(80, 250));
        // Arêtes cachées visibles, faces non remplies.
        EXPECT_EQ(TRAIT, pixel(590, 200));      // côté -y
        EXPECT_EQ(TRAIT, pixel(670, 200));      // bout extérieur
        EXPECT_EQ(TRAIT, pixel(690, 200));      // côté +y
        EXPECT_EQ(TRAIT, pixel(640, 120 - 10)); // haut du côté -y
        EXPECT_EQ(FOND_TEST, pixel(644, 200));
        EXPECT_EQ(FOND_TEST, pixel(310, 320));
    }
}

TEST_F(DessinChaine, SansSupportLAxeEtLesTigesSeulement)
{
    graphe gr{};
    poseSupport(&gr);
    poseTiges(&gr, tigesDesSondes());
    gr.support = 0;
    graphiqueChaine(&g, &gr);
    EXPECT_EQ(TRAIT, pixel(350, 160)); // milieu exact de l'axe
    for (const sonde &s : SONDES) {
        SCOPED_TRACE(s.nom);
        EXPECT_EQ(BLEU_TIGE, pixel(s.x, s.y));
        EXPECT_EQ(FOND_TEST, pixel(s.x + 4, s.y));
    }
    EXPECT_EQ(FOND_TEST, pixel(590, 200));
}

// Aucun point projeté : l'axe seul, même si des points d'une projection
// passée restent dans le graphe.
TEST_F(DessinChaine, SansPointProjeteLAxeSeul)
{
    graphe gr{};
    poseSupport(&gr);
    poseTiges(&gr, tigesDesSondes());
    gr.nombre = 0;
    graphiqueChaine(&g, &gr);
    for (const sonde &s : SONDES)
        EXPECT_EQ(FOND_TEST, pixel(s.x, s.y)) << s.nom;
    EXPECT_EQ(TRAIT, pixel(350, 160));
    EXPECT_EQ(TRAIT, pixel(100, 170));
    EXPECT_EQ(TRAIT, pixel(600, 150));
    EXPECT_EQ(FOND_TEST, pixel(350, 162));
    EXPECT_EQ(TRAIT, couleurDeTrace());
}

// Une chaîne divergée : la projection met la masse d'un angle NaN ou infini
// en (0, 0), avec un sinus NaN. Ni tige ni masse : la trame est celle de la
// chaîne sans ce pendule, et rien ne va vers le coin de la fenêtre.
TEST_F(DessinChaine, UnAngleNonFiniNEstPasDessine)
{
    g.mobile = texturePleine({100, 150, 200, 255}, 8);
    ASSERT_NE(nullptr, g.mobile);
    const tigeTest calme = {500, 100, 500, 300, 0.0f};
    const tigeTest diverge = {300, 160, 0, 0, NAN};
    auto trame = [&](const std::vector<tigeTest> &tiges) {
        efface(FOND_TEST);
        graphe gr{};
        poseSupport(&gr);
        poseTiges(&gr, tiges);
        graphiqueChaine(&g, &gr);
        std::vector<SDL_Color> pixels;
        for (int y = 0; y < HAUTEUR; y++)
            for (int x = 0; x < LARGEUR; x++)
                pixels.push_back(pixel(x, y));
        return pixels;
    };
    const std::vector<SDL_Color> seul = trame({calme});
    EXPECT_TRUE(seul == trame({diverge, calme, diverge})) << "un pendule divergé est dessiné";
    EXPECT_EQ(FOND_TEST, pixel(150, 79)); // ligne du dessus de la tige vers (0, 0)
    EXPECT_EQ(FOND_TEST, pixel(1, 1));    // masse en (0, 0)
    EXPECT_EQ(BLEU_TIGE, pixel(500, 199)) << "le pendule fini n'est plus dessiné";
}

TEST_F(DessinChaine, LePlusProcheTraceEnDernierSelonLeCoteDeVue)
{
    // Le premier pendule, vertical et au repos, croise le second, horizontal.
    const std::vector<tigeTest> tiges = {{400, 100, 400, 300, 0.0f}, {300, 200, 500, 200, 1.0f}};
    const SDL_Color coteHorizontale = {125, 125, 25, 255};
    struct cas {
        int coteSupport;
        SDL_Color croisement;
    };
    for (const cas &c : {cas{0, coteHorizontale}, cas{1, BLEU_TIGE}}) {
        SCOPED_TRACE(c.coteSupport);
        efface(FOND_TEST);
        graphe gr{};
        poseSupport(&gr);
        poseTiges(&gr, tiges);
        gr.vueCoteSupport = c.coteSupport;
        graphiqueChaine(&g, &gr);
        EXPECT_EQ(c.croisement, pixel(400, 200));
    }
}

TEST_F(DessinChaine, MasseEnImageDeHuitPixelsQuiMultiplieLeFond)
{
    efface(BLANC);
    g.mobile = texturePleine({100, 150, 200, 255}, 8);
    ASSERT_NE(nullptr, g.mobile);
    SDL_SetTextureBlendMode(g.mobile, SDL_BLENDMODE_MOD);
    graphe gr{};
    poseSupport(&gr);
    poseTiges(&gr, {{400, 100, 400, 300, 0.0f}});
    graphiqueChaine(&g, &gr);
    const SDL_Color masse = {100, 150, 200, 255};
    EXPECT_EQ(masse, pixel(396, 296));
    EXPECT_EQ(masse, pixel(403, 303));
    EXPECT_EQ(BLANC, pixel(404, 304));
    EXPECT_EQ(BLANC, pixel(395, 295));
    // Sur la tige, l'image multiplie le bleu : 55 × 150 / 255, 125 × 200 / 255.
    SDL_Color surTige = pixel(400, 298);
    EXPECT_EQ(0, surTige.r);
    EXPECT_NEAR(55 * 150 / 255, surTige.g, 1);
    EXPECT_NEAR(125 * 200 / 255, surTige.b, 1);
}

// --- Remplissage : les pixels de l'ancien tracé, une ligne par rangée ---

// L'ancien remplissage, gardé ici pour référence : les mêmes pentes et
// troncatures, chaque rangée en une ligne horizontale, bornée à la surface.
void remplissageDeReference(SDL_Renderer *rendu, int largeur, int hauteur, int x1, int y1, int x2,
                            int y2, int x3, int y3)
{
    int xa = x1, ya = y1, xb = x2, yb = y2, xc = x3, yc = y3;
    if (yb < ya) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    if (yc < ya) {
        std::swap(xa, xc);
        std::swap(ya, yc);
    }
    if (yc < yb) {
        std::swap(xb, xc);
        std::swap(yb, yc);
    }
    auto pente = [](int xa, int ya, int xb, int yb) {
        return yb == ya ? 0.0f : float((double(xb) - xa) / (double(yb) - ya));
    };
    auto origine = [](int xa, int ya, float s) { return float(xa - double(s) * ya); };
    auto borne = [](long long v, long long bas, long long haut) {
        return int(v < bas ? bas : (v > haut ? haut : v));
    };
    auto rangees = [&](int y0, int y1, float sa, float ia, float sb, float ib) {
        for (long long y = std::max<long long>(y0, -1); y <= std::min<long long>(y1, hauteur + 1);
             y++) {
            const int a = numeriqueTronque(double(sa) * double(y) + ia);
            const int b = numeriqueTronque(double(sb) * double(y) + ib);
            SDL_RenderDrawLine(rendu, borne(a, -1, largeur + 1), int(y), borne(b, -1, largeur + 1),
                               int(y));
        }
    };
    SDL_SetRenderDrawColor(rendu, FACE.r, FACE.g, FACE.b, FACE.a);
    const float s1 = pente(xa, ya, xb, yb), i1 = origine(xa, ya, s1);
    const float s2 = pente(xa, ya, xc, yc), i2 = origine(xa, ya, s2);
    rangees(ya, yb, s1, i1, s2, i2);
    const float s3 = yc == yb ? s1 : pente(xb, yb, xc, yc);
    rangees(yb, yc, s3, origine(xb, yb, s3), s2, i2);
}

class RemplissageIdentique : public SurfaceDessin
{
  protected:
    SDL_Surface *reference = nullptr;
    SDL_Renderer *renduReference = nullptr;

    void SetUp() override
    {
        SurfaceDessin::SetUp();
        reference =
            SDL_CreateRGBSurfaceWithFormat(0, LARGEUR, HAUTEUR, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(nullptr, reference);
        renduReference = SDL_CreateSoftwareRenderer(reference);
        ASSERT_NE(nullptr, renduReference);
    }
    void TearDown() override
    {
        SDL_DestroyRenderer(renduReference);
        SDL_FreeSurface(reference);
        SurfaceDessin::TearDown();
    }
    // Les deux surfaces remises au même fond, avec ou sans découpage.
    void prepare(const SDL_Rect *decoupe)
    {
        efface(FOND_TEST);
        SDL_SetRenderDrawColor(renduReference, FOND_TEST.r, FOND_TEST.g, FOND_TEST.b, 255);
        SDL_RenderClear(renduReference);
        SDL_RenderSetClipRect(g.rendu, decoupe);
        SDL_RenderSetClipRect(renduReference, decoupe);
    }
    // La première rangée différente, ou -1.
    int premiereDifference()
    {
        SDL_RenderFlush(g.rendu);
        SDL_RenderFlush(renduReference);
        for (int y = 0; y < HAUTEUR; y++)
            if (std::memcmp(static_cast<Uint8 *>(surface->pixels) + y * surface->pitch,
                            static_cast<Uint8 *>(reference->pixels) + y * reference->pitch,
                            LARGEUR * 4) != 0)
                return y;
        return -1;
    }
};

TEST_F(RemplissageIdentique, MemesPixelsQueLaLigneParRangee)
{
    struct triangle {
        int x1, y1, x2, y2, x3, y3;
    };
    std::vector<triangle> triangles = {
        {100, 100, 300, 120, 150, 300},  // quelconque
        {100, 100, 300, 100, 200, 300},  // plat en haut
        {200, 100, 100, 300, 300, 300},  // plat en bas
        {300, 300, 200, 100, 100, 300},  // sommets dans le désordre
        {50, 200, 50, 200, 50, 200},     // un point
        {10, 50, 500, 50, 800, 50},      // une rangée
        {-200, -50, 1200, 30, 400, 900}, // déborde de tous côtés
        {0, INT_MIN, 10, 0, 0, INT_MAX}, // démesuré
        {-5, 3, 3, -7, 600, 700},        // pentes négatives, troncature vers zéro
    };
    // Et des triangles tirés au hasard, toujours les mêmes.
    std::mt19937 tirage(11);
    std::uniform_int_distribution<int> x(-300, LARGEUR + 300), y(-300, HAUTEUR + 300);
    for (int i = 0; i < 300; i++)
        triangles.push_back({x(tirage), y(tirage), x(tirage), y(tirage), x(tirage), y(tirage)});
    const SDL_Rect zone = {37, 21, 500, 333};
    for (const SDL_Rect *decoupe : {static_cast<const SDL_Rect *>(nullptr), &zone}) {
        SCOPED_TRACE(decoupe ? "découpé" : "sans découpage");
        for (const triangle &t : triangles) {
            prepare(decoupe);
            graphiqueRemplitTriangle(&g, {t.x1, t.y1}, {t.x2, t.y2}, {t.x3, t.y3});
            remplissageDeReference(renduReference, LARGEUR, HAUTEUR, t.x1, t.y1, t.x2, t.y2, t.x3,
                                   t.y3);
            ASSERT_EQ(-1, premiereDifference())
                << "triangle (" << t.x1 << ", " << t.y1 << "), (" << t.x2 << ", " << t.y2 << "), ("
                << t.x3 << ", " << t.y3 << ")";
        }
    }
}

// La scène s'arrête au panneau de droite et au cadre des courbes, pour la
// fenêtre de départ : x jusqu'à limiteDroite (723) compris, y au-dessus du
// sommet des boîtes (517 - 119 = 398).
TEST_F(DessinChaine, LaSceneResteDansSaZone)
{
    commandes panneau{};
    commandesInitialise(&panneau, LARGEUR, HAUTEUR);
    capteurs courbes{};
    capteursInitialise(&courbes);
    capteursChangeFenetre(&courbes, LARGEUR, HAUTEUR);
    ASSERT_EQ(723, panneau.limiteDroite);
    ASSERT_EQ(398, courbes.capteur[0].origineY - courbes.capteur[0].hauteur);

    EXPECT_EQ(0, graphiqueDebutScene(&g, &panneau, &courbes));
    // Une face qui couvre toute la fenêtre, et une ligne qui la traverse.
    graphiqueRemplitTriangle(&g, {-10, -10}, {2000, -10}, {-10, 2000});
    graphiqueRemplitTriangle(&g, {2000, -10}, {2000, 2000}, {-10, 2000});
    graphiqueChangeCouleur(&g, g.couleurTrait);
    SDL_RenderDrawLine(g.rendu, 0, 500, LARGEUR - 1, 500);
    EXPECT_EQ(FACE, pixel(0, 0));
    EXPECT_EQ(FACE, pixel(723, 397));
    EXPECT_EQ(FOND_TEST, pixel(724, 100)) << "sur le panneau de droite";
    EXPECT_EQ(FOND_TEST, pixel(100, 398)) << "sur le cadre des courbes";
    EXPECT_EQ(FOND_TEST, pixel(300, 500)) << "à travers les courbes";
    EXPECT_EQ(FOND_TEST, pixel(LARGEUR - 1, HAUTEUR - 1));

    // Après la scène, toute la fenêtre se dessine de nouveau.
    EXPECT_EQ(0, graphiqueFinScene(&g));
    SDL_RenderDrawLine(g.rendu, 0, 500, LARGEUR - 1, 500);
    EXPECT_EQ(TRAIT, pixel(300, 500));
    EXPECT_EQ(TRAIT, pixel(800, 500));
}

} // namespace
