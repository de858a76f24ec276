// tests/affichage/projection_test.cpp — point de vue, taille du modèle,
// fenêtre et projection de la chaîne et du support dans le graphe.
#include "affichage/fenetre.h"
#include "affichage/projection.h"
#include "commun.h"
#include "modele/chaine.h"
#include "modele/constantes.h"
#include "modele/systeme.h"

#include <algorithm> // std::min()
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{

// Un système à la main : chaîne de `nombre` pendules aux angles donnés.
struct ChaineDeTest {
    // The record starts zeroed, so a field the constructor does not set reads as zero. Tests that
    // need a different angle in one of the buffers change it after construction.
    systeme s{};
    explicit ChaineDeTest(const std::vector<double> &angles)
    {
        s.nombre = static_cast<int>(angles.size());
        // ADD_FAILURE marks the test as failed but lets the constructor go on; the fatal ASSERT
        // macros return from the current function and cannot be used in a constructor.
        if (chaineCreation(&s.chaine, s.nombre) != 0)
            ADD_FAILURE() << "chaîne de " << s.nombre << " pendules impossible";
        // The loop is bounded by the chain's own count, not by the requested one. The three
        // buffers get the same angle, so the result does not depend on which of them a projection
        // reads.
        for (int i = 0; i < s.chaine.nombre; i++)
            s.chaine.ancien[i] = s.chaine.actuel[i] = s.chaine.nouveau[i] = angles[i];
    }
    ~ChaineDeTest()
    {
        // When a test has already released the chain itself, as
        // SansChaineAucunPointEtLeSupportQuandMeme does, this call comes second for the same
        // chain, so chaineSuppression must accept a chain already given back.
        chaineSuppression(&s.chaine);
    }
};

// Un graphe plein de restes d'avant : la projection doit écrire tout ce
// qu'elle dit projeter.
struct GrapheDeTest {
    std::unique_ptr<graphe> place = std::make_unique<graphe>();
    // Members are initialised in declaration order, so this reference must stay below the pointer
    // it dereferences.
    graphe &g = *place;
    GrapheDeTest()
    {
        // make_unique zeroes the graph, and zero is a plausible result, so the bytes are
        // overwritten with a pattern. An int left unwritten then reads as a large negative number.
        // Applied to a reference, sizeof gives the size of the graph itself, not of a pointer.
        std::memset(place.get(), 0xA5, sizeof g);
    }
};

projection projectionInitiale()
{
    projection p;
    std::memset(&p, 0xA5, sizeof p); // l'initialisation doit tout écrire
    projectionInitialise(&p);
    return p;
}

// Les points projetés, du premier pendule au dernier.
std::vector<const pointGraphe *> points(const graphe &g)
{
    // The pointers lead into the graph itself: they are valid only while it lives, and they show
    // the new values after another projection. A test that compares before and after must copy the
    // points.
    std::vector<const pointGraphe *> v;
    for (int i = 0; i < g.nombre; i++)
        v.push_back(&g.points[i]);
    return v;
}

TEST(ProjectionInitiale, ValeursDeDepart)
{
    const projection p = projectionInitiale();
    EXPECT_EQ(476, p.hauteur);
    EXPECT_EQ(1900, p.largeur);
    // La taille convenue de la fenêtre, en toutes lettres.
    EXPECT_EQ(868, FENETRE_LARGEUR);
    EXPECT_EQ(626, FENETRE_HAUTEUR);
    EXPECT_EQ(FENETRE_LARGEUR, p.fenetreX);
    EXPECT_EQ(FENETRE_HAUTEUR, p.fenetreY);
    EXPECT_EQ(0, p.rotation);
    EXPECT_EQ(3.99f, p.ratioLH);
    EXPECT_EQ(1.3865814f, p.ratioXY);
    EXPECT_EQ(1878.0f, p.pointDeVue.r);
    // The angles are compared exactly, so the expected value is computed in double and narrowed
    // once. The view starts at psi = 1.3007963 and phi = 1.7807963, the rounded figures reused by
    // the tests below.
    EXPECT_EQ(static_cast<float>(1.570796326795 - 0.27), p.pointDeVue.psi);
    EXPECT_EQ(static_cast<float>(1.570796326795 + 0.21), p.pointDeVue.phi);
    EXPECT_TRUE(procheDe(1878.0 * std::cos(1.3007963) * std::sin(1.7807963), p.pointDeVue.x, 1e-3));
    EXPECT_TRUE(procheDe(1878.0 * std::cos(1.7807963), p.pointDeVue.z, 1e-3));
    EXPECT_EQ(0.0f, p.vecteurPsi.r); // vecteurs cartésiens seulement
    EXPECT_EQ(0.0f, p.vecteurPhi.psi);
    // Un tour d'aiguille par plage : 1 / ln(max / min), en float, avec les
    // bornes convenues en toutes lettres.
    EXPECT_EQ(static_cast<float>(1 / std::log(99.9 / 0.099)), p.echelleCouplage);
    // Multiplying ln(value / min) by such a scale gives 0 at the minimum and 1 at the maximum. For
    // the amplitude, 7.7 / 0.077 = 100 and 1 / ln(100) is about 0.2171.
    EXPECT_EQ(static_cast<float>(1 / std::log(333.3 / 0.033)), p.echelleDissipation);
    EXPECT_EQ(static_cast<float>(1 / std::log(77.7 / 0.077)), p.echelleJosephson);
    EXPECT_EQ(static_cast<float>(1 / std::log(7.7 / 0.077)), p.echelleAmplitude);
    EXPECT_EQ(static_cast<float>(1 / std::log(77.7 / 0.077)), p.echelleFrequence);
}

TEST(ProjectionInitiale, AxeEtMassesALaPlaceAttendue)
{
    projection p = projectionInitiale();
    ChaineDeTest pendules(std::vector<double>(150, 0.0)); // au repos, pendus
    GrapheDeTest projetes;
    projectionCalcule(&pendules.s, &p, &projetes.g);

    const vecteur origine{};
    int x, y;
    projectionPoint(&p, &origine, &x, &y);
    EXPECT_TRUE(procheDe(346, x, TOL_PIXEL));
    EXPECT_TRUE(procheDe(164, y, TOL_PIXEL));
    // L'axe : bout libre (+x) à gauche, bout fixé au bloc (-x) à droite.
    EXPECT_TRUE(procheDe(94, projetes.g.supportX[13], TOL_PIXEL));
    // These places follow from the horizontal screen vector, whose x component is -0.265187 at the
    // start. Half the length, 950, gives about 252 pixels, hence 346 - 252 = 94 and 346 + 252 =
    // 598. The minus sign is why negative x appears on the right.
    EXPECT_TRUE(procheDe(598, projetes.g.supportX[12], TOL_PIXEL));
    // Le premier pendule est à droite, les masses pendent 128 pixels sous l'axe.
    const auto v = points(projetes.g);
    ASSERT_EQ(150u, v.size());
    EXPECT_GT(v.front()->axeX, v.back()->axeX);
    for (const pointGraphe *q : v) {
        // A hanging mass is 476 below its axis along z, and the vertical screen vector has a z
        // component of 0.269111, so the drop is 476 x 0.269111, about 128 pixels. The horizontal
        // vector has no z component, so the mass stays under its axis point.
        EXPECT_TRUE(procheDe(128, q->masseY - q->axeY, TOL_PIXEL));
        EXPECT_TRUE(procheDe(q->axeX, q->masseX, TOL_PIXEL));
    }
    EXPECT_EQ(0, projetes.g.vueCoteNegatif);
    EXPECT_EQ(0, projetes.g.vueCoteSupport);
    EXPECT_EQ(0, projetes.g.vueDessous);
}

TEST(ProjectionChaine, PlacementDesPendulesLeLongDeLAxe)
{
    // Pendulum i sits at x = (i - n/2) / n x 1900, with an integer n/2. For 5 pendulums the first
    // is at -2/5 x 1900 = -760; an even count starts exactly at -950.
    struct {
        int nombre;
        int milieu;     // pendule placé en x = 0
        float premierX; // x du premier pendule
    } const cas[] = {{5, 2, -760.0f},
                     {4, 2, -950.0f},
                     {2, 1, -950.0f},
                     {150, 75, -950.0f},
                     {601, 300, static_cast<float>(-300.0 / 601.0 * 1900.0)}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nombre);
        projection p = projectionInitiale();
        ChaineDeTest pendules(std::vector<double>(c.nombre, 0.0));
        GrapheDeTest projetes;
        projectionCalculeChaine(&pendules.s, &p, &projetes.g);
        const auto v = points(projetes.g);
        ASSERT_EQ(static_cast<size_t>(c.nombre), v.size());
        EXPECT_EQ(c.premierX, v.front()->pointAxe.x);
        EXPECT_EQ(0.0f, v[c.milieu]->pointAxe.x);
        // The inner division by 2 must stay an integer one to match the middle pendulum. With 4
        // pendulums the last is at (3 - 2) / 4 x 1900 = 475, so an even chain is not symmetric
        // about zero.
        const float dernier = static_cast<float>((c.nombre - 1 - c.nombre / 2) /
                                                 static_cast<double>(c.nombre) * 1900.0);
        EXPECT_EQ(dernier, v.back()->pointAxe.x);
        for (size_t i = 1; i < v.size(); i++)
            EXPECT_LT(v[i - 1]->pointAxe.x, v[i]->pointAxe.x);
    }
}

