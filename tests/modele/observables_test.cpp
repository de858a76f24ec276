// tests/modele/observables_test.cpp — énergies d'un pendule et de la chaîne,
// moitiés, échantillons circulaires, maxima et rapports F2 et F5.
#include "modele/observables.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "commun.h"
#include "modele/parametres.h"
#include "modele/systeme.h"

namespace
{

constexpr double TOL_ENERGIE = 1e-9; // relative, sur des sommes en double
// Margin for quantities that pass through float coefficients, whose own relative rounding is about
// 6e-8.
constexpr double TOL_FLOAT_REL = 1e-6;

// Le pendule i d'une chaîne, ses cases dans chaque colonne.
struct Pendule {
    double &ancien, &actuel;
    float &dephasage, &masse, &longueur, &kapa, &gamma;
};

// Une chaîne faite à la main : n pendules de masse 1 et de longueur 1, au
// repos à l'angle 0, sans couplage ni pesanteur ; dt = 1.
struct Anneau {
    systeme sys{};

    explicit Anneau(int n, float dt = 1.0f)
    {
        EXPECT_EQ(0, chaineCreation(&sys.chaine, n));
        for (int i = 0; i < n; i++)
            chaineInitialiseParametres(&sys.chaine, i, 1.0f, 1.0f, 0.0f);
        sys.nombre = n;
        sys.equation = EQUATION_SINUS;
        sys.libreFixe = EXTREMITES_LIBRES;
        sys.moteurs.dt = dt;
    }
    ~Anneau()
    {
        chaineSuppression(&sys.chaine);
    }
    Anneau(const Anneau &) = delete;
    Anneau &operator=(const Anneau &) = delete;

    Pendule p(int i)
    {
        chaine &c = sys.chaine;
        return {c.ancien[i],   c.actuel[i], c.dephasage[i], c.masse[i],
                c.longueur[i], c.kapa[i],   c.gamma[i]};
    }
    const chaine *c() const
    {
        return &sys.chaine;
    }
};

// Starts with zeroed histories and index 0. Since the index advances before a sample is stored,
// the first one lands in position 1, which is why the tests read [1].
std::unique_ptr<observables> nouvellesObservables()
{
    auto o = std::make_unique<observables>();
    *o = observables{};
    return o;
}

} // namespace

TEST(Observables, EnergiesDUnPendule)
{
    // m = 2, L = 1.5, dt = 0.001 ; coefficients comme la chaîne les forme.
    // Le second pendule, de masse et longueur 1, ferme la chaîne.
    const float dt = 0.001f;
    const double c = 3.0, g = 9.81;
    Anneau a(2, dt);
    Pendule p = a.p(0), q = a.p(1);
    p.masse = 2.0f;
    p.longueur = 1.5f;
    p.kapa = static_cast<float>(-c * dt * dt / 2.0);
    p.gamma = static_cast<float>(-g * dt * dt / 1.5);
    p.ancien = 0.49;
    p.actuel = 0.5;
    p.dephasage = 0.25f;
    q.actuel = -0.1;
    q.kapa = static_cast<float>(-c * dt * dt);

    const double omega = (0.5 - 0.49) / dt;
    const double delta = 0.5 - (0.25 + (-0.1));
    const double fermeture = -0.1 - 0.5; // lien du dernier au premier, sans torsion
    EXPECT_TRUE(procheDe(0.5 * 2 * 1.5 * 1.5 * omega * omega, penduleEnergieCinetique(a.c(), 0, dt),
                         225.0 * TOL_FLOAT_REL * 10));
    EXPECT_TRUE(procheDe(0.5 * c * 1.5 * 1.5 * delta * delta, penduleEnergieCouplage(a.c(), 0, dt),
                         TOL_FLOAT_REL * 10));
    EXPECT_TRUE(procheDe(0.5 * c * fermeture * fermeture, penduleEnergieCouplage(a.c(), 1, dt),
                         TOL_FLOAT_REL * 10));
    const double gravitation = g * 2 * (1 - std::cos(0.5)), harmonique = 0.5 * g * 2 * 0.25;
    EXPECT_TRUE(procheDe(gravitation, penduleEnergieGravitation(a.c(), 0, dt), TOL_FLOAT_REL * 10));
    EXPECT_TRUE(procheDe(harmonique, penduleEnergieHarmonique(a.c(), 0, dt), TOL_FLOAT_REL * 10));
    // La force locale selon l'équation : pesanteur, raideur, ou aucune.
    EXPECT_EQ(penduleEnergieGravitation(a.c(), 0, dt),
              penduleEnergieLocale(a.c(), 0, EQUATION_SINUS, dt));
    EXPECT_EQ(penduleEnergieHarmonique(a.c(), 0, dt),
              penduleEnergieLocale(a.c(), 0, EQUATION_HARMONIQUE, dt));
    EXPECT_EQ(0.0, penduleEnergieLocale(a.c(), 0, EQUATION_RESSORTS, dt));
    EXPECT_EQ(0.0, penduleEnergieLocale(a.c(), 0, EQUATION_RESSORTS_BIS, dt));
}

