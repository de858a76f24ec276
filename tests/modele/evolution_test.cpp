// tests/modele/evolution_test.cpp — le pas de temps : ordre des sous-pas,
// conditions aux limites, générateur, injection d'un fluxon, bornage, et la
// physique vérifiée par le modèle lui-même (énergie, fréquences propres).
#include "systeme_test_outils.h"

#include "modele/constantes.h" // DEUXPI

#include <cmath>   // sin(), cos(), sqrt(), exp(), NAN
#include <cstdint> // uint64_t
#include <cstring> // memcpy(), memcmp()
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
        : SystemeEssai(optionsEssai(n, equation))
    {
        demarre();
        sortieDe([&] { changeLibreFixe(&s, libreFixe); });
    }
    void evolue(int count)
    {
        systemeEvolution(&s, count);
    }
};

TEST(Evolution, SansPasLeBornageAGitQuandMeme)
{
    for (int count : {0, -5}) {
        Chaine c(5);
        for (pendule *p : c.pendules())
            penduleInitialisePosition(p, 7.0f, 7.0f);
        c.evolue(count);
        const float w = static_cast<float>(-DEUXPI);
        for (pendule *p : c.pendules()) {
            EXPECT_EQ(7.0 + w, p->ancien);
            EXPECT_EQ(7.0 + w, p->actuel);
            EXPECT_EQ(7.0 + w, p->nouveau);
        }
        EXPECT_EQ(0.0f, c.s.moteurs.chrono);
    }
}

// Deux pendules : chacun est les deux voisins de l'autre ; la force du
// premier passe par son kapa (lien premier → dernier) et par celui du dernier
// (lien de fermeture). Des valeurs toutes différentes démasquent un câblage
// faux.
TEST(Evolution, DeuxPendules)
{
    Chaine c(2, EQUATION_SINUS, LIMITES_PERIODIQUES);
    sortieDe([&] { changeModeDissipation(&c.s, DISSIPATION_UNIFORME); });
    c.s.moteurs.etatJosephson = 1;
    std::vector<pendule *> p = c.pendules();
    ASSERT_EQ(2u, p.size());
    penduleInitialisePosition(p[0], 0.1f, 0.2f);
    penduleInitialisePosition(p[1], -0.3f, 0.05f);
    p[0]->kapa = -0.003f;
    p[1]->kapa = -0.0011f;
    p[0]->dephasage = 0.7f;
    p[1]->dephasage = -0.4f;
    const pendule a = *p[0], b = *p[1];

    c.evolue(1);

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
    EXPECT_EQ(force0, p[0]->forceCouplage);
    EXPECT_EQ(force1, p[1]->forceCouplage);
    EXPECT_EQ(a.actuel, p[0]->ancien);
    EXPECT_EQ(n0, p[0]->actuel);
    EXPECT_EQ(n0, p[0]->nouveau);
    EXPECT_EQ(b.actuel, p[1]->ancien);
    EXPECT_EQ(n1, p[1]->actuel);
    EXPECT_NE(0.0f, p[0]->alpha);
    EXPECT_NE(0.0f, courant);
}