TEST(ProjectionChaine, MasseSelonLAngle)
{
    projection p = projectionInitiale();
    const std::vector<double> angles = {0.0, 1.5707963267948966, 3.141592653589793, -0.5};
    ChaineDeTest pendules(angles);
    for (int i = 0; i < pendules.s.chaine.nombre; i++) // l'angle lu est `nouveau`
        pendules.s.chaine.ancien[i] = pendules.s.chaine.actuel[i] = 99.0;
    GrapheDeTest projetes;
    projectionCalculeChaine(&pendules.s, &p, &projetes.g);
    const auto v = points(projetes.g);
    ASSERT_EQ(angles.size(), v.size());
    for (size_t i = 0; i < angles.size(); i++) {
        SCOPED_TRACE(angles[i]);
        const pointGraphe &q = *v[i];
        EXPECT_EQ(static_cast<float>(std::sin(angles[i])), q.sinus);
        EXPECT_EQ(static_cast<float>(std::cos(angles[i])), q.cosinus);
        EXPECT_EQ(q.pointAxe.x, q.pointMasse.x);
        EXPECT_EQ(0.0f, q.pointAxe.y);
        EXPECT_EQ(0.0f, q.pointAxe.z);
        // The angle is measured from the hanging position: 0 puts the mass at z = +476, and a
        // quarter turn puts it at y = +476. The tolerance absorbs the float product, while the
        // sine and cosine above must match exactly.
        EXPECT_TRUE(procheDe(476 * std::sin(angles[i]), q.pointMasse.y, 1e-4));
        EXPECT_TRUE(procheDe(476 * std::cos(angles[i]), q.pointMasse.z, 1e-4));
    }
}