TEST(Observables, AnglesNonFinisSePropagent)
{
    const double infini = std::numeric_limits<double>::infinity();
    {
        Anneau seul(1); // son propre suivant
        Pendule p = seul.p(0);
        p.kapa = p.gamma = -1.0f;
        p.actuel = infini;
        EXPECT_TRUE(std::isnan(penduleEnergieGravitation(seul.c(), 0, 1.0f)));
        EXPECT_TRUE(std::isinf(penduleEnergieHarmonique(seul.c(), 0, 1.0f)));
        EXPECT_TRUE(std::isnan(penduleEnergieCouplage(seul.c(), 0, 1.0f))); // inf - inf
    }
    {
        Anneau deux(2);
        Pendule p = deux.p(0);
        p.kapa = p.gamma = -1.0f;
        p.actuel = std::nan("");
        EXPECT_TRUE(std::isnan(penduleEnergieCinetique(deux.c(), 0, 1.0f)));
        EXPECT_TRUE(std::isnan(penduleEnergieCouplage(deux.c(), 0, 1.0f)));
    }

    // Dans un échantillon : NaN dans les sommes, maximum qui l'ignore.
    Anneau a(4);
    a.p(1).gamma = -1.0f;
    a.p(1).actuel = a.p(1).ancien = std::nan("");
    a.p(3).ancien = 0.0;
    a.p(3).actuel = 2.0; // cinétique 2 à droite
    auto o = nouvellesObservables();
    observablesEvolution(o.get(), &a.sys);
    EXPECT_TRUE(std::isnan(o->gravitation.gauche[1]));
    EXPECT_TRUE(std::isnan(o->cinetique.gauche[1]));
    EXPECT_TRUE(std::isnan(o->energie.somme[1]));
    EXPECT_EQ(o->cinetique.droite[1], 2.0f);
    EXPECT_EQ(o->gravitation.droite[1], 0.0f);
    for (const historique *h : {&o->energie, &o->cinetique, &o->couplage, &o->gravitation})
        EXPECT_EQ(h->maximumSomme, 0.0f);
}

// Chaque pendule porte une énergie cinétique 1 et une gravitationnelle 1,
// chaque lien une énergie de couplage 1 : les sommes comptent les éléments.
TEST(Observables, MoitiesDeLaChaine)
{
    struct Cas {
        int n;
        int pendulesGauche, pendulesDroite, liensGauche, liensDroite;
    };
    const Cas cas[] = {
        {150, 75, 75, 74, 76}, {2, 1, 1, 0, 2},           {3, 1, 2, 0, 3},
        {7, 3, 4, 2, 5},       {601, 300, 301, 299, 302},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.n);
        Anneau a(c.n);
        for (int i = 0; i < c.n; i++) {
            Pendule p = a.p(i);
            p.ancien = 0.0;
            p.actuel = PI / 2; // cos ≈ 0
            p.kapa = -2.0f;    // énergie Δ²
            p.gamma = -1.0f;
            p.ancien = PI / 2 - std::sqrt(2.0); // cinétique ½ v² = 1
            p.dephasage = -1.0f;                // Δ = 1
        }
        auto o = nouvellesObservables();
        observablesEvolution(o.get(), &a.sys);
        const int i = o->indice;
        EXPECT_EQ(i, 1);
        EXPECT_TRUE(procheDe(c.pendulesGauche, o->cinetique.gauche[i], 1e-4));
        EXPECT_TRUE(procheDe(c.pendulesDroite, o->cinetique.droite[i], 1e-4));
        EXPECT_TRUE(procheDe(c.n, o->cinetique.somme[i], 1e-4));
        EXPECT_TRUE(procheDe(c.pendulesGauche, o->gravitation.gauche[i], 1e-4));
        EXPECT_TRUE(procheDe(c.pendulesDroite, o->gravitation.droite[i], 1e-4));
        EXPECT_TRUE(procheDe(c.liensGauche, o->couplage.gauche[i], 1e-4));
        EXPECT_TRUE(procheDe(c.liensDroite, o->couplage.droite[i], 1e-4));
        EXPECT_TRUE(procheDe(2 * c.pendulesGauche + c.liensGauche, o->energie.gauche[i], 1e-3));
        EXPECT_TRUE(procheDe(2 * c.pendulesDroite + c.liensDroite, o->energie.droite[i], 1e-3));
        EXPECT_TRUE(procheDe(3 * c.n, o->energie.somme[i], 1e-3));
        EXPECT_TRUE(procheDe(3 * c.n, o->energie.maximumSomme, 1e-3));
    }
}

