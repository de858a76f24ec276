// tests/modele/sinus_test.cpp — le sinus de la trajectoire : chaque jeu
// d'instructions du passage que ce processeur exécute, la voie en C pur de
// libsleef et l'en-tête en ligne que compile la page donnent les mêmes bits
// sur des angles de toutes sortes (grands, négatifs, ±0, sous-normaux, NaN,
// ±infini) ; le passage vectoriel rend, bit pour bit, les angles du calcul
// pendule par pendule ; le jeu choisi est le plus large du processeur.
#include "commun.h"

#include "modele/parametres.h" // equations
#include "modele/passe.h"
#include "modele/sinus.h"

#include <cfloat>  // DBL_MIN, DBL_MAX, DBL_TRUE_MIN
#include <cmath>   // std::sin(), std::ldexp(), INFINITY, NAN
#include <cstdint> // uint64_t
#include <cstdlib> // getenv()
#include <cstring> // memcmp(), memcpy()
#include <random>  // mt19937_64
#include <vector>

namespace
{

// SLEEF garantit 1 ulp, la bibliothèque C moins : deux ulp d'écart au plus.
constexpr double TOL_ULP_SINUS = 2.0;

bool memesBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

::testing::AssertionResult memeValeur(const char *quoi, double angle, double attendu, double obtenu)
{
    if (memesBits(attendu, obtenu))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << quoi << "(" << std::hexfloat << angle
                                         << ") : " << obtenu << " au lieu de " << attendu;
}

// Les angles essayés : valeurs particulières, puissances de deux de toutes
// les grandeurs et de part et d'autre, multiples de π/2 et leurs voisins,
// angles de la chaîne, motifs de bits au hasard (graine fixe). Un nombre
// impair : chaque jeu finit par des angles seuls.
std::vector<double> angles()
{
    std::vector<double> a = {0.0,
                             -0.0,
                             INFINITY,
                             -INFINITY,
                             NAN,
                             -NAN,
                             DBL_TRUE_MIN,
                             -DBL_TRUE_MIN,
                             DBL_MIN,
                             -DBL_MIN,
                             0x1.fffffffffffffp-1023, // le plus grand sous-normal
                             DBL_MAX,
                             -DBL_MAX,
                             1e22,
                             -1e22,
                             0x1p52,
                             1e15,
                             1e9,
                             123456789.0};
    for (int e = -1074; e <= 1023; e++)
        for (double m : {1.0, -1.0, 1.5, -1.3})
            a.push_back(std::ldexp(m, e));
    for (int k = -2000; k <= 2000; k++) {
        const double x = k * 1.5707963267948966;
        a.push_back(x);
        a.push_back(std::nextafter(x, INFINITY));
        a.push_back(std::nextafter(x, -INFINITY));
    }
    std::mt19937_64 hasard(20261102u);
    std::uniform_real_distribution<double> chaine(-8 * 3.14159265358979, 8 * 3.14159265358979);
    for (int i = 0; i < 60000; i++)
        a.push_back(chaine(hasard));
    for (int i = 0; i < 30001; i++) {
        const uint64_t bits = hasard();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        a.push_back(x);
    }
    if (a.size() % 2 == 0)
        a.push_back(0.5);
    return a;
}

// Chaque jeu exécutable, sur toute la table et sur des colonnes courtes ou
// mal alignées (les angles qui restent après le dernier vecteur entier),
// donne les bits de la voie en C pur, pour le sinus comme pour le cosinus ;
// celle-ci ceux de l'en-tête en ligne.
TEST(Sinus, MemesBitsPourTousLesJeuxEtLaPage)
{
    const std::vector<double> x = angles();
    const int n = static_cast<int>(x.size());
    struct fonction {
        const char *nom;
        double (*scalaire)(double);
        void (*colonne)(jeuInstructions, const double *, double *, int);
    };
    const fonction fonctions[] = {{"sinus", sinusDeterministe, passeSinusJeu},
                                  {"cosinus", cosinusDeterministe, passeCosinusJeu}};
    int essayes = 0;
    for (int j = JEU_C; j < JEUX; j++) {
        const jeuInstructions jeu = static_cast<jeuInstructions>(j);
        if (!passeJeuExecutable(jeu))
            continue; // pas sur ce processeur : voir tests/processeurs/
        essayes++;
        for (const fonction &f : fonctions) {
            SCOPED_TRACE(::testing::Message() << passeNomJeu(jeu) << ", " << f.nom);
            std::vector<double> y(x.size(), 7.0);
            f.colonne(jeu, x.data(), y.data(), n);
            for (int i = 0; i < n; i++)
                ASSERT_TRUE(memeValeur(f.nom, x[i], f.scalaire(x[i]), y[i])) << "angle " << i;
            for (int debut = 0; debut < 3; debut++)
                for (int longueur = 0; longueur <= 17; longueur++) {
                    std::vector<double> court(static_cast<size_t>(longueur) + 1, 7.0);
                    f.colonne(jeu, x.data() + debut, court.data(), longueur);
                    for (int i = 0; i < longueur; i++)
                        ASSERT_TRUE(
                            memeValeur(f.nom, x[debut + i], f.scalaire(x[debut + i]), court[i]))
                            << debut << " + " << i;
                    EXPECT_EQ(7.0, court[longueur]) << "écrit au-delà de " << longueur;
                }
        }
    }
    EXPECT_GE(essayes, 2); // le C pur et, sur amd64, au moins SSE2

#if defined(VORN2_SINUS_EN_LIGNE)
    // Un NaN reste un NaN, mais son signe n'est pas garanti : les NaN que
    // forment WebAssembly et amd64 n'ont déjà pas le même.
    auto memeNombre = [](const char *quoi, double angle, double a, double b) {
        return (std::isnan(a) && std::isnan(b)) ? ::testing::AssertionSuccess()
                                                : memeValeur(quoi, angle, a, b);
    };
    for (int i = 0; i < n; i++) {
        ASSERT_TRUE(
            memeNombre("sinus en ligne", x[i], sinusDeterministe(x[i]), sinusEnLigne(x[i])));
        ASSERT_TRUE(
            memeNombre("cosinus en ligne", x[i], cosinusDeterministe(x[i]), cosinusEnLigne(x[i])));
    }
#else
    GTEST_SKIP() << "en-tête en ligne de SLEEF absent (bash scripts/sleef.sh) : la page n'est pas "
                    "comparée";
#endif
}

// Ce que rend SLEEF : les valeurs particulières de sin et cos, et, sur les
// angles de la chaîne, le sinus de la bibliothèque C à deux ulp près.
TEST(Sinus, ValeursDeSinusEtCosinus)
{
    EXPECT_TRUE(memesBits(0.0, sinusDeterministe(0.0)));
    EXPECT_TRUE(memesBits(-0.0, sinusDeterministe(-0.0)));
    EXPECT_TRUE(memesBits(DBL_TRUE_MIN, sinusDeterministe(DBL_TRUE_MIN)));
    EXPECT_TRUE(memesBits(1.0, cosinusDeterministe(0.0)));
    for (double x : {INFINITY, -INFINITY, NAN}) {
        EXPECT_TRUE(std::isnan(sinusDeterministe(x))) << x;
        EXPECT_TRUE(std::isnan(cosinusDeterministe(x))) << x;
    }
    std::mt19937_64 hasard(7u);
    std::uniform_real_distribution<double> chaine(-30.0, 30.0);
    for (int i = 0; i < 100000; i++) {
        const double x = chaine(hasard);
        const double s = std::sin(x), c = std::cos(x);
        ASSERT_TRUE(
            procheDe(s, sinusDeterministe(x),
                     TOL_ULP_SINUS * (std::nextafter(std::fabs(s), INFINITY) - std::fabs(s))))
            << std::hexfloat << x;
        ASSERT_TRUE(
            procheDe(c, cosinusDeterministe(x),
                     TOL_ULP_SINUS * (std::nextafter(std::fabs(c), INFINITY) - std::fabs(c))))
            << std::hexfloat << x;
    }
}

// Des colonnes de chaîne tirées au hasard, quelques angles infinis ou NaN.
struct colonnesHasard {
    std::vector<double> ancien, actuel, nouveau;
    std::vector<float> dephasage, kapa, alpha, gamma;
    passeColonnes colonnes()
    {
        return {ancien.data(), actuel.data(), nouveau.data(), dephasage.data(),
                kapa.data(),   alpha.data(),  gamma.data(),   3.1e-6f};
    }
};

colonnesHasard tire(int n, std::mt19937_64 &hasard)
{
    std::uniform_real_distribution<double> angle(-4 * 6.283185307179586, 4 * 6.283185307179586);
    std::uniform_real_distribution<double> petit(-0.01, 0.01);
    colonnesHasard c;
    for (int i = 0; i < n; i++) {
        c.actuel.push_back(angle(hasard));
        c.ancien.push_back(c.actuel.back() + petit(hasard));
        c.dephasage.push_back(i % 5 == 0 ? static_cast<float>(angle(hasard)) : 0.0f);
        c.kapa.push_back(static_cast<float>(-1.2e-3 * (1.5 + petit(hasard) * 50)));
        c.alpha.push_back(static_cast<float>(-2.2e-4 * (1.0 + petit(hasard) * 50)));
        c.gamma.push_back(static_cast<float>(-4.7e-5 * (1.0 + petit(hasard) * 50)));
    }
    c.nouveau.assign(static_cast<size_t>(n), 0.0);
    if (n > 20) {
        c.actuel[11] = NAN;
        c.actuel[13] = INFINITY;
        c.ancien[17] = -INFINITY;
        c.actuel[19] = -0.0;
        c.ancien[19] = -0.0;
    }
    return c;
}

// Le passage de chaque jeu exécutable rend, bit pour bit, les angles du C
// pur, pour toutes les forces locales, toutes les longueurs d'intervalle
// (vecteurs entiers ou non) et des chaînes de la taille du programme.
TEST(Passe, MemesAnglesPourTousLesJeux)
{
    std::mt19937_64 hasard(20261103u);
    for (int equation = EQUATION_SINUS; equation <= EQUATION_RESSORTS_BIS; equation++)
        for (int n : {3, 4, 5, 9, 10, 11, 17, 18, 26, 601, 700}) {
            SCOPED_TRACE(::testing::Message()
                         << "équation " << equation << ", " << n << " pendules");
            const colonnesHasard c = tire(n, hasard);
            colonnesHasard attendu = c;
            const passeColonnes ca = attendu.colonnes();
            passeImposeJeu(JEU_C);
            passeInterieure(&ca, equation, 1, n - 1);
            for (int j = JEU_SSE2; j < JEUX; j++) {
                const jeuInstructions jeu = static_cast<jeuInstructions>(j);
                if (!passeJeuExecutable(jeu))
                    continue;
                SCOPED_TRACE(passeNomJeu(jeu));
                colonnesHasard obtenu = c;
                const passeColonnes co = obtenu.colonnes();
                passeImposeJeu(jeu);
                ASSERT_EQ(jeu, passeJeu());
                passeInterieure(&co, equation, 1, n - 1);
                for (int i = 0; i < n; i++)
                    ASSERT_TRUE(
                        memeValeur("nouveau", c.actuel[i], attendu.nouveau[i], obtenu.nouveau[i]))
                        << "pendule " << i;
            }
        }
    passeImposeJeu(JEUX);
    EXPECT_EQ(passeJeuProcesseur(), passeJeu());
}

// Le jeu choisi est exécutable et aucun plus large ne l'est ; c'est celui du
// passage tant qu'aucun n'est imposé. Sous un autre
// processeur (tests/processeurs/, qemu-user), VORN2_JEU_ATTENDU dit lequel
// il doit être.
TEST(Passe, LeJeuLePlusLargeDuProcesseur)
{
    const jeuInstructions jeu = passeJeuProcesseur();
    EXPECT_EQ(jeu, passeJeu());
    EXPECT_TRUE(passeJeuExecutable(jeu));
    for (int j = jeu + 1; j < JEUX; j++)
        EXPECT_FALSE(passeJeuExecutable(static_cast<jeuInstructions>(j)))
            << passeNomJeu(static_cast<jeuInstructions>(j));
    EXPECT_FALSE(passeJeuExecutable(JEUX));
    EXPECT_STREQ("?", passeNomJeu(JEUX));
    const char *attendu = std::getenv("VORN2_JEU_ATTENDU");
    if (attendu != nullptr) {
        EXPECT_STREQ(attendu, passeNomJeu(jeu));
    }
}

} // namespace