// The sine and cosine of an infinity are NaN, as for a NaN angle, whereas 1e300 still has a sine
// between -1 and 1. The axis is allowed 20 pixels because it is slightly tilted on screen:
// 0.015299 x 760 is about 12 pixels from the middle to the first or last of 5 pendulums.
TEST(ProjectionChaine, AnglesNonFinisDonnentDesPointsDefinis)
{
    projection p = projectionInitiale();
    const double inf = std::numeric_limits<double>::infinity();
    ChaineDeTest pendules({std::nan(""), inf, -inf, 1e300, 0.0});
    GrapheDeTest projetes;
    projectionCalcule(&pendules.s, &p, &projetes.g);
    const auto v = points(projetes.g);
    ASSERT_EQ(5u, v.size());
    for (int i = 0; i < 3; i++) { // NaN et infinis : pas de position, le point retombe à 0
        EXPECT_EQ(0, v[i]->masseX) << i;
        EXPECT_EQ(0, v[i]->masseY) << i;
    }
    // L'axe ne dépend pas de l'angle.
    for (const pointGraphe *q : v)
        EXPECT_TRUE(procheDe(164, q->axeY, 20));
    // Un angle fini, même énorme, reste sur le cercle du pendule.
    EXPECT_LE(std::abs(v[3]->masseY - v[3]->axeY), 140);
}