// La pesanteur de la chaîne prend ses cosinus par paquets vectoriels : les
// mêmes sommes, bit pour bit, que pendule par pendule, de part et d'autre de
// la limite d'un paquet et pour chaque moitié.
TEST(Observables, PesanteurParPaquetsCommePenduleParPendule)
{
    for (int n : {1, 2, 63, 64, 65, 130, 601}) {
        SCOPED_TRACE(n);
        Anneau a(n);
        for (int i = 0; i < n; i++) {
            a.p(i).actuel = 0.37 * i - 11.0 + 1e-3 * (i % 7);
            a.p(i).gamma = static_cast<float>(-1.0 - 0.01 * i);
        }
        double somme = 0.0, gauche = 0.0, droite = 0.0;
        for (int i = 0; i < n; i++) {
            const double e = penduleEnergieGravitation(a.c(), i, a.sys.moteurs.dt);
            somme += e;
            (i < n / 2 ? gauche : droite) += e;
        }
        EXPECT_EQ(somme, chaineEnergieGravitation(&a.sys));
        auto o = nouvellesObservables();
        observablesEvolution(o.get(), &a.sys);
        EXPECT_EQ(static_cast<float>(gauche), o->gravitation.gauche[1]);
        EXPECT_EQ(static_cast<float>(droite), o->gravitation.droite[1]);
    }
}

