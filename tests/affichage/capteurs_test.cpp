// tests/affichage/capteurs_test.cpp — disposition des courbes d'énergie et
// hauteur de leurs points tirée des historiques.
#include "affichage/capteurs.h"
#include "affichage/fenetre.h"
#include "commun.h"
#include "modele/observables.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{

// Order matters here: capteursInitialise puts each box at origin 0 with size 1 and its points at
// 0, so the layout has to come after it. The ordinates are then still 0, which the filling tests
// rely on to recognise a series that was never written.
std::unique_ptr<capteurs> traces(int largeur, int hauteur)
{
    auto c = std::make_unique<capteurs>();
    capteursInitialise(c.get());
    capteursChangeFenetre(c.get(), largeur, hauteur);
    return c;
}

// Historique : la somme vaut `somme` aux échantillons donnés, 0 ailleurs ;
// chaque composante en est une fraction fixe.
struct Echantillon {
    int j;
    float somme;
};

// The j of an Echantillon is a raw position in the circular buffer, not an age: the newest sample
// sits at indice and the oldest just after it, modulo 128. The fractions add up to the sum on both
// sides, 0.25 + 0.75 for left and right, 0.5 + 0.3 + 0.2 for the three energies.
std::unique_ptr<observables> historiques(int indice, std::initializer_list<Echantillon> valeurs)
{
    auto o = std::make_unique<observables>();
    // Samples that no Echantillon names must read 0, since the tests expect them on the baseline.
    std::memset(o.get(), 0, sizeof *o);
    o->indice = indice;
    float maximum = 0;
    for (const Echantillon &e : valeurs) {
        o->energie.somme[e.j] = e.somme;
        o->energie.gauche[e.j] = 0.25f * e.somme;
        o->energie.droite[e.j] = 0.75f * e.somme;
        o->cinetique.somme[e.j] = 0.5f * e.somme;
        o->couplage.somme[e.j] = 0.3f * e.somme;
        o->gravitation.somme[e.j] = 0.2f * e.somme;
        maximum = std::fmax(maximum, e.somme);
    }
    // This starts from 0 and covers just the values given; tests that need a maximum out of step
    // with the samples overwrite it afterwards.
    o->energie.maximumSomme = maximum;
    return o;
}

TEST(CapteursInitialise, ToutANeuf)
{
    auto c = std::make_unique<capteurs>();
    // Filling with a non-zero pattern makes a field that the initialisation forgets show up, where
    // fresh zeroed memory would hide it.
    std::memset(c.get(), 0x5A, sizeof *c);
    capteursInitialise(c.get());
    for (const capteur &k : c->capteur) {
        for (const auto &serie : k.courbe)
            for (const pointEcran &p : serie) {
                ASSERT_EQ(0, p.x);
                ASSERT_EQ(0, p.y);
            }
        EXPECT_EQ(0, k.origineX);
        EXPECT_EQ(0, k.origineY);
        // The size starts at 1, unlike the origin, which starts at 0.
        EXPECT_EQ(1, k.largeur);
        EXPECT_EQ(1, k.hauteur);
    }
}

