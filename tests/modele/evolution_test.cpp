// tests/modele/evolution_test.cpp — le pas de temps : identité au bit près
// avec l'ancien pas pendule par pendule (tests/reference/anneau.h), colonnes
// gardées en place, conditions aux limites, générateur, injection d'un
// fluxon, bornage, et la physique vérifiée par le modèle lui-même (énergie,
// fréquences propres).
#include "systeme_test_outils.h"

#include "modele/constantes.h" // DEUXPI
#include "modele/passe.h"      // passeImposeJeu()
#include "reference/anneau.h"

#include <array>
#include <cmath>   // sin(), cos(), sqrt(), exp(), NAN
#include <cstdint> // uint64_t
#include <cstring> // memcmp()
#include <random>  // mt19937
#include <vector>

namespace
{

constexpr float DT = parametreDefaut(&PARAMETRE_DT);
constexpr float GRAVITATION = parametreDefaut(&PARAMETRE_GRAVITATION);
constexpr float FREQUENCE = parametreDefaut(&PARAMETRE_FREQUENCE);
constexpr double TOL_FREQUENCE = 1e-3; // relative, sur quelques dizaines de périodes
constexpr double TOL_ENERGIE = 5e-3;   // relative, oscillation propre du schéma
constexpr double TOL_DERIVE = 1e-4;    // relative, écart des moyennes début / fin

// Système de n pendules démarré comme le programme, puis rangé selon les
// conditions voulues, sans rien écrire.
struct Chaine : SystemeEssai {
    explicit Chaine(int n, int equation = EQUATION_SINUS, int libreFixe = EXTREMITES_LIBRES)
        : SystemeEssai(n, equation)
    {
        demarre();
        sortieDe([&] { changeLibreFixe(&s, libreFixe); });
    }
    void evolue(int pas)
    {
        systemeEvolution(&s, pas);
    }
};

// L'anneau de référence d'un système, rendu à la fin de la portée.
struct Reference {
    anneauReference a{};
    explicit Reference(const systeme *s)
    {
        anneauDepuis(&a, s);
    }
    ~Reference()
    {
        anneauSuppression(&a);
    }
    Reference(const Reference &) = delete;
    Reference &operator=(const Reference &) = delete;

