// tests/modele/scenarios_test.cpp — expériences préparées simulées par le
// pas du modèle : vitesse d'un kink, traversée d'une paire, breather,
// fluxon entraîné, piégeage par la discrétude, modes, ondes du générateur ;
// chaque état préparé a ses liens sans tour caché.
#include "modele/scenarios.h"

#include <algorithm> // max_element()
#include <cmath>
#include <cstring> // strlen()
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "commun.h"
#include "modele/constantes.h"
#include "modele/numerique.h"
#include "modele/parametres.h"
#include "modele/systeme.h"

namespace
{

constexpr double TOL_VITESSE = 0.02; // vitesse relative d'un kink lancé
constexpr double TOL_REGIME = 0.05;  // vitesse de régime d'un fluxon (formule perturbative)
constexpr double TOL_PERIODE = 0.02; // période relative du breather
constexpr double TOL_MODE = 0.02;    // écart relatif à l'opposé après une demi-période
constexpr double DELTA_MAX = 4.0;    // un tour oublié sur un lien donne près de 2π

// Un système construit par un scénario, libéré en silence.
struct Experience {
    systeme s{};
    Experience() = default;
    Experience(const Experience &) = delete;
    Experience &operator=(const Experience &) = delete;
    ~Experience()
    {
        if (s.chaine.nombre != 0)
            sortieDe([&] { systemeSuppression(&s); });
    }
};

// Chaîne des expériences : kinks de `largeur` sites, w0 = 6.26.
void chaineEssai(systeme *s, int nombre, int libreFixe, double largeur = 6.5, float masse = 1.0f)
{
    scenarioInitialise(s, nombre, 1);
    s->libreFixe = libreFixe;
    s->masse = masse;
    s->gravitation = 39.24f;
    s->couplage = float(largeur * largeur * masse * 39.24);
}

void cree(systeme *s)
{
    sortieDe([&] { ASSERT_EQ(0, scenarioCreation(s)); });
}

void prepare(systeme *s, const char *nom)
{
    sortieDe([&] { ASSERT_EQ(0, scenarioPrepare(s, nom)) << nom; });
}

// Avance d'environ `temps` ; rend le temps vraiment écoulé, en pas entiers.
double avance(systeme *s, double temps)
{
    const int pas = numeriqueTronque(temps / s->moteurs.dt + 0.5);
    systemeEvolution(s, pas);
    return pas * double(s->moteurs.dt);
}

// Angle déroulé : chaque torsion de lien s'ajoute aux pendules qui suivent.
std::vector<double> champ(const systeme *s)
{
    std::vector<double> psi;
    double torsion = 0.0;
    const chaine &c = s->chaine;
    for (int i = 0; i < c.nombre; i++) {
        psi.push_back(c.actuel[i] + torsion);
        torsion += c.dephasage[i];
    }
    return psi;
}

// Sites (interpolés) où l'angle déroulé, pris depuis le premier pendule,
// traverse `niveau`.
std::vector<double> croisements(const systeme *s, double niveau)
{
    const std::vector<double> psi = champ(s);
    std::vector<double> x;
    for (size_t i = 0; i + 1 < psi.size(); i++) {
        const double a = psi[i] - psi[0] - niveau;
        const double b = psi[i + 1] - psi[0] - niveau;
        if ((a < 0.0) != (b < 0.0))
            x.push_back(double(i) + a / (a - b));
    }
    return x;
}

// Centre d'un kink (charge +1) ou d'un antikink (-1) seul : où il passe π.
double centre(const systeme *s, int charge)
{
    const std::vector<double> x = croisements(s, charge * PI);
    return x.empty() ? -1.0 : x.front();
}

// Vitesse angulaire moyenne des pendules : un kink de vitesse v fait
// tourner la chaîne de -2π q v / nombre par unité de temps.
double rotationMoyenne(const systeme *s)
{
    double somme = 0.0;
    const chaine &c = s->chaine;
    for (int i = 0; i < c.nombre; i++)
        somme += (c.actuel[i] - c.ancien[i]) / s->moteurs.dt;
    return somme / s->nombre;
}

double pente(const std::vector<double> &t, const std::vector<double> &x)
{
    double mt = 0, mx = 0;
    for (size_t k = 0; k < t.size(); k++) {
        mt += t[k];
        mx += x[k];
    }
    mt /= t.size();
    mx /= t.size();
    double num = 0, den = 0;
    for (size_t k = 0; k < t.size(); k++) {
        num += (t[k] - mt) * (x[k] - mx);
        den += (t[k] - mt) * (t[k] - mt);
    }
    return num / den;
}

// ---------------------------------------------------------------------------

struct CasKink {
    int charge;
    double beta; // v / c0
    int libreFixe;
};

std::ostream &operator<<(std::ostream &o, const CasKink &c)
{
    return o << "charge " << c.charge << ", v/c0 " << c.beta << ", libreFixe " << c.libreFixe;
}

class KinkLance : public ::testing::TestWithParam<CasKink>
{
};

TEST_P(KinkLance, AvanceASaVitesse)
{
    const CasKink c = GetParam();
    Experience e;
    chaineEssai(&e.s, 200, c.libreFixe);
    cree(&e.s);
    const double v = c.beta * scenarioCelerite(&e.s);
    const double depart = c.beta > 0 ? 50.0 : 150.0;
    ASSERT_EQ(0, scenarioKink(&e.s, depart, v, c.charge));
    EXPECT_TRUE(procheDe(depart, centre(&e.s, c.charge), 0.05));

    // Cent sites de parcours, loin des bouts et du lien de fermeture.
    const double duree = 100.0 / std::fabs(v);
    std::vector<double> t, x;
    double temps = 0.0;
    for (int k = 0; k <= 20; k++) {
        t.push_back(temps);
        x.push_back(centre(&e.s, c.charge));
        temps += avance(&e.s, duree / 20);
    }
    EXPECT_TRUE(procheDe(v, pente(t, x), TOL_VITESSE * std::fabs(v)));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KinkLance,
                         ::testing::Values(CasKink{1, 0.6, 0}, CasKink{-1, -0.5, 0},
                                           CasKink{1, 0.3, 1}, CasKink{-1, 0.9, 2},
                                           CasKink{1, -0.7, 3}));

TEST(Scenarios, KinkEtAntikinkSeTraversent)
{
    Experience e;
    chaineEssai(&e.s, 200, 0);
    cree(&e.s);
    const double v = 0.5 * scenarioCelerite(&e.s);
    ASSERT_EQ(0, scenarioPaire(&e.s, 60.0, 140.0, v));
    EXPECT_TRUE(procheDe(DEUXPI, champ(&e.s)[100], 0.01));

    // Rencontre au milieu vers 40 / v ; à 80 / v chacun a repassé 40 sites,
    // plus l'avance que donne la collision du sine-Gordon, d ln(1/β) / g
    // de part et d'autre, à l'aller comme au retour.
    const double t = avance(&e.s, 80.0 / v);
    const std::vector<double> psi = champ(&e.s);
    // Traversée : entre eux l'angle a fait deux tours (+2π → -2π) ; une
    // annihilation le laisserait près de 0, un rebond à +2π.
    EXPECT_TRUE(procheDe(-DEUXPI, psi[100] - psi[0], 0.3));
    const std::vector<double> x = croisements(&e.s, -PI);
    ASSERT_EQ(2u, x.size());
    EXPECT_TRUE(procheDe(100.0, (x[0] + x[1]) / 2, 0.5)); // symétrie
    const double beta = 0.5;
    const double avanceCollision =
        scenarioLargeur(&e.s) * std::log(1 / beta) * std::sqrt(1 - beta * beta);
    EXPECT_TRUE(procheDe(2 * v * t - 80.0 + 4 * avanceCollision, x[1] - x[0], 1.5));
}

TEST(Scenarios, BreatherResteLocaliseEtOscilleASaPulsation)
{
    Experience e;
    chaineEssai(&e.s, 150, 1);
    cree(&e.s);
    const double omega = 0.6;
    ASSERT_EQ(0, scenarioBreather(&e.s, 75.0, omega, 0.0, PI / 2));
    const double amplitude = 4.0 * std::atan(std::sqrt(1 - omega * omega) / omega);
    EXPECT_TRUE(procheDe(amplitude, champ(&e.s)[75], 0.01));

    // Passages par zéro du centre pendant une dizaine de périodes.
    const double periode = DEUXPI / (omega * scenarioPulsation(&e.s));
    std::vector<double> zeros;
    double avant = champ(&e.s)[75], elongation = 0.0, loin = 0.0, temps = 0.0;
    for (int k = 1; k <= 2000; k++) {
        const double pas = avance(&e.s, periode / 200);
        const std::vector<double> psi = champ(&e.s);
        const double maintenant = psi[75];
        if ((avant < 0) != (maintenant < 0))
            zeros.push_back(temps + pas * avant / (avant - maintenant));
        temps += pas;
        avant = maintenant;
        if (k > 1800)
            elongation = std::max(elongation, std::fabs(maintenant));
        for (int i = 0; i < 150; i++)
            if (std::abs(i - 75) > 40)
                loin = std::max(loin, std::fabs(psi[i]));
    }
    ASSERT_GE(zeros.size(), 19u);
    const double mesure = 2 * (zeros.back() - zeros.front()) / (zeros.size() - 1);
    EXPECT_TRUE(procheDe(periode, mesure, TOL_PERIODE * periode));
    EXPECT_TRUE(procheDe(amplitude, elongation, 0.05 * amplitude)); // ne s'étale pas
    EXPECT_LT(loin, 0.15);                                          // ni ne rayonne
}

TEST(Scenarios, FluxonAtteintLaVitesseDuCourantEtDeLaDissipation)
{
    Experience e;
    prepare(&e.s, "dd");
    const double w0 = scenarioPulsation(&e.s);
    const double taux = e.s.dissipation / (e.s.masse * w0);
    const double fraction = std::fabs(e.s.moteurs.courantJosephson) / (w0 * w0);
    const double r = 4 * taux / (PI * fraction);
    const double attendue = scenarioCelerite(&e.s) / std::sqrt(1 + r * r);
    ASSERT_EQ(1, e.s.moteurs.etatJosephson);
    ASSERT_EQ(1, e.s.modeDissipation);

    // Vitesse moyenne sur deux fenêtres après la mise en vitesse.
    auto vitesse = [&](double duree) {
        double somme = 0.0;
        for (int k = 0; k < 100; k++) {
            avance(&e.s, duree / 100);
            somme += -rotationMoyenne(&e.s) * e.s.nombre / DEUXPI;
        }
        return somme / 100;
    };
    EXPECT_NEAR(0.0, rotationMoyenne(&e.s), 1e-3); // part du repos
    avance(&e.s, 20.0);
    const double v1 = vitesse(5.0);
    const double v2 = vitesse(5.0);
    EXPECT_GT(v1, 0.0); // courant négatif : vers les i croissants
    EXPECT_TRUE(procheDe(attendue, v1, TOL_REGIME * attendue));
    EXPECT_TRUE(procheDe(v1, v2, 0.01 * attendue)); // régime atteint
}

struct CasPiege {
    double largeur;  // sites
    double fraction; // courant / w0²
    bool piege;
};

std::ostream &operator<<(std::ostream &o, const CasPiege &c)
{
    return o << "largeur " << c.largeur << ", courant/w0² " << c.fraction;
}

class Discretude : public ::testing::TestWithParam<CasPiege>
{
};

// Même courant : le kink étroit reste sur son site, le large part.
TEST_P(Discretude, LaBarriereRetientLeKinkEtroit)
{
    const CasPiege c = GetParam();
    Experience e;
    chaineEssai(&e.s, 150, 0, c.largeur, 2.0f);
    e.s.modeDissipation = DISSIPATION_UNIFORME;
    e.s.dissipation = float(0.1 * 2.0 * std::sqrt(39.24));
    e.s.moteurs.etatJosephson = 1;
    e.s.moteurs.courantJosephson = float(c.fraction * 39.24);
    cree(&e.s);
    ASSERT_EQ(0, scenarioKink(&e.s, 75.5, 0.0, 1));
    avance(&e.s, 30.0);
    const double deplacement = std::fabs(centre(&e.s, 1) - 75.5);
    if (c.piege)
        EXPECT_LT(deplacement, 0.5);
    else
        EXPECT_GT(deplacement, 20.0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Discretude,
                         ::testing::Values(CasPiege{0.7, 0.05, true}, CasPiege{6.5, 0.05, false},
                                           CasPiege{0.7, 0.2, false}));

// Le kink lancé de "ee" s'arrête en deux ou trois sites ; celui de "ff",
// poussé au-dessus du seuil, avance de site en site.
TEST(Scenarios, KinkPiegeEtKinkDecroche)
{
    Experience piege;
    prepare(&piege.s, "ee");
    const double depart = centre(&piege.s, 1);
    avance(&piege.s, 10.0);
    const double arret = centre(&piege.s, 1);
    avance(&piege.s, 20.0);
    EXPECT_LT(std::fabs(arret - depart), 4.0);
    EXPECT_LT(std::fabs(centre(&piege.s, 1) - arret), 0.3);

    Experience decroche;
    prepare(&decroche.s, "ff");
    const double x0 = centre(&decroche.s, 1);
    avance(&decroche.s, 20.0);
    EXPECT_GT(centre(&decroche.s, 1) - x0, 20.0);
}

struct CasMode {
    int equation;
    int n;
    double amplitude;
};

std::ostream &operator<<(std::ostream &o, const CasMode &c)
{
    return o << "equation " << c.equation << ", mode " << c.n << ", amplitude " << c.amplitude;
}

class ModeNormal : public ::testing::TestWithParam<CasMode>
{
};

// Après une demi-période, chaque pendule est à l'opposé de son départ.
TEST_P(ModeNormal, SeRetourneEnUneDemiPeriode)
{
    const CasMode c = GetParam();
    Experience e;
    scenarioInitialise(&e.s, 120, c.equation);
    e.s.couplage = 1200.0f;
    cree(&e.s);
    ASSERT_EQ(0, scenarioMode(&e.s, c.n, c.amplitude));
    const std::vector<double> depart = champ(&e.s);
    avance(&e.s, PI / scenarioPulsationMode(&e.s, c.n));
    const std::vector<double> apres = champ(&e.s);
    double ecart = 0.0;
    for (size_t i = 0; i < depart.size(); i++)
        ecart = std::max(ecart, std::fabs(apres[i] + depart[i]));
    EXPECT_LT(ecart, TOL_MODE * c.amplitude);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ModeNormal,
                         ::testing::Values(CasMode{2, 1, 0.5}, CasMode{2, 7, 0.5},
                                           CasMode{3, 3, 1.0}, CasMode{1, 4, 0.05}));

// L'impulsion de "jj" (ressorts seuls) garde sa forme et va à c0 ; la même
// dans "ii" (chaîne harmonique) se disperse.
TEST(Scenarios, ImpulsionDisperseeOuNon)
{
    Experience ressorts, harmonique;
    prepare(&ressorts.s, "jj");
    prepare(&harmonique.s, "ii");
    const std::vector<double> depart = champ(&ressorts.s);
    const double hauteur = *std::max_element(depart.begin(), depart.end());
    const double x0 = double(std::max_element(depart.begin(), depart.end()) - depart.begin());
    avance(&ressorts.s, 2.0);
    avance(&harmonique.s, 2.0);

    const std::vector<double> r = champ(&ressorts.s);
    const auto sommet = std::max_element(r.begin(), r.end());
    EXPECT_TRUE(
        procheDe(x0 + 2.0 * scenarioCelerite(&ressorts.s), double(sommet - r.begin()), 2.0));
    EXPECT_GT(*sommet, 0.9 * hauteur);

    const std::vector<double> h = champ(&harmonique.s);
    double plusHaut = 0.0;
    for (double a : h)
        plusHaut = std::max(plusHaut, std::fabs(a));
    EXPECT_LT(plusHaut, 0.6 * hauteur);
}

struct CasGenerateur {
    const char *nom;
    double minimum; // élongation la plus grande au site 60, bornes
    double maximum;
};

std::ostream &operator<<(std::ostream &o, const CasGenerateur &c)
{
    return o << c.nom;
}

class Generateur : public ::testing::TestWithParam<CasGenerateur>
{
};

// Au-dessus du seuil sqrt(g/L) / 2π les ondes partent ; au-dessous la
// réponse meurt en quelques largeurs ; le carré rayonne par ses harmoniques.
TEST_P(Generateur, OndesAuLoinSelonLaFrequence)
{
    const CasGenerateur c = GetParam();
    Experience e;
    prepare(&e.s, c.nom);
    avance(&e.s, 4.0);
    double elongation = 0.0;
    for (int k = 0; k < 200; k++) {
        avance(&e.s, 0.01);
        elongation = std::max(elongation, std::fabs(champ(&e.s)[60]));
    }
    EXPECT_GE(elongation, c.minimum) << c.nom;
    EXPECT_LE(elongation, c.maximum) << c.nom;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Generateur,
                         ::testing::Values(CasGenerateur{"kk", 0.2, 1.0},
                                           CasGenerateur{"ll", 0.0, 0.01},
                                           CasGenerateur{"mm", 0.05, 1.0}));

// Au bout libre, le kink revient antikink : l'enroulement passe de +2π à -2π.
TEST(Scenarios, ReflexionSurUnBoutLibre)
{
    Experience e;
    prepare(&e.s, "uu");
    std::vector<double> psi = champ(&e.s);
    EXPECT_TRUE(procheDe(DEUXPI, psi.back() - psi.front(), 0.05));
    avance(&e.s, 8.0);
    psi = champ(&e.s);
    EXPECT_TRUE(procheDe(-DEUXPI, psi.back() - psi.front(), 0.3));
}

// ---------------------------------------------------------------------------

TEST(EtatsPrepares, EmplacementsAuComplet)
{
    std::set<std::string> attendus = {"aaa", "bbb", "ccc", "ddd"};
    for (char c = 'a'; c <= 'z'; c++)
        attendus.insert(std::string(2, c));
    std::set<std::string> trouves;
    for (int j = 0; j < NOMBRE_ETATS_PREPARES; j++) {
        EXPECT_TRUE(trouves.insert(ETATS_PREPARES[j].nom).second) << ETATS_PREPARES[j].nom;
        EXPECT_GT(std::strlen(ETATS_PREPARES[j].titre), 0u);
    }
    EXPECT_EQ(attendus, trouves);

    systeme s{};
    EXPECT_EQ(1, scenarioPrepare(&s, "a"));
    EXPECT_EQ(1, scenarioPrepare(&s, nullptr));
    EXPECT_EQ(0, s.chaine.nombre);
}

// Chaque lien qui agit ne voit qu'une petite différence d'angles.
TEST(EtatsPrepares, AucunLienNePorteUnTour)
{
    for (int j = 0; j < NOMBRE_ETATS_PREPARES; j++) {
        Experience e;
        prepare(&e.s, ETATS_PREPARES[j].nom);
        const bool fermeture =
            e.s.libreFixe == LIMITES_PERIODIQUES || e.s.libreFixe == EXTREMITES_FIXES;
        const chaine &c = e.s.chaine;
        for (int i = 0; i < c.nombre; i++) {
            const int suivant = (i + 1) % c.nombre;
            if (suivant != 0 || fermeture) {
                const double delta = c.actuel[i] - (c.dephasage[i] + c.actuel[suivant]);
                EXPECT_LT(std::fabs(delta), DELTA_MAX) << ETATS_PREPARES[j].nom << " lien " << i;
            }
        }
    }
}

} // namespace