TEST(Observables, ArrondisDesSommes)
{
    // Couplage : 2^24 puis des 1, sommés en float, restent 2^24 (en double
    // on aurait 2^24 + 5).
    {
        // Link 4 is the first on the right because 10/2 - 1 = 4. The large term must come first:
        // 2^24 + 1 falls halfway between two floats and rounds back to 2^24 each time, whereas the
        // small terms added beforehand would have counted.
        Anneau a(10);
        a.p(4).kapa = -2.0f;
        a.p(4).dephasage = -4096.0f; // énergie 4096² = 2^24, premier lien de droite
        for (int i = 5; i < 10; i++) {
            a.p(i).kapa = -2.0f;
            a.p(i).dephasage = -1.0f;
        }
        auto o = nouvellesObservables();
        observablesEvolution(o.get(), &a.sys);
        EXPECT_EQ(o->couplage.droite[1], 16777216.0f);
        EXPECT_EQ(o->couplage.gauche[1], 0.0f);
    }
    // Chaque addition part de l'énergie en double : 1 + (2^-24 + 2^-50)
    // s'arrondit au float suivant 1, là où 1 + float(2^-24) resterait 1.
    {
        Anneau a(4);
        a.p(1).kapa = a.p(2).kapa = -2.0f;
        a.p(1).dephasage = -1.0f; // lien 1 : 1
        // The stretch 2^-12 + 2^-39 squares to 2^-24 + 2^-50 plus a negligible rest, just above
        // half the gap between 1 and the next float. Rounded to float first, it would be 2^-24
        // exactly, a tie that falls back to 1. Setting ancien too keeps the pendulum at rest.
        a.p(3).actuel = a.p(3).ancien = -(std::ldexp(1.0, -12) + std::ldexp(1.0, -39)); // lien 2
        auto o = nouvellesObservables();
        observablesEvolution(o.get(), &a.sys);
        EXPECT_EQ(o->couplage.droite[1], std::nextafter(1.0f, 2.0f));
    }
    // Cinétique et pesanteur, elles, se somment en double : 2^24 + 1 + 1
    // donne 2^24 + 2 (en float, chaque 1 serait perdu).
    {
        Anneau a(6);
        const double v[] = {4096.0, 1.0, 1.0};
        const float gamma[] = {-8388608.0f, -0.5f, -0.5f};
        for (int i = 0; i < 3; i++) {
            a.p(i).masse = 2.0f; // cinétique v², pesanteur -2 γ (1 - cos θ)
            // At π/2 the factor 1 - cos θ is 1, so gravity is -2γ: 2 × 8388608 = 2^24 for the
            // first pendulum and 1 for each of the others, the same amounts as the kinetic part.
            // The tiny errors from π/2 vanish when the sum is stored as a float.
            a.p(i).actuel = PI / 2;
            a.p(i).ancien = PI / 2 - v[i];
            a.p(i).gamma = gamma[i];
        }
        auto o = nouvellesObservables();
        observablesEvolution(o.get(), &a.sys);
        EXPECT_EQ(o->cinetique.gauche[1], 16777218.0f);
        EXPECT_EQ(o->gravitation.gauche[1], 16777218.0f);
    }
    // Énergie totale : les moitiés sont additionnées avant leur arrondi.
    // Gauche 2^24 + 1 (arrondie à 2^24), droite 1 : somme 2^24 + 2.
    {
        Anneau a(4);
        for (int i = 0; i < 4; i++)
            a.p(i).masse = 2.0f;
        a.p(0).ancien = 0.0;
        a.p(0).actuel = 4096.0; // cinétique v² = 2^24
        // The others rest at the angle the first one reaches, so no difference of angles stretches
        // a link and dephasage alone gives the two coupling energies of 1.
        for (int i = 1; i < 4; i++)
            a.p(i).ancien = a.p(i).actuel = 4096.0;
        a.p(0).kapa = a.p(1).kapa = -1.0f; // énergie -κ Δ² = 1
        a.p(0).dephasage = a.p(1).dephasage = 1.0f;
        auto o = nouvellesObservables();
        observablesEvolution(o.get(), &a.sys);
        EXPECT_EQ(o->cinetique.gauche[1], 16777216.0f);
        EXPECT_EQ(o->couplage.gauche[1], 1.0f);
        EXPECT_EQ(o->couplage.droite[1], 1.0f);
        EXPECT_EQ(o->energie.gauche[1], 16777216.0f);
        EXPECT_EQ(o->energie.droite[1], 1.0f);
        // Adding the stored halves instead would give 2^24 + 1, which rounds to 2^24, so this
        // value shows that the sum is taken before the halves lose their last unit.
        EXPECT_EQ(o->energie.somme[1], 16777218.0f);
    }
}

TEST(Observables, IndiceCirculaireEtMaximum)
{
    Anneau a(4);
    auto o = nouvellesObservables();
    // Une énergie cinétique décroissante : 1/2 v² avec v = 10, 9, ...
    std::vector<int> indices;
    // The history has 128 positions, and sample k goes to (k + 1) modulo 128. Hence k = 127 lands
    // in 0, and k = 128 overwrites the first sample, the only one worth 50; the others are worth
    // 0.5.
    for (int k = 0; k < 130; k++) {
        a.p(0).ancien = 0.0;
        a.p(0).actuel = k == 0 ? 10.0 : 1.0;
        observablesEvolution(o.get(), &a.sys);
        indices.push_back(o->indice);
    }
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[126], 127);
    EXPECT_EQ(indices[127], 0);
    EXPECT_EQ(indices[128], 1);
    EXPECT_EQ(indices[129], 2);
    // Le premier échantillon (50) est à la position 1, écrasé au 129e passage.
    EXPECT_EQ(o->cinetique.maximumSomme, 0.5f);

    a.p(0).actuel = 10.0;
    observablesEvolution(o.get(), &a.sys); // 50 à la position 3
    EXPECT_EQ(o->cinetique.maximumSomme, 50.0f);
    EXPECT_EQ(o->energie.maximumSomme, 50.0f);
    a.p(0).actuel = 1.0;
    observablesEvolution(o.get(), &a.sys);
    EXPECT_EQ(o->cinetique.maximumSomme, 50.0f); // plus ancien, encore dans l'historique

    // L'effacement garde les maxima jusqu'au prochain échantillon.
    observablesInitialise(o.get());
    EXPECT_EQ(o->indice, 0);
    EXPECT_EQ(o->cinetique.somme[3], 0.0f);
    EXPECT_EQ(o->energie.maximumSomme, 50.0f);
    // A pendulum at rest gives a sample of zero. The old 50 has left the history with the reset,
    // so the maximum recomputed now drops to 0.
    a.p(0).actuel = 0.0;
    observablesEvolution(o.get(), &a.sys);
    EXPECT_EQ(o->indice, 1);
    EXPECT_EQ(o->energie.maximumSomme, 0.0f);

    // Des énergies négatives (κ positif) laissent le maximum à 0.
    a.p(0).kapa = 2.0f;
    a.p(0).dephasage = 1.0f;
    observablesEvolution(o.get(), &a.sys);
    EXPECT_EQ(o->couplage.somme[2], -1.0f);
    EXPECT_EQ(o->couplage.maximumSomme, 0.0f);
}