TEST(CapteursDisposition, DeuxTaillesDeFenetre)
{
    struct {
        int W, H;
        // The second window is twice the first, yet 395 becomes 791 and 517 becomes 1035, not 790
        // and 1034: positions are truncated from the window size itself, not scaled up from an
        // already truncated position.
        int gauche, droite, origineY, largeur, hauteur;
    } const cas[] = {{868, 626, 77, 395, 517, 278, 119}, {1736, 1252, 154, 791, 1035, 557, 238}};
    for (const auto &k : cas) {
        SCOPED_TRACE(testing::Message() << k.W << " x " << k.H);
        auto c = traces(k.W, k.H);
        for (int s = 0; s < CAPTEURS; s++) {
            const capteur &t = c->capteur[s];
            // Boxes 0 to 2 lie on top of one another on the left, the remaining ones on the right;
            // the two groups differ by their abscissa alone.
            EXPECT_EQ(s < 3 ? k.gauche : k.droite, t.origineX) << s;
            EXPECT_EQ(k.origineY, t.origineY) << s;
            EXPECT_EQ(k.largeur, t.largeur) << s;
            EXPECT_EQ(k.hauteur, t.hauteur) << s;
            for (const auto &serie : t.courbe) {
                EXPECT_EQ(t.origineX, serie[0].x);
                // Sample i lies at i/128 of the width, so the last one stops a step short of the
                // right edge. For 868 pixels: 278 × 127 / 128 = 275.8, truncated to 275.
                EXPECT_EQ(t.origineX + k.largeur * 127 / 128, serie[HISTORIQUE - 1].x);
                // Equal neighbours are accepted, so truncation may put two samples on one pixel,
                // but the curve must never step backwards.
                for (int i = 1; i < HISTORIQUE; i++)
                    ASSERT_LE(serie[i - 1].x, serie[i].x) << i;
            }
        }
    }
    // Les bornes de la fenêtre de départ.
    auto c = traces(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    // Left box: 77 + 275 = 352; right box: 395 + 275 = 670.
    EXPECT_EQ(352, c->capteur[0].courbe[2][HISTORIQUE - 1].x);
    EXPECT_EQ(670, c->capteur[3].courbe[0][HISTORIQUE - 1].x);
}

TEST(CapteursDisposition, TaillesInutilisablesEtOrdonneesIntactes)
{
    auto c = traces(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    c->capteur[3].courbe[1][40].y = 321; // la disposition ne touche pas aux y
    capteursChangeFenetre(c.get(), 1000, 700);
    EXPECT_EQ(321, c->capteur[3].courbe[1][40].y);
    // One null dimension is enough for the size to be refused, and a refusal must leave the whole
    // structure as the 1000 x 700 layout left it, not half updated.
    for (auto taille : {std::make_pair(0, FENETRE_HAUTEUR), std::make_pair(FENETRE_LARGEUR, 0),
                        std::make_pair(-FENETRE_LARGEUR, -FENETRE_HAUTEUR)}) {
        const auto avant = std::make_unique<capteurs>(*c);
        capteursChangeFenetre(c.get(), taille.first, taille.second);
        EXPECT_EQ(0, std::memcmp(avant.get(), c.get(), sizeof *c))
            << taille.first << " x " << taille.second;
    }
}

TEST(CapteursRemplissage, DuPlusAncienAuPlusRecent)
{
    auto c = traces(FENETRE_LARGEUR, FENETRE_HAUTEUR); // origineY 517, hauteur 119
    // Le plus récent (indice 10) est le maximum, le plus ancien (11) sa moitié.
    auto o = historiques(10, {{11, 50.0f}, {10, 100.0f}, {30, 25.0f}});
    capteursActualise(o.get(), c.get());

    // Point i reads buffer position (11 + i) modulo 128, so position 10 ends up at 127. The height
    // is truncated before it is taken from the baseline: 59.5 gives 59 and an ordinate of 458,
    // where truncating 457.5 would give 457.
    const auto &total = c->capteur[3].courbe[2];
    EXPECT_EQ(517 - 59, total[0].y);    // 50 × 1.19 = 59.5
    EXPECT_EQ(517 - 119, total[127].y); // le maximum à pleine hauteur
    EXPECT_EQ(517 - 29, total[19].y);   // j = 30 est le 20e échantillon
    EXPECT_EQ(517, total[64].y);
    EXPECT_EQ(517 - 29, c->capteur[3].courbe[0][127].y); // à gauche : 25
    EXPECT_EQ(517 - 89, c->capteur[3].courbe[1][127].y); // à droite : 75

    // Boîte de gauche : cinétique, couplage, gravitation, même échelle.
    EXPECT_EQ(517 - 59, c->capteur[1].courbe[2][127].y); // 50
    // The box order differs from the order of the histories: 1 is kinetic, 2 coupling, 0
    // gravitation. Here 30 × 1.19 = 35.7, truncated to 35.
    EXPECT_EQ(517 - 35, c->capteur[2].courbe[2][127].y); // 30
    EXPECT_EQ(517 - 23, c->capteur[0].courbe[2][127].y); // 20
    EXPECT_EQ(517 - 29, c->capteur[1].courbe[2][0].y);   // 25
    // Ordinates grow downwards, so a component that stays below the total has the larger y.
    // Comparing across boxes works because left and right share the same baseline and height here.
    for (int s = 0; s < 3; s++)
        for (int i = 0; i < HISTORIQUE; i++)
            ASSERT_LE(total[i].y, c->capteur[s].courbe[2][i].y) << s << " " << i;

    // Les séries non dessinées et les abscisses ne bougent pas.
    EXPECT_EQ(0, c->capteur[0].courbe[0][127].y);
    // A 0 left by the initialisation proves that the series was not touched: an empty but filled
    // series would read 517.
    EXPECT_EQ(0, c->capteur[2].courbe[1][127].y);
    EXPECT_EQ(0, c->capteur[4].courbe[2][127].y);
    EXPECT_EQ(0, c->capteur[5].courbe[0][127].y);
    EXPECT_EQ(670, total[127].x);
}

TEST(CapteursRemplissage, IndiceAuxBoutsDuTampon)
{
    // The three cases surround the wrap: after 127 the oldest sample is at 0, after 0 it is at 1,
    // and after 126 it is at 127, the last position before the wrap.
    struct {
        int indice, plusAncien;
    } const cas[] = {{127, 0}, {0, 1}, {126, 127}};
    for (const auto &k : cas) {
        SCOPED_TRACE(k.indice);
        auto c = traces(FENETRE_LARGEUR, FENETRE_HAUTEUR);
        auto o = historiques(k.indice, {{k.indice, 100.0f}, {k.plusAncien, 100.0f}});
        capteursActualise(o.get(), c.get());
        const auto &total = c->capteur[3].courbe[2];
        // Both ends hold the maximum, hence 517 - 119 = 398. An unrolling shifted by one sample
        // would move one of these peaks into the interior, which must stay on the baseline.
        EXPECT_EQ(398, total[0].y);
        EXPECT_EQ(398, total[127].y);
        for (int i = 1; i < 127; i++)
            ASSERT_EQ(517, total[i].y) << i;
    }
}

TEST(CapteursRemplissage, ChaqueBoiteASonEchelle)
{
    auto c = traces(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    // These fields are changed by hand, without a new layout, to show that the filling reads the
    // origin and height of the box being drawn. The maximum 8 then rises by 50 in this box, from
    // 300 to 250, while the left boxes keep 517 and 119.
    c->capteur[3].origineY = 300;
    c->capteur[3].hauteur = 50;
    auto o = historiques(3, {{3, 8.0f}});
    capteursActualise(o.get(), c.get());
    EXPECT_EQ(250, c->capteur[3].courbe[2][127].y);
    EXPECT_EQ(517 - 59, c->capteur[1].courbe[2][127].y); // 4 / 8 × 119
}

TEST(CapteursRemplissage, PlatSansMaximumEtValeursCorrompues)
{
    auto c = traces(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    // Maximum nul (historiques vidés) : plat même si des valeurs traînent.
    auto o = historiques(5, {{5, 10.0f}, {40, 3.0f}});
    // The maximum is the divisor of the scale, so 0 needs its own path: the curves go flat instead
    // of dividing by it.
    o->energie.maximumSomme = 0.0f;
    capteursActualise(o.get(), c.get());
    for (int s : {0, 1, 2, 3})
        for (int i = 0; i < HISTORIQUE; i++)
            ASSERT_EQ(517, c->capteur[s].courbe[2][i].y) << s << " " << i;

    // NaN et infinis, maximum minuscule : des ordonnées définies.
    o = historiques(5, {{5, 1.0f}});
    // With indice 5, position 6 is the oldest sample and becomes point 0, position 7 becomes point
    // 1, and position 5 becomes point 127.
    o->energie.somme[6] = std::nanf("");
    o->energie.somme[7] = INFINITY;
    o->energie.maximumSomme = 1e-30f;
    capteursActualise(o.get(), c.get());
    const auto &total = c->capteur[3].courbe[2];
    EXPECT_EQ(517, total[0].y); // NaN : sur la ligne de base
    // La troncature sature au lieu de déborder, puis la ligne de base s'ajoute.
    EXPECT_EQ(INT_MIN + 517, total[1].y);
    // An ordinary value of 1 also saturates, since 119 / 1e-30 is far beyond an int. The offset is
    // already negative when truncated, so it stops at INT_MIN, and adding 517 cannot overflow.
    EXPECT_EQ(INT_MIN + 517, total[127].y);
    EXPECT_EQ(517, total[2].y);
}

} // namespace
