// tests/affichage/vecteur_test.cpp — coordonnées sphériques, vecteurs de
// l'écran, différence, produit scalaire et affichage.
#include "affichage/vecteur.h"
#include "commun.h"

#include <cmath>

namespace
{

constexpr double TOL_ARRONDI = 1e-6; // arrondi float de grandeurs unitaires

struct CasSpherique {
    float r, psi, phi;
    double x, y, z;
};

TEST(VecteurSpherique, PlaceLePointEtGardeSesAngles)
{
    const float demiPi = 1.5707964f;
    const CasSpherique cas[] = {
        {1.0f, 0.0f, 0.0f, 0.0, 0.0, 1.0},           // sur l'axe +z
        {1.0f, 0.0f, demiPi, 1.0, 0.0, 0.0},         // sur l'axe +x
        {2.0f, demiPi, demiPi, 0.0, 2.0, 0.0},       // sur l'axe +y
        {3.0f, 0.0f, 2.0f * demiPi, 0.0, 0.0, -3.0}, // sous l'origine
        {2.0f, -demiPi, 0.5f * demiPi, 0.0, -std::sqrt(2.0), std::sqrt(2.0)},
    };
    for (const CasSpherique &c : cas) {
        vecteur v{};
        vecteurSpherique(&v, c.r, c.psi, c.phi);
        SCOPED_TRACE(testing::Message() << "r " << c.r << " psi " << c.psi << " phi " << c.phi);
        EXPECT_TRUE(procheDe(c.x, v.x, c.r * TOL_ARRONDI));
        EXPECT_TRUE(procheDe(c.y, v.y, c.r * TOL_ARRONDI));
        EXPECT_TRUE(procheDe(c.z, v.z, c.r * TOL_ARRONDI));
        EXPECT_EQ(c.r, v.r);
        EXPECT_EQ(c.psi, v.psi);
        EXPECT_EQ(c.phi, v.phi);
    }
}

// Les deux vecteurs de l'écran sont unitaires (pour k = 1), orthogonaux
// entre eux et à la direction de visée, et orientés selon psi croissant et
// phi décroissant.
TEST(VecteurEcran, BaseOrthonormeeOrientee)
{
    const float vues[][2] = {
        {1.3007963f, 1.7807963f}, {0.0f, 1.5707964f}, {-2.5f, 0.4f}, {3.0f, 2.9f}, {-0.7f, 1.0f}};
    const double h = 1e-3; // pas de la dérivée numérique
    for (const auto &vue : vues) {
        const float psi = vue[0], phi = vue[1];
        SCOPED_TRACE(testing::Message() << "psi " << psi << " phi " << phi);
        vecteur pdv{}, vpsi{}, vphi{};
        vecteurSpherique(&pdv, 1878.0f, psi, phi);
        vecteurInitialisePsi(&pdv, &vpsi, 1.0f);
        vecteurInitialisePhi(&pdv, &vphi, 1.0f);

        EXPECT_TRUE(procheDe(1.0, vecteurScalaire(&vpsi, &vpsi), TOL_ARRONDI));
        EXPECT_TRUE(procheDe(1.0, vecteurScalaire(&vphi, &vphi), TOL_ARRONDI));
        EXPECT_TRUE(procheDe(0.0, vecteurScalaire(&vpsi, &vphi), TOL_ARRONDI));
        EXPECT_TRUE(procheDe(0.0, vecteurScalaire(&vpsi, &pdv) / pdv.r, TOL_ARRONDI));
        EXPECT_TRUE(procheDe(0.0, vecteurScalaire(&vphi, &pdv) / pdv.r, TOL_ARRONDI));

        // Sens : le point de vue se déplace le long de vpsi quand psi croît,
        // le long de vphi quand phi décroît.
        vecteur psiPlus{}, phiMoins{};
        vecteurSpherique(&psiPlus, 1.0f, psi + static_cast<float>(h), phi);
        vecteurSpherique(&phiMoins, 1.0f, psi, phi - static_cast<float>(h));
        vecteur unitaire{}, dpsi{}, dphi{};
        vecteurSpherique(&unitaire, 1.0f, psi, phi);
        vecteurDifference(&psiPlus, &unitaire, &dpsi);
        vecteurDifference(&phiMoins, &unitaire, &dphi);
        EXPECT_GT(vecteurScalaire(&dpsi, &vpsi), 0.0);
        EXPECT_GT(vecteurScalaire(&dphi, &vphi), 0.0);
    }
}

TEST(VecteurEcran, LongueurK)
{
    vecteur pdv{}, vpsi{}, vphi{};
    vecteurSpherique(&pdv, 1878.0f, 1.3007963f, 1.7807963f);
    const float k = 0.275156f;
    vecteurInitialisePsi(&pdv, &vpsi, k);
    vecteurInitialisePhi(&pdv, &vphi, k);
    EXPECT_TRUE(procheDe(k, std::sqrt(vecteurScalaire(&vpsi, &vpsi)), TOL_ARRONDI));
    EXPECT_TRUE(procheDe(k, std::sqrt(vecteurScalaire(&vphi, &vphi)), TOL_ARRONDI));
    EXPECT_EQ(0.0f, vpsi.z); // horizontal
}

TEST(VecteurDifference, ComposanteParComposante)
{
    const vecteur a{5.0f, -1.5f, 2.25f, 7.0f, 7.0f, 7.0f};
    const vecteur b{1.0f, 2.5f, -0.75f, 3.0f, 3.0f, 3.0f};
    vecteur d{};
    vecteurDifference(&a, &b, &d);
    EXPECT_EQ(4.0f, d.x);
    EXPECT_EQ(-4.0f, d.y);
    EXPECT_EQ(3.0f, d.z);
    // Un vecteur cartésien garde ses membres sphériques nuls.
    EXPECT_EQ(0.0f, d.r);
    EXPECT_EQ(0.0f, d.psi);
    EXPECT_EQ(0.0f, d.phi);
}

TEST(VecteurScalaire, SommeEnDouble)
{
    // En float, 2^24 + 1 + 1 vaudrait 2^24 : la somme doit se faire en double.
    const vecteur a{16777216.0f, 1.0f, 1.0f, 0, 0, 0};
    const vecteur b{1.0f, 1.0f, 1.0f, 0, 0, 0};
    EXPECT_EQ(16777218.0, vecteurScalaire(&a, &b));
    const vecteur c{1.5f, -2.0f, 4.0f, 9, 9, 9}; // les membres sphériques n'entrent pas
    const vecteur e{2.0f, 3.0f, 0.5f, 9, 9, 9};
    EXPECT_EQ(3.0 - 6.0 + 2.0, vecteurScalaire(&c, &e));
}

TEST(VecteurAffiche, DeuxLignes)
{
    const vecteur cartesien{1.5f, -2.0f, 0.25f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ("x, y, z : 1.500000,-2.000000,0.250000\n"
              "r, p, f : 0.000000,0.000000,0.000000\n",
              sortieDe([&] { vecteurAffiche(&cartesien); }));
    vecteur spherique{};
    vecteurSpherique(&spherique, 2.0f, 0.0f, 0.0f);
    EXPECT_EQ("x, y, z : 0.000000,0.000000,2.000000\n"
              "r, p, f : 2.000000,0.000000,0.000000\n",
              sortieDe([&] { vecteurAffiche(&spherique); }));
}

} // namespace