// Sans chaîne (rendue, ou jamais créée), aucun point n'est projeté, même
// s'il en restait d'une projection passée : le dessin n'en montrera aucun.
// Le support l'est quand même.
TEST(ProjectionChaine, SansChaineAucunPointEtLeSupportQuandMeme)
{
    projection p = projectionInitiale();
    systeme sansChaine{};
    // The system announces 3 pendulums while its chain is empty: the projection must go by the
    // chain and not by this count, or it would read angles that do not exist.
    sansChaine.nombre = 3;
    GrapheDeTest neuf;
    projectionCalcule(&sansChaine, &p, &neuf.g);
    EXPECT_EQ(0, neuf.g.nombre);
    EXPECT_TRUE(procheDe(94, neuf.g.supportX[13], TOL_PIXEL));
    EXPECT_TRUE(procheDe(598, neuf.g.supportX[12], TOL_PIXEL));

    ChaineDeTest pendules({0.0, 0.0, 0.0});
    GrapheDeTest projetes;
    projectionCalcule(&pendules.s, &p, &projetes.g);
    ASSERT_EQ(3, projetes.g.nombre);
    // The graph still holds 3 points from the previous projection, so the next one has to reset
    // the count explicitly and not just skip the chain.
    chaineSuppression(&pendules.s.chaine);
    projectionCalcule(&pendules.s, &p, &projetes.g);
    EXPECT_EQ(0, projetes.g.nombre);
}

// Un point par pendule, dans l'ordre de la chaîne, jusqu'à la place du
// graphe ; au-delà, les pendules ne sont pas projetés, rien n'est écrit
// après la dernière place, et ceux d'avant restent placés selon toute la
// chaîne.
TEST(ProjectionChaine, UnPointParPenduleJusquALaPlaceDuGraphe)
{
    for (int nombre : {2, 5, 150, POINTS_GRAPHE - 1, POINTS_GRAPHE, POINTS_GRAPHE + 1, 700}) {
        SCOPED_TRACE(nombre);
        projection p = projectionInitiale();
        std::vector<double> angles;
        // Distinct, increasing angles give each pendulum its own sine, so a swapped or shifted
        // point is detected.
        for (int i = 0; i < nombre; i++)
            angles.push_back(0.001 * i);
        ChaineDeTest pendules(angles);
        GrapheDeTest projetes;
        // This second graph carries the same fill pattern and is never projected into, which makes
        // it the byte-for-byte reference for places that must stay untouched.
        const GrapheDeTest restes;
        projectionCalculeChaine(&pendules.s, &p, &projetes.g);
        const int attendu = std::min(nombre, POINTS_GRAPHE);
        ASSERT_EQ(attendu, projetes.g.nombre);
        for (int i = 0; i < attendu; i++)
            ASSERT_EQ(static_cast<float>(std::sin(angles[i])), projetes.g.points[i].sinus) << i;
        for (int i = attendu; i < POINTS_GRAPHE; i++)
            ASSERT_EQ(0, std::memcmp(&restes.g.points[i], &projetes.g.points[i],
                                     sizeof projetes.g.points[i]))
                << "place " << i << " écrite";
        // Only the chain is projected here, so the support corners must also keep the fill
        // pattern.
        EXPECT_EQ(0, std::memcmp(restes.g.supportX, projetes.g.supportX, sizeof restes.g.supportX))
            << "écrit après la dernière place";
        // Le pendule du milieu de toute la chaîne est au milieu de l'axe.
        EXPECT_EQ(0.0f, projetes.g.points[nombre / 2].pointAxe.x);
    }
}

TEST(ProjectionVue, IndicateursDeCote)
{
    // The cases frame three thresholds: the negative side is seen when psi is below 0 (0 itself is
    // not), the support side when psi is beyond a quarter turn either way (1.6 or -1.6), and the
    // underside when phi is below a quarter turn (1.5 but not 1.7).
    struct {
        float psi, phi;
        int negatif, support, dessous;
    } const cas[] = {
        {1.3007963f, 1.7807963f, 0, 0, 0},
        {0.0f, 1.7f, 0, 0, 0},
        {-0.1f, 1.7f, 1, 0, 0},
        {1.6f, 1.7f, 0, 1, 0},
        {-1.6f, 1.7f, 1, 1, 0},
        {1.0f, 1.5f, 0, 0, 1},
        {3.1f, 0.0f, 0, 1, 1},
        {-3.1f, 3.1415927f, 1, 1, 0},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message() << "psi " << c.psi << " phi " << c.phi);
        projection p = projectionInitiale();
        projectionChangePointDeVue(&p, 1878.0f, c.psi, c.phi);
        graphe g{};
        // This call receives only the projection and the next one the graph as well, so what is
        // computed about the support must be in the projection before its points are written.
        projectionCalculeSupport(&p);
        projectionPointsSupport(&p, &g);
        EXPECT_EQ(c.negatif, g.vueCoteNegatif);
        EXPECT_EQ(c.support, g.vueCoteSupport);
        EXPECT_EQ(c.dessous, g.vueDessous);
    }
}