// L'évolution rend, bit pour bit, ce que donnent les trois sous-pas dans leur
// ordre suivis du bornage, pour toutes les conditions aux limites, tous les
// modes du générateur et une injection en cours.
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
                    std::vector<pendule *> p = c->pendules();
                    for (size_t i = 0; i < p.size(); i++)
                        p[i]->actuel += 0.1 * double(i); // des angles tous différents
                }
                for (int appel = 0; appel < 8; appel++) {
                    a.evolue(53);
                    for (int pas = 0; pas < 53; pas++) {
                        systemeCouplage(&b.s);
                        systemeMouvement(&b.s);
                        systemeIncremente(&b.s);
                    }
                    if (b.s.moteurs.generateur != GENERATEUR_ETEINT)
                        moteursJauge(&b.s.moteurs);
                    else
                        systemeJauge(&b.s);
                }
                std::vector<pendule *> pa = a.pendules(), pb = b.pendules();
                for (size_t i = 0; i < pa.size(); i++) {
                    EXPECT_EQ(pb[i]->ancien, pa[i]->ancien) << i;
                    EXPECT_EQ(pb[i]->actuel, pa[i]->actuel) << i;
                    EXPECT_EQ(pb[i]->nouveau, pa[i]->nouveau) << i;
                    EXPECT_EQ(pb[i]->forceCouplage, pa[i]->forceCouplage) << i;
                    EXPECT_EQ(pb[i]->dephasage, pa[i]->dephasage) << i;
                }
                EXPECT_EQ(b.s.moteurs.chrono, a.s.moteurs.chrono);
                EXPECT_EQ(b.s.moteurs.generateur, a.s.moteurs.generateur);
                EXPECT_EQ(b.s.moteurs.fluxon, a.s.moteurs.fluxon);
                EXPECT_EQ(b.s.moteurs.dephasage, a.s.moteurs.dephasage);
                // L'injection (372 pas) et l'impulsion (373 pas) se sont bien
                // terminées pendant la comparaison, dans le 8e appel (pas 372 à 424).
                EXPECT_EQ(0, a.s.moteurs.fluxon);
                if (generateur == GENERATEUR_IMPULSION) {
                    EXPECT_EQ(GENERATEUR_ETEINT, a.s.moteurs.generateur);
                }
            }
}

// La référence de l'évolution : les trois sous-pas dans leur ordre, puis le
// bornage.
void evolueParSousPas(systeme *s, int count)
{
    for (int pas = 0; pas < count; pas++) {
        systemeCouplage(s);
        systemeMouvement(s);
        systemeIncremente(s);
    }
    if (s->moteurs.generateur != GENERATEUR_ETEINT)
        moteursJauge(&s->moteurs);
    else
        systemeJauge(s);
}

// Même état au bit près, membre par membre : -0.0 et +0.0 s'y distinguent.
::testing::AssertionResult memeEtat(SystemeEssai &attendu, SystemeEssai &obtenu)
{
    const std::vector<pendule *> pa = attendu.pendules(), po = obtenu.pendules();
    if (pa.size() != po.size())
        return ::testing::AssertionFailure() << po.size() << " pendules au lieu de " << pa.size();
    for (size_t i = 0; i < pa.size(); i++) {
        const pendule &a = *pa[i], &o = *po[i];
        const struct {
            const char *nom;
            double attendu, obtenu;
        } doubles[] = {{"ancien", a.ancien, o.ancien},
                       {"actuel", a.actuel, o.actuel},
                       {"nouveau", a.nouveau, o.nouveau},
                       {"forceCouplage", a.forceCouplage, o.forceCouplage},
                       {"dephasage", a.dephasage, o.dephasage},
                       {"kapa", a.kapa, o.kapa},
                       {"alpha", a.alpha, o.alpha},
                       {"gamma", a.gamma, o.gamma}};
        for (const auto &m : doubles)
            if (std::memcmp(&m.attendu, &m.obtenu, sizeof m.attendu) != 0)
                return ::testing::AssertionFailure()
                       << "pendule " << i << ", " << m.nom << " : " << std::hexfloat << m.obtenu
                       << " au lieu de " << m.attendu;
    }
    // Que des membres de quatre octets : pas de bourrage dans la comparaison.
    if (std::memcmp(&attendu.s.moteurs, &obtenu.s.moteurs, sizeof(moteurs)) != 0)
        return ::testing::AssertionFailure()
               << "moteurs : chrono " << std::hexfloat << obtenu.s.moteurs.chrono << " au lieu de "
               << attendu.s.moteurs.chrono << ", générateur " << obtenu.s.moteurs.generateur
               << " au lieu de " << attendu.s.moteurs.generateur << ", fluxon "
               << obtenu.s.moteurs.fluxon << " au lieu de " << attendu.s.moteurs.fluxon;
    return ::testing::AssertionSuccess();
}