TEST(Observables, RapportStatistiques)
{
    auto o = nouvellesObservables();
    // The order follows the sections of the report, which lets the loop index build the values
    // expected in each one.
    historique *h[] = {&o->energie, &o->cinetique, &o->couplage, &o->gravitation};
    o->indice = 5;
    for (int k = 0; k < 4; k++) {
        // Each quantity and each side gets its own number, so a swapped column would show. The
        // sums are deliberately not left plus right (10 against 1.25): the report must print the
        // stored sum, not add the halves again.
        h[k]->gauche[5] = 1.5f + k;
        h[k]->droite[5] = -0.25f * (k + 1);
        h[k]->somme[5] = 10.0f * (k + 1);
        h[k]->gauche[4] = 99.0f; // autre échantillon, non affiché
    }
    const std::string attendu = "\nSTATISTIQUES\n"
                                "\tEnergie à gauche 1.500000 \n"
                                "\tEnergie à droite -0.250000 \n\n"
                                "\t\tSomme\t\t 10.000000 \n\n"
                                "\tCinetique à gauche 2.500000 \n"
                                "\tCinetique à droite -0.500000 \n\n"
                                "\t\tSomme\t\t 20.000000 \n\n"
                                "\tCouplage à gauche 3.500000 \n"
                                "\tCouplage à droite -0.750000 \n\n"
                                "\t\tSomme\t\t 30.000000 \n\n"
                                "\tGravitation à gauche 4.500000 \n"
                                "\tGravitation à droite -1.000000 \n\n"
                                "\t\tSomme\t\t 40.000000 \n\n";
    EXPECT_EQ(sortieDe([&] { observablesAffiche(o.get()); }), attendu);

    // The reset also brings the index back to 0, so the report now reads position 0 and must show
    // zeros, with nothing left from position 5.
    observablesInitialise(o.get());
    const std::string zeros = sortieDe([&] { observablesAffiche(o.get()); });
    EXPECT_EQ(zeros.find("1.5"), std::string::npos);
    EXPECT_NE(zeros.find("\tEnergie à gauche 0.000000 \n"), std::string::npos);
}