TEST(ProjectionVue, PsiFaitLeTourDansLesDeuxSens)
{
    struct {
        float depart, pas;
        float attendu;
    } const cas[] = {
        {3.1f, 0.1f, static_cast<float>(static_cast<double>(3.1f) + 0.1f - DEUXPI)},
        {-3.1f, -0.1f, static_cast<float>(static_cast<double>(-3.1f) - 0.1f + DEUXPI)},
        {3.0f, 0.1f, 3.1f}, // sans dépasser pi, rien ne change
        {1.0f, -0.5f, 0.5f},
        // La somme est un float : juste sous pi en double, elle s'arrondit
        // à 3.1415927, au-delà de pi, et fait donc le tour.
        {3.1415925f, 1.4e-7f, static_cast<float>(static_cast<double>(3.1415927f) - DEUXPI)},
        {-3.1415925f, -1.4e-7f, static_cast<float>(static_cast<double>(-3.1415927f) + DEUXPI)},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message() << c.depart << " + " << c.pas);
        projection p = projectionInitiale();
        projectionChangePointDeVue(&p, 1878.0f, c.depart, 1.7807963f);
        projectionChangePsi(&p, c.pas);
        EXPECT_EQ(c.attendu, p.pointDeVue.psi);
        EXPECT_GE(p.pointDeVue.psi, -PI);
        EXPECT_LE(p.pointDeVue.psi, PI);
        // Le point de vue et les vecteurs de l'écran suivent.
        EXPECT_TRUE(
            procheDe(1878.0 * std::sin(static_cast<double>(p.pointDeVue.psi)) * std::sin(1.7807963),
                     p.pointDeVue.y, 1e-3));
        // The horizontal screen vector must stay perpendicular to the line of sight. Dividing by
        // the distance 1878 keeps the tolerance independent of how far the point of view is.
        EXPECT_TRUE(procheDe(0.0, vecteurScalaire(&p.vecteurPsi, &p.pointDeVue) / 1878.0, 1e-6));
    }
    // Juste sous pi avec un pas positif : on passe juste au-dessus de -pi.
    projection p = projectionInitiale();
    // 3.14 + 0.01 = 3.15, and 3.15 - 6.28319 is about -3.1332, which lies between -pi and -3.12.
    projectionChangePointDeVue(&p, 1878.0f, 3.14f, 1.7807963f);
    projectionChangePsi(&p, 0.01f);
    EXPECT_LT(p.pointDeVue.psi, -3.12f);
    EXPECT_GT(p.pointDeVue.psi, -PI);
}

TEST(ProjectionVue, PhiBorneAuxDeuxBouts)
{
    // Unlike psi, phi stops at 0 and at pi instead of wrapping: 3.0 + 0.5 gives pi and 0.2 - 0.5
    // gives 0. Psi must survive even there, where it no longer affects the position, so that the
    // view can come back the same way.
    struct {
        float depart, pas;
        float attendu;
    } const cas[] = {{3.0f, 0.5f, 3.1415927f},
                     {0.2f, -0.5f, 0.0f},
                     {1.0f, 0.25f, 1.25f},
                     {3.1415927f, 1.0f, 3.1415927f},
                     {0.0f, -1.0f, 0.0f}};
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message() << c.depart << " + " << c.pas);
        projection p = projectionInitiale();
        projectionChangePointDeVue(&p, 1878.0f, 1.3007963f, c.depart);
        projectionChangePhi(&p, c.pas);
        EXPECT_EQ(c.attendu, p.pointDeVue.phi);
        EXPECT_EQ(static_cast<float>(1878.0 * std::cos(static_cast<double>(c.attendu))),
                  p.pointDeVue.z);
        EXPECT_EQ(1.3007963f, p.pointDeVue.psi);
    }
}