    // Repart de l'état du système, après un changement qu'il a reçu.
    void refait(const systeme *s)
    {
        anneauSuppression(&a);
        anneauDepuis(&a, s);
    }
    void evolue(int pas)
    {
        anneauEvolution(&a, pas);
    }
};

// Deux valeurs de même type aux mêmes octets : -0.0 et +0.0 s'y distinguent,
// un NaN y est égal à lui-même.
template <typename T> bool memesOctets(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Un membre du pendule i, au bit près.
template <typename T>
::testing::AssertionResult memeMembre(int i, const char *nom, T attendu, T obtenu)
{
    if (memesOctets(attendu, obtenu))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pendule " << i << ", " << nom << " : " << std::hexfloat
                                         << obtenu << " au lieu de " << attendu;
}

// La chaîne du système et ses moteurs, au bit près, face à l'anneau de
// référence, membre par membre.
::testing::AssertionResult memeEtat(anneauReference &attendu, SystemeEssai &obtenu)
{
    const chaine &c = obtenu.c();
    const int longueur = anneauLongueur(&attendu);
    if (longueur != c.nombre)
        return ::testing::AssertionFailure() << c.nombre << " pendules au lieu de " << longueur;
    const maillonReference *e = attendu.premier;
    for (int i = 0; i < c.nombre; i++, e = e->suivant) {
        const penduleReference &a = e->pendule;
        const ::testing::AssertionResult membres[] = {
            memeMembre(i, "ancien", a.ancien, c.ancien[i]),
            memeMembre(i, "actuel", a.actuel, c.actuel[i]),
            memeMembre(i, "nouveau", a.nouveau, c.nouveau[i]),
            memeMembre(i, "dephasage", a.dephasage, c.dephasage[i]),
            memeMembre(i, "kapa", a.kapa, c.kapa[i]),
            memeMembre(i, "alpha", a.alpha, c.alpha[i]),
            memeMembre(i, "gamma", a.gamma, c.gamma[i]),
            memeMembre(i, "masse", a.masse, c.masse[i]),
            memeMembre(i, "longueur", a.longueur, c.longueur[i]),
            memeMembre(i, "formeDissipation", a.formeDissipation, c.formeDissipation[i])};
        for (const ::testing::AssertionResult &m : membres)
            if (!m)
                return m;
    }
    // Que des membres de quatre octets : pas de bourrage dans la comparaison.
    const moteurs &ma = attendu.moteurs, &mo = obtenu.s.moteurs;
    if (!memesOctets(ma, mo))
        return ::testing::AssertionFailure()
               << "moteurs : chrono " << std::hexfloat << mo.chrono << " au lieu de " << ma.chrono
               << ", phi " << mo.phi << " au lieu de " << ma.phi << ", générateur " << mo.generateur
               << " au lieu de " << ma.generateur << ", fluxon " << mo.fluxon << " au lieu de "
               << ma.fluxon << ", injecté " << mo.dephasage << " au lieu de " << ma.dephasage;
    return ::testing::AssertionSuccess();
}

TEST(Evolution, SansPasLeBornageAGitQuandMeme)
{
    for (int pas : {0, -5}) {
        Chaine c(5);
        for (int i = 0; i < c.c().nombre; i++)
            chainePose(&c.c(), i, 7.0f, 7.0f);
        c.evolue(pas);
        const float w = static_cast<float>(-DEUXPI);
        for (int i = 0; i < c.c().nombre; i++) {
            EXPECT_EQ(7.0 + w, c.c().ancien[i]);
            EXPECT_EQ(7.0 + w, c.c().actuel[i]);
            EXPECT_EQ(7.0 + w, c.c().nouveau[i]);
        }
        EXPECT_EQ(0.0f, c.s.moteurs.chrono);
    }
}

// Deux pendules : chacun est les deux voisins de l'autre ; la force du
// premier passe par son kapa (lien premier → dernier) et par celui du dernier
// (lien de fermeture). Des valeurs toutes différentes démasquent un câblage
// faux, dans le modèle comme dans la référence.
TEST(Evolution, DeuxPendules)
{
    Chaine c(2, EQUATION_SINUS, LIMITES_PERIODIQUES);
    sortieDe([&] { changeModeDissipation(&c.s, DISSIPATION_UNIFORME); });
    c.s.moteurs.etatJosephson = 1;
    chaine &p = c.c();
    ASSERT_EQ(2, p.nombre);
    chainePose(&p, 0, 0.1f, 0.2f);
    chainePose(&p, 1, -0.3f, 0.05f);
    p.kapa[0] = -0.003f;
    p.kapa[1] = -0.0011f;
    p.dephasage[0] = 0.7f;
    p.dephasage[1] = -0.4f;
    struct Avant {
        double ancien, actuel;
        float dephasage, kapa, gamma, alpha;
    };
    auto avant = [&p](int i) {
        return Avant{p.ancien[i], p.actuel[i], p.dephasage[i], p.kapa[i], p.gamma[i], p.alpha[i]};
    };
    const Avant a = avant(0), b = avant(1);
    Reference r(&c.s);

    c.evolue(1);
    r.evolue(1);

    const float courant =
        static_cast<float>(double(DT) * (parametreDefaut(&PARAMETRE_COURANT) * double(DT)) * 1);
    const double force0 =
        (a.actuel - b.actuel + b.dephasage) * b.kapa + (a.actuel - b.actuel - a.dephasage) * a.kapa;
    const double force1 =
        (b.actuel - a.actuel + a.dephasage) * a.kapa + (b.actuel - a.actuel - b.dephasage) * b.kapa;
    const double n0 = (((std::sin(a.actuel) * a.gamma + force0) + (a.actuel - a.ancien) * a.alpha) +
                       courant + 2 * a.actuel) -
                      a.ancien;
    const double n1 = (((std::sin(b.actuel) * b.gamma + force1) + (b.actuel - b.ancien) * b.alpha) +
                       courant + 2 * b.actuel) -
                      b.ancien;
    EXPECT_EQ(force0, anneauPendule(&r.a, 0)->forceCouplage);
    EXPECT_EQ(force1, anneauPendule(&r.a, 1)->forceCouplage);
    EXPECT_EQ(a.actuel, p.ancien[0]);
    EXPECT_EQ(n0, p.actuel[0]);
    EXPECT_EQ(n0, p.nouveau[0]);
    EXPECT_EQ(b.actuel, p.ancien[1]);
    EXPECT_EQ(n1, p.actuel[1]);
    EXPECT_NE(0.0f, p.alpha[0]);
    EXPECT_NE(0.0f, courant);
    EXPECT_TRUE(memeEtat(r.a, c));
}

// L'évolution rend, bit pour bit, ce que donnent les trois sous-pas de
// l'anneau dans leur ordre suivis du bornage, pour toutes les conditions aux
// limites, tous les modes du générateur et une injection en cours.
TEST(Evolution, IdentiqueAuxTroisSousPas)
{
    for (int n : {2, 3, 7})
        for (int libreFixe = PARAMETRE_LIBRE_FIXE.minimum;
             libreFixe <= PARAMETRE_LIBRE_FIXE.maximum; libreFixe++)
            for (int generateur = PARAMETRE_GENERATEUR.minimum;
                 generateur <= PARAMETRE_GENERATEUR.maximum; generateur++) {
                SCOPED_TRACE(::testing::Message() << n << " pendules, libreFixe " << libreFixe
                                                  << ", générateur " << generateur);
                Chaine a(n, EQUATION_SINUS, libreFixe), b(n, EQUATION_SINUS, libreFixe);
                for (Chaine *c : {&a, &b}) {
                    sortieDe([&] {
                        changeModeDissipation(&c->s, DISSIPATION_UNIFORME);
                        systemeInitialisePosition(&c->s, 3);
                        changeFluxon(&c->s, 1);
                        if (generateur == GENERATEUR_IMPULSION)
                            moteursImpulsion(&c->s.moteurs);
                        else
                            c->s.moteurs.generateur = generateur;
                    });
                    c->s.moteurs.etatJosephson = 1;
                    for (int i = 0; i < c->c().nombre; i++)
                        c->c().actuel[i] += 0.1 * double(i); // des angles tous différents
                }
                Reference r(&b.s);
                for (int appel = 0; appel < 8; appel++) {
                    a.evolue(53);
                    r.evolue(53);
                    ASSERT_TRUE(memeEtat(r.a, a)) << "appel " << appel;
                }
                // L'injection (372 pas) et l'impulsion (373 pas) se sont bien
                // terminées pendant la comparaison, dans le 8e appel (pas 372 à 424).
                EXPECT_EQ(0, a.s.moteurs.fluxon);
                if (generateur == GENERATEUR_IMPULSION) {
                    EXPECT_EQ(GENERATEUR_ETEINT, a.s.moteurs.generateur);
                }
            }
}

// Audit sur des chaînes tirées au hasard (graine fixe) : toutes équations,
// conditions aux limites, modes du générateur et de la dissipation, courant,
// injection, torsions et couplages inégaux, angles de plusieurs tours. Après
// chaque appel, la chaîne et les moteurs sont ceux de l'anneau de référence ;
// entre deux appels, un changement touche le système, d'où l'anneau repart
// (les deux étaient identiques au bit près). La première chaîne est plus
// longue que tout ce qu'acceptent les options.
TEST(Evolution, AuditDeConfigurationsAuHasard)
{
    std::mt19937 hasard(20261101u);
    auto entier = [&](int bas, int haut) {
        return bas + static_cast<int>(hasard() % static_cast<unsigned>(haut - bas + 1));
    };
    auto reel = [&](double bas, double haut) {
        return bas + (haut - bas) * (hasard() / 4294967296.0);
    };
    auto mode = [&](const parametreEntier &p) { return entier(p.minimum, p.maximum); };
    for (int essai = 0; essai < 48; essai++) {
        const int n = (essai == 0)       ? PARAMETRE_NOMBRE.maximum + 99
                      : (essai % 8 == 1) ? entier(300, PARAMETRE_NOMBRE.maximum)
                                         : entier(2, 40);
        const int equation = mode(PARAMETRE_EQUATION), libreFixe = mode(PARAMETRE_LIBRE_FIXE);
        const int generateur = mode(PARAMETRE_GENERATEUR);
        const int dissipation = mode(PARAMETRE_MODE_DISSIPATION), fluxon = entier(-1, 1),
                  courant = entier(-1, 1);
        SCOPED_TRACE(::testing::Message()
                     << "essai " << essai << " : " << n << " pendules, équation " << equation
                     << ", libreFixe " << libreFixe << ", générateur " << generateur
                     << ", dissipation " << dissipation << ", fluxon " << fluxon << ", courant "
                     << courant);
        std::vector<float> ancien, actuel, torsion, raideur;
        for (int i = 0; i < n; i++) {
            actuel.push_back(static_cast<float>(reel(-4 * DEUXPI, 4 * DEUXPI)));
            ancien.push_back(static_cast<float>(actuel.back() + reel(-0.01, 0.01)));
            torsion.push_back(entier(0, 3) == 0 ? static_cast<float>(reel(-DEUXPI, DEUXPI)) : 0.0f);
            raideur.push_back(static_cast<float>(reel(0.5, 1.5)));
        }
        Chaine a(n, equation, libreFixe), b(n, equation, libreFixe);
        for (Chaine *c : {&a, &b}) {
            sortieDe([&] {
                changeModeDissipation(&c->s, dissipation);
                changeFluxon(&c->s, fluxon);
                if (generateur == GENERATEUR_IMPULSION)
                    moteursImpulsion(&c->s.moteurs);
                else
                    c->s.moteurs.generateur = generateur;
                if (courant != 0)
                    moteursSensCourant(&c->s.moteurs, courant);
            });
            c->s.moteurs.etatJosephson = courant != 0;
            chaine &p = c->c();
            ASSERT_EQ(n, p.nombre);
            for (int i = 0; i < n; i++) {
                chainePose(&p, i, ancien[i], actuel[i]);
                p.dephasage[i] += torsion[i];
                p.kapa[i] = static_cast<float>(double(p.kapa[i]) * raideur[i]);
            }
        }
        Reference r(&b.s);
        for (int appel = 0; appel < 6; appel++) {
            const int pas = entier(0, 120);
            a.evolue(pas);
            r.evolue(pas);
            ASSERT_TRUE(memeEtat(r.a, a)) << "appel " << appel << ", " << pas << " pas";
            const int changement = entier(0, 5), quel = entier(0, n - 1),
                      equation2 = mode(PARAMETRE_EQUATION);
            const float facteur = entier(0, 1) ? 1.1f : 0.91f;
            sortieDe([&] {
                switch (changement) {
                case 0:
                    changeCouplage(&a.s, facteur);
                    break;
                case 1:
                    changeMasse(&a.s, facteur);
                    break;
                case 2:
                    changeGravitation(&a.s, facteur);
                    break;
                case 3:
                    a.s.equation = equation2;
                    break;
                case 4:
                    changeFluxon(&a.s, 1);
                    break;
                default: // le couplage d'un seul lien
                    a.c().kapa[quel] = static_cast<float>(double(a.c().kapa[quel]) * facteur);
                    break;
                }
            });
            r.refait(&a.s);
        }
    }
}

// Le bloc et les colonnes d'une chaîne, où ils sont.
std::array<const void *, 11> adresses(const chaine &c)
{
    return {c.bloc,     c.ancien, c.actuel, c.nouveau,          c.dephasage, c.masse,
            c.longueur, c.alpha,  c.kapa,   c.formeDissipation, c.gamma};
}

// Les colonnes ne bougent pas, quel que soit le nombre de pas (le pas fait
// tourner trois colonnes d'angles et les remet en place) : un pointeur gardé
// sur une colonne lit toujours l'état courant, nouveau est une copie
// d'actuel, et deux évolutions de suite rendent ce que rend la référence.
TEST(Evolution, ColonnesEnPlaceQuelQueSoitLeNombreDePas)
{
    for (int pas : {1, 2, 3, 4, 5})
        for (bool mene : {false, true}) {
            SCOPED_TRACE(::testing::Message() << pas << " pas, générateur " << mene);
            Chaine c(9, EQUATION_SINUS, mene ? EXTREMITES_FIXES : LIMITES_PERIODIQUES);
            chaine &p = c.c();
            for (int i = 0; i < p.nombre; i++)
                chainePose(&p, i, 0.1f * float(i), 0.1f * float(i) + 0.01f);
            if (mene)
                c.s.moteurs.generateur = GENERATEUR_SINUS;
            const chaine avant = p; // pour ses adresses
            const double depart = p.actuel[4];
            Reference r(&c.s);
            for (int appel = 0; appel < 2; appel++) {
                c.evolue(pas);
                r.evolue(pas);
                ASSERT_TRUE(memeEtat(r.a, c)) << "appel " << appel;
                EXPECT_EQ(adresses(avant), adresses(p));
                for (int i = 0; i < p.nombre; i++)
                    ASSERT_TRUE(memesOctets(p.actuel[i], p.nouveau[i])) << i;
            }
            EXPECT_NE(depart, p.actuel[4]); // les angles ont bien bougé
        }
}

// Chaque condition aux limites : les bouts tenus restent exactement à 0,
// les autres bougent.
TEST(Evolution, ConditionsAuxLimites)
{
    const struct {
        int libreFixe;
        bool premierTenu;
        bool dernierTenu;
    } cas[] = {{LIMITES_PERIODIQUES, false, false},
               {EXTREMITES_LIBRES, false, false},
               {EXTREMITES_FIXES, true, true},
               {PREMIER_LIBRE_DERNIER_FIXE, false, true},
               {PREMIER_FIXE_DERNIER_LIBRE, true, false}};
    for (const auto &cas1 : cas) {
        SCOPED_TRACE(cas1.libreFixe);
        Chaine c(12, EQUATION_SINUS, cas1.libreFixe);
        sortieDe([&] { systemeInitialisePosition(&c.s, 3); });
        const chaine &p = c.c();
        const int dernier = p.nombre - 1;
        for (int pas = 0; pas < 50; pas++) {
            c.evolue(1);
            if (cas1.premierTenu) {
                ASSERT_EQ(0.0, p.actuel[0]);
                ASSERT_EQ(0.0, p.ancien[0]);
            }
            if (cas1.dernierTenu) {
                ASSERT_EQ(0.0, p.actuel[dernier]);
            }
        }
        if (!cas1.premierTenu) {
            EXPECT_NE(2.0, p.actuel[0]);
        }
        if (!cas1.dernierTenu) {
            EXPECT_NE(2.0, p.actuel[dernier]);
        }
        EXPECT_NE(2.0, p.actuel[5]);
    }
}

// Générateur allumé : le premier suit le signal quelles que soient les
// conditions aux limites ; le carré part de -amplitude.
TEST(Evolution, GenerateurMeneLePremier)
{
    Chaine c(10, EQUATION_SINUS, EXTREMITES_FIXES);
    sortieDe([&] { moteursChangeGenerateur(&c.s.moteurs, 2); });
    // Gardés d'une évolution à l'autre : les colonnes ne bougent pas.
    const double *actuel = c.c().actuel;
    const double *ancien = c.c().ancien;
    c.evolue(1);
    EXPECT_EQ(double(-0.77f), actuel[0]);
    EXPECT_EQ(-0.77f, static_cast<float>(ancien[0]));
    c.evolue(50); // phase 2π f 51 dt ≈ 0.86 : signal positif
    EXPECT_EQ(static_cast<double>(0.77f), actuel[0]);

    sortieDe([&] { moteursChangeGenerateur(&c.s.moteurs, GENERATEUR_SINUS); });
    for (int pas = 0; pas < 200; pas++) {
        const float theta = static_cast<float>(DEUXPI * c.s.moteurs.frequence * c.s.moteurs.chrono);
        c.evolue(1);
        ASSERT_EQ(static_cast<float>(0.77f * std::sin(static_cast<double>(theta))), actuel[0])
            << pas;
    }
}

// Une impulsion dure une période, quelle que soit la découpe en appels :
// avec f = 2.4459968 et dt = 0.0011, 1/(f dt) ≈ 371.7, la phase dépasse 2π
// au 373e pas (horloge de 372 dt), qui éteint le générateur.
TEST(Evolution, ImpulsionDUnePeriode)
{
    const int pasAttendus = 373;
    for (int parAppel : {1, 7, 100, 372, 373, 601}) {
        SCOPED_TRACE(parAppel);
        Chaine c(20, EQUATION_SINUS, PREMIER_FIXE_DERNIER_LIBRE);
        sortieDe([&] { moteursImpulsion(&c.s.moteurs); });
        const double *actuel = c.c().actuel;
        int pas = 0;
        while (c.s.moteurs.generateur == GENERATEUR_IMPULSION && pas < 3 * pasAttendus) {
            const int n = std::min(parAppel, 3 * pasAttendus - pas);
            c.evolue(n);
            pas += n;
            if (c.s.moteurs.generateur == GENERATEUR_IMPULSION) {
                EXPECT_TRUE(
                    procheDe(PARAMETRE_AMPLITUDE.defaut *
                                 std::sin(DEUXPI * PARAMETRE_FREQUENCE.defaut * (pas - 1) * DT),
                             actuel[0], 1e-4));
            }
        }
        EXPECT_EQ(GENERATEUR_ETEINT, c.s.moteurs.generateur);
        // Terminée dans le bon appel, au bon pas.
        EXPECT_GE(pas, pasAttendus);
        EXPECT_LT(pas - parAppel, pasAttendus);
        if (parAppel == 1) {
            EXPECT_EQ(pasAttendus, pas);
            // Ensuite le premier est tenu (libreFixe 4).
            c.evolue(1);
            EXPECT_EQ(0.0, actuel[0]);
        }
    }
}

// Injection d'un tour : 372 pas, 371 incréments sur le premier lien, un peu
// moins de 2π en tout.
TEST(Evolution, InjectionDUnFluxon)
{
    for (int n : {1, -1}) {
        SCOPED_TRACE(n);
        Chaine c(30);
        sortieDe([&] { changeFluxon(&c.s, n); });
        const float delta = c.s.moteurs.deltaDephasage;
        EXPECT_EQ(static_cast<float>(DEUXPI * n * DT * FREQUENCE), delta);
        const float *dephasage = c.c().dephasage;
        float somme = 0.0f;
        for (int pas = 1; pas <= 371; pas++) {
            c.evolue(1);
            somme = static_cast<float>(double(somme) + delta);
            ASSERT_EQ(1, c.s.moteurs.fluxon) << pas;
            ASSERT_EQ(somme, dephasage[0]) << pas;
        }
        c.evolue(1);
        EXPECT_EQ(0, c.s.moteurs.fluxon);
        EXPECT_EQ(0.0f, c.s.moteurs.dephasage);
        EXPECT_EQ(somme, dephasage[0]);
        EXPECT_GT(std::fabs(dephasage[0]), DEUXPI - std::fabs(delta));
        EXPECT_LT(std::fabs(dephasage[0]), DEUXPI);
        for (int i = 1; i < c.c().nombre; i++)
            EXPECT_EQ(0.0f, dephasage[i]) << i;
    }
}

// Un premier pendule qui a fait un tour est ramené de -2π avec tous les
// autres, décalage rendu ; avec libreFixe 3, le dernier tenu est ramené aussi
// puis remis à 0 au pas suivant.
TEST(Evolution, BornageDUnTourComplet)
{
    Chaine c(8, EQUATION_SINUS, PREMIER_LIBRE_DERNIER_FIXE);
    chaine &p = c.c();
    const int dernier = p.nombre - 1;
    for (int i = 0; i < dernier; i++)
        chainePose(&p, i, 6.4f, 6.4f);
    chainePose(&p, dernier, 0.0f, 0.0f);
    const float w = static_cast<float>(-DEUXPI);
    EXPECT_EQ(w, systemeEvolutionJauge(&c.s, 0));
    for (int i = 0; i < dernier; i++)
        EXPECT_EQ(double(6.4f) + w, p.actuel[i]);
    EXPECT_EQ(double(w), p.actuel[dernier]);
    EXPECT_EQ(0.0f, systemeEvolutionJauge(&c.s, 1));
    EXPECT_EQ(0.0, p.actuel[dernier]);
    // Un angle sous un tour ne bouge pas.
    chainePose(&p, 0, -6.2f, -6.2f);
    EXPECT_EQ(0.0f, systemeEvolutionJauge(&c.s, 0));
    EXPECT_EQ(double(-6.2f), p.actuel[0]);
}

// Angles immenses ou non finis : pas de conversion hors limites, pas de
// boucle sans fin ; les valeurs non finies sont laissées telles quelles.
TEST(Evolution, BornageDAnglesExtremes)
{
    Chaine c(6);
    chaine &p = c.c();
    auto tous = [&p](double x) {
        for (int i = 0; i < p.nombre; i++)
            p.ancien[i] = p.actuel[i] = p.nouveau[i] = x;
    };
    tous(1e12);
    const float w = systemeEvolutionJauge(&c.s, 0);
    EXPECT_EQ(1e12 + w, p.actuel[0]);
    for (int i = 0; i < p.nombre; i++)
        EXPECT_LE(std::fabs(p.actuel[i]), 65536.0); // un ulp de float à 1e12
    tous(1e300); // infini une fois en float : pas de nombre de tours
    EXPECT_EQ(0.0f, systemeEvolutionJauge(&c.s, 0));
    EXPECT_EQ(1e300, p.actuel[3]);
    tous(NAN);
    EXPECT_EQ(0.0f, systemeEvolutionJauge(&c.s, 0));
    c.evolue(10);
    EXPECT_TRUE(std::isnan(p.actuel[2]));
    // Générateur allumé sur une chaîne perdue : le bornage des moteurs termine.
    c.s.moteurs.generateur = GENERATEUR_SINUS;
    c.evolue(10);
    EXPECT_TRUE(std::isfinite(c.s.moteurs.chrono));
}

// Sans force locale (équations 3 et 4), une chaîne tournée d'un bloc reste
// en place ; l'équation 1 la fait retomber.
TEST(Evolution, ForceLocaleSelonLEquation)
{
    for (int equation :
         {EQUATION_SINUS, EQUATION_HARMONIQUE, EQUATION_RESSORTS, EQUATION_RESSORTS_BIS}) {
        SCOPED_TRACE(equation);
        Chaine c(10, equation, LIMITES_PERIODIQUES);
        for (int i = 0; i < c.c().nombre; i++)
            chainePose(&c.c(), i, 1.0f, 1.0f);
        c.evolue(100);
        for (int i = 0; i < c.c().nombre; i++) {
            if (equation >= 3)
                EXPECT_EQ(1.0, c.c().actuel[i]);
            else
                EXPECT_LT(c.c().actuel[i], 0.99);
        }
    }
}

// Énergie totale, calculée ici à partir des angles.
double energie(SystemeEssai &e)
{
    const double dt = e.s.moteurs.dt;
    const chaine &p = e.c();
    double total = 0.0;
    for (int i = 0; i < p.nombre; i++) {
        const int j = (i + 1) % p.nombre;
        const double v = (p.actuel[i] - p.ancien[i]) / dt;
        const double delta = p.actuel[i] - (p.dephasage[i] + p.actuel[j]);
        const double c1 = -p.kapa[i] * p.masse[i] / (dt * dt); // c du lien, nul s'il est absent
        total += 0.5 * p.masse[i] * p.longueur[i] * p.longueur[i] * v * v;
        total += 0.5 * c1 * delta * delta;
        total += e.s.gravitation * p.masse[i] * (1.0 - std::cos(p.actuel[i]));
    }
    return total;
}

// Chaîne sans moteur ni dissipation : énergie bornée autour de sa valeur,
// sans dérive, sur 40 000 pas (44 unités de temps), bornages compris.
TEST(Physique, EnergieConservee)
{
    for (int libreFixe : {0, 1}) {
        SCOPED_TRACE(libreFixe);
        Chaine c(40, EQUATION_SINUS, libreFixe);
        for (int i = 0; i < c.c().nombre; i++) {
            const float x = static_cast<float>(2.5 * std::exp(-std::pow((double(i) - 20) / 4, 2)));
            chainePose(&c.c(), i, x, x);
        }
        const double e0 = energie(c);
        ASSERT_GT(e0, 10.0);
        std::vector<double> serie;
        for (int appel = 0; appel < 400; appel++) {
            c.evolue(100);
            serie.push_back(energie(c));
        }
        double debut = 0, fin = 0;
        for (int i = 0; i < 50; i++) {
            debut += serie[i] / 50;
            fin += serie[serie.size() - 1 - i] / 50;
        }
        for (double e : serie)
            ASSERT_TRUE(procheDe(e0, e, TOL_ENERGIE * e0));
        EXPECT_TRUE(procheDe(debut, fin, TOL_DERIVE * e0));
        // Le mouvement a bien eu lieu.
        EXPECT_GT(std::fabs(c.c().actuel[20] - 2.5), 0.1);
    }
}

// Fréquence angulaire d'une série d'angles échantillonnés à chaque pas, par
// les passages à zéro montants interpolés.
double pulsation(const std::vector<double> &x, double dt)
{
    std::vector<double> passages;
    for (size_t i = 1; i < x.size(); i++)
        if (x[i - 1] < 0 && x[i] >= 0)
            passages.push_back(double(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
    if (passages.size() < 2)
        return 0;
    const double periode = (passages.back() - passages.front()) / double(passages.size() - 1) * dt;
    return DEUXPI / periode;
}

// Petites oscillations d'ensemble : pulsation sqrt(gravitation/longueur),
// pour la force en sinus comme pour la force harmonique.
TEST(Physique, PetitesOscillations)
{
    for (int equation : {EQUATION_SINUS, EQUATION_HARMONIQUE}) {
        SCOPED_TRACE(equation);
        Chaine c(16, equation, LIMITES_PERIODIQUES);
        for (int i = 0; i < c.c().nombre; i++)
            chainePose(&c.c(), i, 0.01f, 0.01f);
        std::vector<double> x;
        for (int pas = 0; pas < 40000; pas++) {
            c.evolue(1);
            x.push_back(c.c().actuel[0]);
        }
        EXPECT_TRUE(procheDe(std::sqrt(GRAVITATION), pulsation(x, DT),
                             TOL_FREQUENCE * std::sqrt(PARAMETRE_GRAVITATION.defaut)));
    }
}

// Onde stationnaire de nombre d'onde k dans une chaîne périodique :
// ω² = gravitation/longueur + 4 (couplage/masse) sin²(k/2).
TEST(Physique, RelationDeDispersion)
{
    const int n = 64;
    for (int mode : {2, 4, 9}) {
        SCOPED_TRACE(mode);
        Chaine c(n, EQUATION_HARMONIQUE, LIMITES_PERIODIQUES);
        const double k = DEUXPI * mode / n;
        for (int i = 0; i < n; i++) {
            const float x = static_cast<float>(0.01 * std::cos(k * i));
            chainePose(&c.c(), i, x, x);
        }
        std::vector<double> x;
        for (int pas = 0; pas < 30000; pas++) {
            c.evolue(1);
            x.push_back(c.c().actuel[0]);
        }
        const double s = std::sin(k / 2);
        const double omega = std::sqrt(GRAVITATION / 1.0 + 4 * (c.s.couplage / c.s.masse) * s * s);
        EXPECT_TRUE(procheDe(omega, pulsation(x, DT), TOL_FREQUENCE * omega));
        EXPECT_GT(
            omega,
            1.2 * std::sqrt(
                      PARAMETRE_GRAVITATION.defaut)); // bien distincte de l'oscillation d'ensemble
    }
}

// Empreinte FNV-1a des angles et de l'état des moteurs : pour chaque
// pendule, dans l'ordre de la chaîne, ancien, actuel, nouveau et torsion ;
// puis l'horloge et la phase.
uint64_t empreinte(SystemeEssai &e)
{
    uint64_t h = 14695981039346656037ull;
    auto ajoute = [&h](const void *octets, size_t n) {
        const unsigned char *o = static_cast<const unsigned char *>(octets);
        for (size_t i = 0; i < n; i++) {
            h ^= o[i];
            h *= 1099511628211ull;
        }
    };
    const chaine &p = e.c();
    for (int i = 0; i < p.nombre; i++) {
        ajoute(&p.ancien[i], sizeof p.ancien[i]);
        ajoute(&p.actuel[i], sizeof p.actuel[i]);
        ajoute(&p.nouveau[i], sizeof p.nouveau[i]);
        ajoute(&p.dephasage[i], sizeof p.dephasage[i]);
    }
    ajoute(&e.s.moteurs.chrono, sizeof e.s.moteurs.chrono);
    ajoute(&e.s.moteurs.phi, sizeof e.s.moteurs.phi);
    return h;
}

// Trois scènes fixes et leur empreinte attendue après un nombre fixe de pas.
void empreintesDesScenes()
{
    // 150 pendules, sinus, périodique, courant appliqué, dissipation
    // uniforme, un fluxon injecté, 3000 pas par appels de 100.
    {
        Chaine c(150, EQUATION_SINUS, LIMITES_PERIODIQUES);
        sortieDe([&] {
            changeModeDissipation(&c.s, DISSIPATION_UNIFORME);
            systemeInitialisePosition(&c.s, 0);
            changeFluxon(&c.s, 1);
        });
        c.s.moteurs.etatJosephson = 1;
        for (int appel = 0; appel < 30; appel++)
            c.evolue(100);
        const chaine &p = c.c();
        EXPECT_EQ(0x0dd6cbfd114f961eull, empreinte(c))
            << std::hexfloat << "premier " << p.actuel[0] << " milieu " << p.actuel[75]
            << " dernier " << p.actuel[149] << " torsion " << p.dephasage[0];
    }
    // 37 pendules, raideur harmonique, extrémités fixes, extrémité
    // absorbante, générateur sinus : 20 appels de 77 pas.
    {
        Chaine c(37, EQUATION_HARMONIQUE, EXTREMITES_FIXES);
        sortieDe([&] {
            changeModeDissipation(&c.s, DISSIPATION_ABSORBANTE);
            systemeInitialisePosition(&c.s, 2);
            moteursChangeGenerateur(&c.s.moteurs, GENERATEUR_SINUS);
            moteursChangeFrequence(&c.s.moteurs, 1.1f);
        });
        for (int appel = 0; appel < 20; appel++)
            c.evolue(77);
        const chaine &p = c.c();
        EXPECT_EQ(0x822c743a81841a88ull, empreinte(c))
            << std::hexfloat << "premier " << p.actuel[0] << " milieu " << p.actuel[18]
            << " chrono " << c.s.moteurs.chrono;
    }
    // 40 pendules presque debout, pas de temps et pesanteur forts, anneau
    // sans dissipation, 3000 pas par appels de 100 : le dernier bit du sinus
    // y compte (celui de la bibliothèque C en fait diverger la trajectoire
    // dès le pas 1244), là où les deux scènes d'avant l'effacent à l'arrondi.
    {
        const int n = 40;
        SystemeEssai e(n, EQUATION_SINUS);
        sortieDe([&] {
            systemeSuppression(&e.s);
            systemeInitialise(&e.s, 0.003f, n, EQUATION_SINUS, 0);
            EXPECT_EQ(0, systemeCreation(&e.s));
            changeLibreFixe(&e.s, LIMITES_PERIODIQUES);
            systemeInitialiseGravitation(&e.s, 77.0f);
            for (int i = 0; i < n; i++)
                chaineCoefficients(&e.s.chaine, i, e.s.couplage, e.s.gravitation, e.s.moteurs.dt);
            systemeInitialisePosition(&e.s, 5);
        });
        for (int i = 0; i < n; i++)
            e.c().actuel[i] += 0.05 * ((37 * i) % 11);
        for (int appel = 0; appel < 30; appel++)
            systemeEvolution(&e.s, 100);
        const chaine &p = e.c();
        EXPECT_EQ(0x24886fa31de652f7ull, empreinte(e))
            << std::hexfloat << "premier " << p.actuel[0] << " milieu " << p.actuel[20]
            << " dernier " << p.actuel[39];
    }
}

// Le pas de temps est reproductible au bit près : la même empreinte pour
// chaque jeu d'instructions du passage que ce processeur exécute.
TEST(Determinisme, EmpreinteDesAngles)
{
    for (int j = JEU_C; j < JEUX; j++) {
        const jeuInstructions jeu = static_cast<jeuInstructions>(j);
        if (!passeJeuExecutable(jeu))
            continue;
        SCOPED_TRACE(passeNomJeu(jeu));
        passeImposeJeu(jeu);
        empreintesDesScenes();
    }
    passeImposeJeu(JEUX);
}

} // namespace