// Rapport F5 : cinétique 2 (pendule 0), liens 0 et 1 de 1 et 4, lien de
// fermeture de 9 ; pesanteur 0.5 (1 - cos) pour le pendule 2.
TEST(Observables, RapportEnergies)
{
    Anneau a(3);
    for (int i = 0; i < 3; i++)
        a.p(i).kapa = -2.0f;
    a.p(0).ancien = -2.0;  // v = 2
    a.p(0).dephasage = -1; // Δ0 = 1
    a.p(1).dephasage = -2; // Δ1 = 2
    a.p(2).dephasage = -3; // Δ2 = 3, lien du dernier au premier
    a.p(2).gamma = -0.5f;

    struct Cas {
        int equation, libreFixe;
        std::string sortie;
    };
    // With libreFixe at 0 the closing link counts, 1 + 4 + 9 = 14; with 1 or 2 it is left out, 1 +
    // 4 = 5. Equations 3 and 4 have no gravity line at all, while equation 1 prints it even when
    // it is zero.
    const std::vector<Cas> cas = {
        {1, 1,
         "\n  Energie cinétique     2.000000000\n"
         "  Energie de couplage   5.000000000\n"
         "  Energie de gravitation   0.000000000\n"
         "\nEnergie totale       7.000000000\n\n"},
        {1, 0,
         "\n  Energie cinétique     2.000000000\n"
         "  Energie de couplage  14.000000000\n"
         "  Energie de gravitation   0.000000000\n"
         "\nEnergie totale      16.000000000\n\n"},
        {3, 2,
         "\n  Energie cinétique     2.000000000\n"
         "  Energie de couplage   5.000000000\n"
         "\nEnergie totale       7.000000000\n\n"},
        {4, 0,
         "\n  Energie cinétique     2.000000000\n"
         "  Energie de couplage  14.000000000\n"
         "\nEnergie totale      16.000000000\n\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.equation * 10 + c.libreFixe);
        a.sys.equation = c.equation;
        a.sys.libreFixe = c.libreFixe;
        EXPECT_EQ(sortieDe([&] { observablesAfficheEnergie(&a.sys); }), c.sortie);
    }

    // Pesanteur contre raideur harmonique, pour le pendule 2 à θ = 2 (ses
    // liens changent aussi : Δ1 = 0, Δ2 = 5 ; couplage 1 + 0 + 25 en périodique).
    a.p(2).actuel = a.p(2).ancien = 2.0;
    a.sys.libreFixe = LIMITES_PERIODIQUES;
    const double g = 0.5 * (1 - std::cos(2.0));
    // Harmonic energy ½ × 0.5 × 2² = 1, against about 0.708 for the cosine form. The totals are
    // then 29 and about 28.708, since kinetic and coupling energy give 28 in both cases.
    const double h = 0.5 * 0.5 * 4.0;
    char attendu[256];
    a.sys.equation = EQUATION_SINUS;
    std::snprintf(attendu, sizeof attendu,
                  "\n  Energie cinétique     2.000000000\n"
                  "  Energie de couplage  26.000000000\n"
                  "  Energie de gravitation  %12.9f\n"
                  "\nEnergie totale      %12.9f\n\n",
                  g, 28.0 + g);
    EXPECT_EQ(sortieDe([&] { observablesAfficheEnergie(&a.sys); }), attendu);
    a.sys.equation = EQUATION_HARMONIQUE;
    std::snprintf(attendu, sizeof attendu,
                  "\n  Energie cinétique     2.000000000\n"
                  "  Energie de couplage  26.000000000\n"
                  "  Energie  de raideur harmonique  %12.9f\n"
                  "\nEnergie totale      %12.9f\n\n",
                  h, 28.0 + h);
    EXPECT_EQ(sortieDe([&] { observablesAfficheEnergie(&a.sys); }), attendu);

    // Les historiques gardent la pesanteur (1 - cos θ) en mode 2, et comptent
    // toujours le lien de fermeture.
    a.sys.libreFixe = EXTREMITES_LIBRES;
    auto o = nouvellesObservables();
    observablesEvolution(o.get(), &a.sys);
    EXPECT_TRUE(procheDe(g, o->gravitation.droite[1], TOL_FLOAT_REL));
    // With three pendulums, the left half holds one pendulum and no link, so the whole coupling is
    // on the right. The value 26 includes the closing 25 even though the ends are free here, a
    // case where the printed report leaves it out.
    EXPECT_TRUE(procheDe(26.0, o->couplage.droite[1], TOL_ENERGIE));
}

TEST(Observables, ChaineAuRepos)
{
    Anneau a(150, 0.0011f);
    for (int i = 0; i < 150; i++) {
        // The coefficients are not zero, unlike those of a bare ring, so the zeros expected below
        // come from the angles at rest.
        a.p(i).kapa = -472.0f * 0.0011f * 0.0011f;
        a.p(i).gamma = -9.81f * 0.0011f * 0.0011f;
    }
    a.sys.libreFixe = LIMITES_PERIODIQUES;
    auto o = nouvellesObservables();
    observablesEvolution(o.get(), &a.sys);
    for (const historique *h : {&o->energie, &o->cinetique, &o->couplage, &o->gravitation}) {
        EXPECT_EQ(h->somme[1], 0.0f);
        EXPECT_EQ(h->maximumSomme, 0.0f);
    }
    // The text is stricter than the numeric checks: a negative zero equals 0 but would print as
    // -0.000000000.
    EXPECT_EQ(sortieDe([&] { observablesAfficheEnergie(&a.sys); }),
              "\n  Energie cinétique     0.000000000\n"
              "  Energie de couplage   0.000000000\n"
              "  Energie de gravitation   0.000000000\n"
              "\nEnergie totale       0.000000000\n\n");
}