TEST(ProjectionVue, LaDistanceSeuleNeBougeRien)
{
    // The projection is parallel, without perspective: the distance moves the point of view but
    // not the pixels. A distance of 10, well inside a model 1900 long, must therefore give the
    // same image as 40000.
    projection p = projectionInitiale();
    ChaineDeTest pendules({0.0, 0.7, 2.0, -1.0, 3.0, 0.3});
    GrapheDeTest projetes;
    projectionCalcule(&pendules.s, &p, &projetes.g);
    graphe avant = projetes.g;
    std::vector<pointGraphe> pointsAvant;
    for (const pointGraphe *q : points(projetes.g))
        pointsAvant.push_back(*q);

    for (float r : {10.0f, 500.0f, 5000.0f, 40000.0f}) {
        SCOPED_TRACE(r);
        projectionChangePointDeVue(&p, r, p.pointDeVue.psi, p.pointDeVue.phi);
        projectionCalcule(&pendules.s, &p, &projetes.g);
        for (int i = 0; i < COINS_SUPPORT; i++) {
            EXPECT_TRUE(procheDe(avant.supportX[i], projetes.g.supportX[i], TOL_PIXEL)) << i;
            EXPECT_TRUE(procheDe(avant.supportY[i], projetes.g.supportY[i], TOL_PIXEL)) << i;
        }
        const auto v = points(projetes.g);
        ASSERT_EQ(pointsAvant.size(), v.size());
        for (size_t i = 0; i < v.size(); i++) {
            EXPECT_TRUE(procheDe(pointsAvant[i].masseX, v[i]->masseX, TOL_PIXEL)) << i;
            EXPECT_TRUE(procheDe(pointsAvant[i].masseY, v[i]->masseY, TOL_PIXEL)) << i;
            EXPECT_TRUE(procheDe(pointsAvant[i].axeX, v[i]->axeX, TOL_PIXEL)) << i;
        }
    }
}

TEST(ProjectionTaille, BornesEtMessages)
{
    // The new width is the product truncated to an int, and the height is that width divided by
    // 3.99, truncated too: 1843 / 3.99 = 461.9 gives 461. Both bounds, 900 and 3000, are accepted.
    // Beyond them the step is refused: 2950 x 1.03 = 3038.5 leaves the width at 2950.
    struct {
        int largeur;
        float facteur;
        int largeurApres, hauteurApres;
        const char *message;
    } const cas[] = {
        // 1.03 en float est un peu sous 1.03 : 1956 et non 1957.
        {1900, 1.03f, 1956, 490, "(*projection).hauteur = 490\n(*projection).largeur = 1956\n"},
        // 0.97 en float est un peu au-dessus : 1843.
        {1900, 0.97f, 1843, 461, "(*projection).hauteur = 461\n(*projection).largeur = 1843\n"},
        {3000, 1.0f, 3000, 751, "(*projection).hauteur = 751\n(*projection).largeur = 3000\n"},
        {900, 1.0f, 900, 225, "(*projection).hauteur = 225\n(*projection).largeur = 900\n"},
        {2950, 1.03f, 2950, 476, "Maximum de la taille ateinte\n"},
        {920, 0.97f, 920, 476, "Minimum de la taille ateinte\n"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message() << c.largeur << " x " << c.facteur);
        projection p = projectionInitiale();
        // Only the width is set, so the height is still 476. A refused step must leave it so,
        // while an accepted one recomputes it from the new width.
        p.largeur = c.largeur;
        const vecteur psi = p.vecteurPsi;
        EXPECT_EQ(c.message, sortieDe([&] { projectionChangeTaille(&p, c.facteur); }));
        EXPECT_EQ(c.largeurApres, p.largeur);
        EXPECT_EQ(c.hauteurApres, p.hauteur);
        EXPECT_EQ(0, std::memcmp(&psi, &p.vecteurPsi, sizeof psi)); // l'écran ne bouge pas
    }
}