// Audit sur des chaînes tirées au hasard (graine fixe) : toutes équations,
// conditions aux limites, modes du générateur et de la dissipation, courant,
// injection, torsions et couplages inégaux, angles de plusieurs tours. Après
// chaque appel, l'anneau et les moteurs sont ceux des trois sous-pas ; entre
// deux appels, un même changement touche les deux chaînes. La première, plus
// longue que les tableaux, avance par les sous-pas eux-mêmes.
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
            std::vector<pendule *> p = c->pendules();
            for (int i = 0; i < n; i++) {
                penduleInitialisePosition(p[i], ancien[i], actuel[i]);
                p[i]->dephasage += torsion[i];
                penduleChangeCouplage(p[i], raideur[i]);
            }
        }
        for (int appel = 0; appel < 6; appel++) {
            const int count = entier(0, 120);
            a.evolue(count);
            evolueParSousPas(&b.s, count);
            ASSERT_TRUE(memeEtat(b, a)) << "appel " << appel << ", " << count << " pas";
            const int changement = entier(0, 5), quel = entier(0, n - 1),
                      equation2 = mode(PARAMETRE_EQUATION);
            const float facteur = entier(0, 1) ? 1.1f : 0.91f;
            for (Chaine *c : {&a, &b})
                sortieDe([&] {
                    switch (changement) {
                    case 0:
                        changeCouplage(&c->s, facteur);
                        break;
                    case 1:
                        changeMasse(&c->s, facteur);
                        break;
                    case 2:
                        changeGravitation(&c->s, facteur);
                        break;
                    case 3:
                        c->s.equation = equation2;
                        break;
                    case 4:
                        changeFluxon(&c->s, 1);
                        break;
                    default:
                        penduleChangeCouplage(c->pendules()[quel], facteur);
                        break;
                    }
                });
        }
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
        std::vector<pendule *> p = c.pendules();
        for (int pas = 0; pas < 50; pas++) {
            c.evolue(1);
            if (cas1.premierTenu) {
                ASSERT_EQ(0.0, p.front()->actuel);
                ASSERT_EQ(0.0, p.front()->ancien);
            }
            if (cas1.dernierTenu) {
                ASSERT_EQ(0.0, p.back()->actuel);
            }
        }
        if (!cas1.premierTenu) {
            EXPECT_NE(2.0, p.front()->actuel);
        }
        if (!cas1.dernierTenu) {
            EXPECT_NE(2.0, p.back()->actuel);
        }
        EXPECT_NE(2.0, p[5]->actuel);
    }
}

