// tests/mesure/jonction_test.cpp — la jonction mesurée : la courbe
// courant–tension d'un fluxon sur l'anneau (sa vitesse est celle de sa trace
// dans le même balayage, monte avec γ, reste sous c0 et suit McLaughlin et
// Scott), le spectre d'une chaîne bruitée au repos face à la relation de
// dispersion dans les quatre sortes de limites, le générateur du bruit, et
// une courbe partagée en parts puis jointe, égale à la courbe d'un seul tenant.
#include "outil.h"

#include <algorithm> // std::count()
#include <cmath>

#include <fftw3.h> // la référence des transformées

#include "mesure/bruit.h"
#include "mesure/commandes.h" // commandeCherche() : les mots de courbe
#include "mesure/courbe.h"
#include "mesure/deroulement.h"
#include "mesure/grandeurs.h" // grandeursLigne()
#include "mesure/mots.h"
#include "mesure/spectre.h"
#include "modele/constantes.h" // DEUXPI, PI
#include "modele/parametres.h" // modes des limites et des équations
#include "modele/scenarios.h"
#include "modele/systeme.h"

namespace
{

// Relative : vitesse tirée de la tension contre celle de la trace (écart vu : 2e-4).
constexpr double TOL_TRACE = 0.002;
// Relative : la marche du fluxon contre le continu, discrétude et rayonnement
// compris (écart vu : 0,8 % à γ = 0,6).
constexpr double TOL_PREDICTION = 0.02;
constexpr double TOL_DISPERSION = 0.01;   // relative : le pic de chaque mode contre la relation
constexpr double BRUIT = 0.01;            // rad : la chaîne reste linéaire
constexpr double TOL_TRANSFORMEE = 1e-13; // par point transformé, entrées de l'ordre de 1

// La chaîne d'un essai, rendue à la fin, console muette.
struct chaineEssai {
    systeme s{};
    ~chaineEssai()
    {
        captureConsole muette;
        if (s.chaine.nombre > 0)
            systemeSuppression(&s);
    }
};

// Réglages d'une courbe lus comme l'outil les lit.
reglages reglagesDe(std::vector<std::string> mots)
{
    reglages r;
    reglagesInitialise(&r);
    std::vector<const char *> c;
    for (const std::string &m : mots)
        c.push_back(m.c_str());
    std::string erreur;
    EXPECT_EQ(0, motsLecture(&r, commandeCherche("courbe")->mots, static_cast<int>(c.size()),
                             c.data(), &erreur))
        << erreur;
    return r;
}

// La position du kink sur une ligne de phases : là où θ mod 2π monte à
// travers π entre deux voisins de l'anneau ; -1 sans kink.
double positionDuKink(const std::vector<float> &phases)
{
    const int n = static_cast<int>(phases.size());
    for (int j = 0; j < n; j++) {
        const double a = phases[static_cast<size_t>(j)];
        const double b = phases[static_cast<size_t>((j + 1) % n)];
        if (a < PI && b >= PI && b - a < PI)
            return j + (PI - a) / (b - a);
    }
    return -1.0;
}

// Suit le kink pendant les cycles mesurés de chaque point : la distance
// parcourue (déroulée autour de l'anneau) et le temps.
struct trace {
    long rang = -1;
    double avant = 0.0, parcouru = 0.0;
    long cycles = 0;
    bool perdu = false;
    std::vector<double> vitesses; // une par point, sites par unité de temps
    double dureeCycle = 0.0;
};

void suitLeKink(void *contexte, const systeme *s, const pointCourbe *p, bool mesure)
{
    trace *t = static_cast<trace *>(contexte);
    std::vector<float> phases(static_cast<size_t>(s->nombre));
    grandeursLigne(s, GRANDEUR_PHASE, phases.data());
    const double x = positionDuKink(phases);
    if (x < 0.0) {
        t->perdu = true;
        return;
    }
    if (p->rang != t->rang) { // un nouveau point : le précédent est fini
        if (t->rang >= 0)
            t->vitesses.push_back(t->parcouru / (t->cycles * t->dureeCycle));
        t->rang = p->rang;
        t->parcouru = 0.0;
        t->cycles = 0;
    }
    // La trace part de la position à la fin du dernier cycle écarté.
    if (mesure) {
        double d = x - t->avant;
        d -= s->nombre * std::round(d / s->nombre);
        t->parcouru += d;
        t->cycles++;
    }
    t->avant = x;
}

TEST(Courbe, LaVitesseDuFluxonEstCelleDeSaTraceMonteAvecGammaEtResteSousC0)
{
    chaineEssai c;
    {
        captureConsole muette;
        ASSERT_EQ(0, scenarioPrepare(&c.s, "dd")); // 150 pendules, anneau, un tour, dissipation
    }
    ASSERT_EQ(LIMITES_PERIODIQUES, c.s.libreFixe);
    ASSERT_EQ(DISSIPATION_UNIFORME, c.s.modeDissipation);
    const reglages r = reglagesDe({"gamma", "0.1:0.6:0.1", "attente", "6", "temps", "4"});
    planCourbe plan;
    std::string erreur;
    ASSERT_EQ(0, courbePlan(&r, &c.s, &plan, &erreur)) << erreur;
    ASSERT_EQ(6u, plan.points.size());
    trace t;
    t.dureeCycle = plan.pasParCycle * static_cast<double>(c.s.moteurs.dt);
    const suiviCourbe suivi = {suitLeKink, &t};
    courbeAdiabatique(&c.s, &plan, &suivi);
    t.vitesses.push_back(t.parcouru / (t.cycles * t.dureeCycle));
    ASSERT_FALSE(t.perdu) << "le kink a disparu d'une ligne de phases";
    ASSERT_EQ(plan.points.size(), t.vitesses.size());

    const double c0 = courbeCelerite(&c.s);
    double precedente = 0.0;
    for (size_t i = 0; i < plan.points.size(); i++) {
        const pointCourbe &p = plan.points[i];
        // La trace recule : un kink va vers les i décroissants quand le courant
        // fait tourner les pendules vers les angles croissants.
        const double trace = -t.vitesses[i];
        EXPECT_TRUE(procheDe(trace, p.vitesse, TOL_TRACE * trace)) << "γ = " << p.gamma;
        EXPECT_GT(p.vitesse, precedente) << "γ = " << p.gamma;
        EXPECT_LT(p.vitesse, c0) << "γ = " << p.gamma;
        const double u = courbePrediction(&c.s, p.gamma);
        EXPECT_TRUE(procheDe(u, p.vitesse, TOL_PREDICTION * u)) << "γ = " << p.gamma;
        precedente = p.vitesse;
    }
}

// Les parts d'une courbe de points indépendants, chacune un processus,
// jointes par joindre : le fichier d'un seul tenant, octet pour octet.
TEST(Courbe, LesPartsJointesSontLaCourbeDUnSeulTenant)
{
    travailTemporaire t;
    const std::vector<std::string> mots = {"courbe",  "etat", "dd",    "gamma", "0.05:0.6:0.05",
                                           "attente", "0.5",  "temps", "0.5",   "independant"};
    std::vector<std::string> tout = mots;
    tout.insert(tout.end(), {"sortie", "entier.csv", "graphique", "entier.png"});
    const processus un = mesure(t, tout);
    ASSERT_EQ(0, un.statut) << un.erreur;
    const std::string entier = contenuDe(t.chemin() / "entier.csv");
    ASSERT_EQ(13, std::count(entier.begin(), entier.end(), '\n')) << "en-tête et douze points";
    const imageRvb figure = litPng(t.chemin() / "entier.png");
    EXPECT_EQ(1000, figure.largeur);
    EXPECT_EQ(750, figure.hauteur);

    std::vector<std::string> joindre = {"joindre", "sortie", "joint.csv"};
    // Cinq parts pour douze points : des parts de tailles inégales.
    for (int k = 5; k >= 1; k--) {
        std::vector<std::string> part = mots;
        part.insert(part.end(), {"partie", std::to_string(k) + "/5"});
        const processus p = mesure(t, part);
        ASSERT_EQ(0, p.statut) << p.erreur;
        const std::string nom = "courbe_dd_partie" + std::to_string(k) + "de5.csv";
        EXPECT_NE(std::string::npos, p.erreur.find(nom)) << "nom par défaut d'une part";
        joindre.push_back(nom); // dans le désordre : joindre range par γ
    }
    const processus j = mesure(t, joindre);
    ASSERT_EQ(0, j.statut) << j.erreur;
    EXPECT_EQ(entier, contenuDe(t.chemin() / "joint.csv"));
}

struct casSpectre {
    const char *nom;
    int equation;
    int limites;
};

void PrintTo(const casSpectre &c, std::ostream *flux)
{
    *flux << c.nom;
}

class Spectre : public ::testing::TestWithParam<casSpectre>
{
};

// Une chaîne au repos à l'angle 0, bruitée : chaque mode propre oscille à
// la pulsation de la relation de dispersion.
TEST_P(Spectre, LesPicsSuiventLaRelationDeDispersion)
{
    const casSpectre &cas = GetParam();
    chaineEssai c;
    spectreChaine sp;
    {
        captureConsole muette;
        scenarioInitialise(&c.s, 48, cas.equation);
        c.s.libreFixe = cas.limites;
        ASSERT_EQ(0, scenarioCreation(&c.s));
        scenarioUniforme(&c.s, 0.0);
        bruitAjoute(&c.s, BRUIT, 1);
        ASSERT_EQ(0, spectrePrepare(&c.s, &sp));
        deroulement d;
        const int pas = spectrePas(&c.s);
        deroulementDebut(&d, &c.s, pas, spectreCycles(SPECTRE_TEMPS_DEFAUT, pas, c.s.moteurs.dt));
        d.terminal = false;
        spectreEnregistre(&c.s, &d, &sp);
        ASSERT_EQ(0, spectreAnalyse(&c.s, &sp));
    }
    const double w0 = std::sqrt(double(c.s.gravitation) / c.s.longueur);
    const bool gap = cas.equation == EQUATION_SINUS || cas.equation == EQUATION_HARMONIQUE;
    double plusBasse = 1e300;
    int comptes = 0;
    for (const picSpectre &q : sp.pics) {
        ASSERT_GT(q.k, -1e-12);
        ASSERT_LT(q.k, PI + 1e-12);
        if (q.theorie == 0.0) // la rotation d'ensemble d'une chaîne sans force locale
            continue;
        EXPECT_TRUE(procheDe(q.theorie, q.omega, TOL_DISPERSION * q.theorie)) << "k = " << q.k;
        plusBasse = std::min(plusBasse, q.omega);
        comptes++;
    }
    EXPECT_GE(comptes, sp.modes - 1);
    if (gap)
        EXPECT_GT(plusBasse, 0.99 * w0) << "le bas de la bande est ω0";
    else
        EXPECT_LT(plusBasse, 0.5 * w0) << "sans force locale, pas de bande interdite";
}

INSTANTIATE_TEST_SUITE_P(
    Mesure, Spectre,
    ::testing::Values(casSpectre{"sinusAnneau", EQUATION_SINUS, LIMITES_PERIODIQUES},
                      casSpectre{"sinusLibre", EQUATION_SINUS, EXTREMITES_LIBRES},
                      casSpectre{"sinusFixe", EQUATION_SINUS, EXTREMITES_FIXES},
                      casSpectre{"sinusDernierFixe", EQUATION_SINUS, PREMIER_LIBRE_DERNIER_FIXE},
                      casSpectre{"harmoniqueLibre", EQUATION_HARMONIQUE, EXTREMITES_LIBRES},
                      casSpectre{"harmoniquePremierFixe", EQUATION_HARMONIQUE,
                                 PREMIER_FIXE_DERNIER_LIBRE},
                      casSpectre{"ressortsLibres", EQUATION_RESSORTS, EXTREMITES_LIBRES},
                      casSpectre{"ressortsFixes", EQUATION_RESSORTS, EXTREMITES_FIXES}),
    [](const ::testing::TestParamInfo<casSpectre> &info) { return std::string(info.param.nom); });

// Les DFT complexes par paires de relevés rendent, mode pour mode, les
// transformées réelles de FFTW : longueurs paires, impaires, première (601),
// nombre de relevés pair et impair.
TEST(Spectre, LesTransformeesParPairesSontCellesDeFftw)
{
    struct genre {
        int limites;
        fftw_r2r_kind r2r; // sans objet pour l'anneau
    };
    const genre genres[] = {{LIMITES_PERIODIQUES, FFTW_R2HC},
                            {EXTREMITES_LIBRES, FFTW_REDFT10},
                            {EXTREMITES_FIXES, FFTW_RODFT00},
                            {PREMIER_LIBRE_DERNIER_FIXE, FFTW_REDFT01}};
    generateur g;
    generateurInitialise(&g, 7);
    for (const genre &k : genres)
        for (int n : {1, 2, 5, 8, 601})
            for (int lignes : {1, 6, 131}) {
                const int M = k.limites == LIMITES_PERIODIQUES ? n / 2 + 1 : n;
                const int L = k.limites == PREMIER_LIBRE_DERNIER_FIXE ? 2 * n + 1 : n;
                std::vector<double> releves(static_cast<size_t>(lignes) * n);
                for (double &x : releves)
                    x = generateurTirage(&g);
                const int composantes = k.limites == LIMITES_PERIODIQUES ? 2 : 1;
                std::vector<double> series(static_cast<size_t>(M) * lignes * composantes);
                ASSERT_EQ(0, spectreEspace(k.limites, n, lignes, releves.data(), series.data(),
                                           static_cast<size_t>(lignes)));
                double ecart = 0.0;
                for (int j = 0; j < lignes; j++) {
                    const double *x = &releves[static_cast<size_t>(j) * n];
                    std::vector<double> reference(2 * static_cast<size_t>(L) + 2, 0.0);
                    if (k.limites == LIMITES_PERIODIQUES) {
                        std::vector<double> entree(x, x + n);
                        fftw_complex *sortie = reinterpret_cast<fftw_complex *>(reference.data());
                        fftw_plan p = fftw_plan_dft_r2c_1d(n, entree.data(), sortie, FFTW_ESTIMATE);
                        fftw_execute(p);
                        fftw_destroy_plan(p);
                    } else {
                        std::vector<double> entree(static_cast<size_t>(L), 0.0);
                        for (int i = 0; i < n; i++)
                            entree[static_cast<size_t>(L == n ? i : 2 * i + 1)] = x[i];
                        fftw_plan p = fftw_plan_r2r_1d(L, entree.data(), reference.data(), k.r2r,
                                                       FFTW_ESTIMATE);
                        fftw_execute(p);
                        fftw_destroy_plan(p);
                    }
                    for (int m = 0; m < M; m++)
                        for (int c = 0; c < composantes; c++)
                            ecart = std::max(
                                ecart,
                                std::fabs(
                                    series[(static_cast<size_t>(m) * lignes + j) * composantes +
                                           c] -
                                    reference[static_cast<size_t>(m) * composantes + c]));
                }
                EXPECT_LT(ecart, TOL_TRANSFORMEE * n)
                    << "limites " << k.limites << ", n = " << n << ", " << lignes << " relevés";
            }
}

// Les mêmes nombres partout : splitmix64 de graine 0 (ses valeurs publiées),
// puis la correspondance exacte vers [-1, 1).
TEST(Bruit, LesTiragesSontCeuxDeSplitmix64)
{
    generateur g;
    generateurInitialise(&g, 0);
    EXPECT_EQ(0xE220A8397B1DCDAFull, generateurSuivant(&g));
    EXPECT_EQ(0x6E789E6AA1B965F4ull, generateurSuivant(&g));
    EXPECT_EQ(0x06C45D188009454Full, generateurSuivant(&g));
    generateurInitialise(&g, 0);
    EXPECT_EQ(2.0 * double(0xE220A8397B1DCDAFull >> 11) * 0x1.0p-53 - 1.0, generateurTirage(&g));
    // La graine change tout ; le tirage reste dans [-1, 1).
    generateurInitialise(&g, 1);
    double plusPetit = 1.0, plusGrand = -1.0;
    for (int i = 0; i < 10000; i++) {
        const double x = generateurTirage(&g);
        plusPetit = std::min(plusPetit, x);
        plusGrand = std::max(plusGrand, x);
    }
    EXPECT_GE(plusPetit, -1.0);
    EXPECT_LT(plusGrand, 1.0);
    EXPECT_LT(plusPetit, -0.99);
    EXPECT_GT(plusGrand, 0.99);
}

} // namespace