TEST(ProjectionTaille, PasRepetesJusquALaBorne)
{
    for (float facteur : {1.03f, 0.97f}) {
        projection p = projectionInitiale();
        std::string sortie;
        int pas = 0;
        // The limit of 100 only stops an endless loop: growing by 1.03 from 1900, about 15 steps
        // are accepted before the maximum is met.
        while (pas < 100) {
            sortie = sortieDe([&] { projectionChangeTaille(&p, facteur); });
            if (sortie.find("ateinte") != std::string::npos)
                break;
            pas++;
        }
        ASSERT_LT(pas, 100);
        EXPECT_GE(p.largeur, 900);
        EXPECT_LE(p.largeur, 3000);
        // A step that would cross a bound is refused rather than clamped, so the last width
        // usually falls short of the bound, and only the next product lies beyond it.
        const double suivant = p.largeur * static_cast<double>(facteur);
        if (facteur > 1) {
            EXPECT_EQ("Maximum de la taille ateinte\n", sortie);
            EXPECT_GT(suivant, 3000.0);
        } else {
            EXPECT_EQ("Minimum de la taille ateinte\n", sortie);
            EXPECT_LT(suivant, 900.0);
        }
    }
}

TEST(ProjectionFenetre, NouvelleTailleEtTaillesInutilisables)
{
    projection p = projectionInitiale();
    // A zero or negative size in either direction must leave the whole record as it was; a zero
    // height would otherwise be the divisor of ratioXY.
    for (auto taille : {std::make_pair(0, FENETRE_HAUTEUR), std::make_pair(FENETRE_LARGEUR, 0),
                        std::make_pair(-4, 300), std::make_pair(0, 0)}) {
        const projection avant = p;
        projectionChangeFenetre(&p, taille.first, taille.second);
        EXPECT_EQ(0, std::memcmp(&avant, &p, sizeof p)) << taille.first << " x " << taille.second;
    }

    projectionChangeFenetre(&p, 1736, 1252);
    EXPECT_EQ(1736, p.fenetreX);
    EXPECT_EQ(1252, p.fenetreY);
    EXPECT_EQ(static_cast<float>(1736.0 / 1252.0), p.ratioXY);
    // L'échelle suit la largeur : le double de l'origine et des longueurs.
    const double k = 0.000317 * 1736;
    EXPECT_TRUE(procheDe(k, std::sqrt(vecteurScalaire(&p.vecteurPsi, &p.vecteurPsi)), 1e-6));
    EXPECT_TRUE(procheDe(k, std::sqrt(vecteurScalaire(&p.vecteurPhi, &p.vecteurPhi)), 1e-6));
    const vecteur origine{};
    int x, y;
    projectionPoint(&p, &origine, &x, &y);
    EXPECT_TRUE(procheDe(692, x, TOL_PIXEL));
    EXPECT_TRUE(procheDe(329, y, TOL_PIXEL));

    // Une fenêtre haute et étroite garde la même échelle pour les deux axes.
    projectionChangeFenetre(&p, 400, 900);
    EXPECT_TRUE(
        procheDe(0.000317 * 400, std::sqrt(vecteurScalaire(&p.vecteurPsi, &p.vecteurPsi)), 1e-6));
}

TEST(ProjectionAffiche, TexteDuRecord)
{
    // The printed figures follow from the starting view and window, so changing either changes
    // this text. The horizontal vector, for instance, has length 0.000317 x 868, about 0.275156.
    // Both screen vectors print zeros for r, p and f because only their Cartesian parts are
    // filled.
    const projection p = projectionInitiale();
    EXPECT_EQ(" Point de vue\n"
              "x, y, z : 489.916962,1770.198486,-391.487610\n"
              "r, p, f : 1878.000000,1.300796,1.780796\n"
              " Vecteur psi\n"
              "x, y, z : -0.265187,0.073393,0.000000\n"
              "r, p, f : 0.000000,0.000000,0.000000\n"
              " Vecteur phi\n"
              "x, y, z : 0.015299,0.055281,0.269111\n"
              "r, p, f : 0.000000,0.000000,0.000000\n"
              "(*projection).rotation = 0\n"
              "(*projection).ratioXY = 1.386581\n"
              "(*projection).hauteur = 476\n"
              "(*projection).largeur = 1900\n"
              "(*projection).fenetreX = 868\n"
              "(*projection).fenetreY = 626\n",
              sortieDe([&] { projectionAffiche(&p); }));
}

} // namespace