// Générateur allumé : le premier suit le signal quelles que soient les
// conditions aux limites ; le carré part de -amplitude.
TEST(Evolution, GenerateurMeneLePremier)
{
    Chaine c(10, EQUATION_SINUS, EXTREMITES_FIXES);
    sortieDe([&] { moteursChangeGenerateur(&c.s.moteurs, 2); });
    pendule *premier = &c.s.premier->pendule;
    c.evolue(1);
    EXPECT_EQ(double(-0.77f), premier->actuel);
    EXPECT_EQ(-0.77f, static_cast<float>(premier->ancien));
    c.evolue(50); // phase 2π f 51 dt ≈ 0.86 : signal positif
    EXPECT_EQ(static_cast<double>(0.77f), premier->actuel);

    sortieDe([&] { moteursChangeGenerateur(&c.s.moteurs, GENERATEUR_SINUS); });
    for (int pas = 0; pas < 200; pas++) {
        const float theta = static_cast<float>(DEUXPI * c.s.moteurs.frequence * c.s.moteurs.chrono);
        c.evolue(1);
        ASSERT_EQ(static_cast<float>(0.77f * std::sin(static_cast<double>(theta))), premier->actuel)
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
        pendule *premier = &c.s.premier->pendule;
        int pas = 0;
        while (c.s.moteurs.generateur == GENERATEUR_IMPULSION && pas < 3 * pasAttendus) {
            const int n = std::min(parAppel, 3 * pasAttendus - pas);
            c.evolue(n);
            pas += n;
            if (c.s.moteurs.generateur == GENERATEUR_IMPULSION) {
                EXPECT_TRUE(
                    procheDe(PARAMETRE_AMPLITUDE.defaut *
                                 std::sin(DEUXPI * PARAMETRE_FREQUENCE.defaut * (pas - 1) * DT),
                             premier->actuel, 1e-4));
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
            EXPECT_EQ(0.0, premier->actuel);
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
        pendule *premier = &c.s.premier->pendule;
        float somme = 0.0f;
        for (int pas = 1; pas <= 371; pas++) {
            c.evolue(1);
            somme = static_cast<float>(double(somme) + delta);
            ASSERT_EQ(1, c.s.moteurs.fluxon) << pas;
            ASSERT_EQ(somme, premier->dephasage) << pas;
        }
        c.evolue(1);
        EXPECT_EQ(0, c.s.moteurs.fluxon);
        EXPECT_EQ(0.0f, c.s.moteurs.dephasage);
        EXPECT_EQ(somme, premier->dephasage);
        EXPECT_GT(std::fabs(premier->dephasage), DEUXPI - std::fabs(delta));
        EXPECT_LT(std::fabs(premier->dephasage), DEUXPI);
        for (pendule *p : c.pendules())
            if (p != premier) {
                EXPECT_EQ(0.0f, p->dephasage);
            }
    }
}

// Un premier pendule qui a fait un tour est ramené de -2π avec tous les
// autres ; avec libreFixe 3, le dernier tenu est ramené aussi puis remis à 0
// au pas suivant.
TEST(Evolution, BornageDUnTourComplet)
{
    Chaine c(8, EQUATION_SINUS, PREMIER_LIBRE_DERNIER_FIXE);
    std::vector<pendule *> p = c.pendules();
    for (size_t i = 0; i + 1 < p.size(); i++)
        penduleInitialisePosition(p[i], 6.4f, 6.4f);
    penduleInitialisePosition(p.back(), 0.0f, 0.0f);
    c.evolue(0);
    const double w = static_cast<float>(-DEUXPI);
    for (size_t i = 0; i + 1 < p.size(); i++)
        EXPECT_EQ(double(6.4f) + w, p[i]->actuel);
    EXPECT_EQ(w, p.back()->actuel);
    c.evolue(1);
    EXPECT_EQ(0.0, p.back()->actuel);
    // Un angle sous un tour ne bouge pas.
    penduleInitialisePosition(p[0], -6.2f, -6.2f);
    c.evolue(0);
    EXPECT_EQ(double(-6.2f), p[0]->actuel);
}

// Angles immenses ou non finis : pas de conversion hors limites, pas de
// boucle sans fin ; les valeurs non finies sont laissées telles quelles.
TEST(Evolution, BornageDAnglesExtremes)
{
    Chaine c(6);
    std::vector<pendule *> p = c.pendules();
    for (pendule *q : p)
        q->ancien = q->actuel = q->nouveau = 1e12;
    systemeJauge(&c.s);
    for (pendule *q : p)
        EXPECT_LE(std::fabs(q->actuel), 65536.0); // un ulp de float à 1e12
    for (pendule *q : p)
        q->ancien = q->actuel = q->nouveau = 1e300;
    systemeJauge(&c.s);
    EXPECT_EQ(1e300, p[3]->actuel);
    for (pendule *q : p)
        q->ancien = q->actuel = q->nouveau = NAN;
    systemeJauge(&c.s);
    c.evolue(10);
    EXPECT_TRUE(std::isnan(p[2]->actuel));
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
        for (pendule *p : c.pendules())
            penduleInitialisePosition(p, 1.0f, 1.0f);
        c.evolue(100);
        for (pendule *p : c.pendules()) {
            if (equation >= 3)
                EXPECT_EQ(1.0, p->actuel);
            else
                EXPECT_LT(p->actuel, 0.99);
        }
    }
}

// Énergie totale, calculée ici à partir des angles.
double energie(SystemeEssai &c)
{
    const double dt = c.s.moteurs.dt;
    std::vector<pendule *> p = c.pendules();
    double e = 0.0;
    for (size_t i = 0; i < p.size(); i++) {
        const pendule *a = p[i];
        const pendule *b = p[(i + 1) % p.size()];
        const double v = (a->actuel - a->ancien) / dt;
        const double delta = a->actuel - (a->dephasage + b->actuel);
        const double c1 = -a->kapa * a->masse / (dt * dt); // c du lien, nul s'il est absent
        e += 0.5 * a->masse * a->longueur * a->longueur * v * v;
        e += 0.5 * c1 * delta * delta;
        e += c.s.gravitation * a->masse * (1.0 - std::cos(a->actuel));
    }
    return e;
}

// Chaîne sans moteur ni dissipation : énergie bornée autour de sa valeur,
// sans dérive, sur 40 000 pas (44 unités de temps), bornages compris.
TEST(Physique, EnergieConservee)
{
    for (int libreFixe : {0, 1}) {
        SCOPED_TRACE(libreFixe);
        Chaine c(40, EQUATION_SINUS, libreFixe);
        std::vector<pendule *> p = c.pendules();
        for (size_t i = 0; i < p.size(); i++) {
            const float x = static_cast<float>(2.5 * std::exp(-std::pow((double(i) - 20) / 4, 2)));
            penduleInitialisePosition(p[i], x, x);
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
        EXPECT_GT(std::fabs(p[20]->actuel - 2.5), 0.1);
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
        for (pendule *p : c.pendules())
            penduleInitialisePosition(p, 0.01f, 0.01f);
        std::vector<double> x;
        for (int pas = 0; pas < 40000; pas++) {
            c.evolue(1);
            x.push_back(c.s.premier->pendule.actuel);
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
        std::vector<pendule *> p = c.pendules();
        for (int i = 0; i < n; i++) {
            const float x = static_cast<float>(0.01 * std::cos(k * i));
            penduleInitialisePosition(p[i], x, x);
        }
        std::vector<double> x;
        for (int pas = 0; pas < 30000; pas++) {
            c.evolue(1);
            x.push_back(p[0]->actuel);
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

// Empreinte FNV-1a des angles et de l'état des moteurs.
uint64_t empreinte(SystemeEssai &c)
{
    uint64_t h = 14695981039346656037ull;
    auto ajoute = [&h](const void *octets, size_t n) {
        const unsigned char *o = static_cast<const unsigned char *>(octets);
        for (size_t i = 0; i < n; i++) {
            h ^= o[i];
            h *= 1099511628211ull;
        }
    };
    for (pendule *p : c.pendules()) {
        ajoute(&p->ancien, sizeof p->ancien);
        ajoute(&p->actuel, sizeof p->actuel);
        ajoute(&p->nouveau, sizeof p->nouveau);
        ajoute(&p->dephasage, sizeof p->dephasage);
    }
    ajoute(&c.s.moteurs.chrono, sizeof c.s.moteurs.chrono);
    ajoute(&c.s.moteurs.phi, sizeof c.s.moteurs.phi);
    return h;
}

// Le pas de temps est reproductible au bit près : deux scènes fixes, leur
// empreinte après un nombre fixe de pas.
TEST(Determinisme, EmpreinteDesAngles)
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
        std::vector<pendule *> p = c.pendules();
        EXPECT_EQ(0x0dd6cbfd114f961eull, empreinte(c))
            << std::hexfloat << "premier " << p[0]->actuel << " milieu " << p[75]->actuel
            << " dernier " << p[149]->actuel << " torsion " << p[0]->dephasage;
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
        std::vector<pendule *> p = c.pendules();
        EXPECT_EQ(0x822c743a81841a88ull, empreinte(c))
            << std::hexfloat << "premier " << p[0]->actuel << " milieu " << p[18]->actuel
            << " chrono " << c.s.moteurs.chrono;
    }
}

} // namespace
