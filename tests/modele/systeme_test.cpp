// tests/modele/systeme_test.cpp — l'anneau, la création du système, les
// valeurs de démarrage, les motifs de positions et les accesseurs validants.
#include "systeme_test_outils.h"

#include <cmath>   // NAN, INFINITY
#include <cstdlib> // free()
#include <functional>

namespace
{

// The expected values come from the same parameter table as the program's defaults, so changing a
// default there moves these tests with it. A few literals below (149, 139, 471.727936) still
// assume 150 pendulums and today's coupling.
constexpr float DT = parametreDefaut(&PARAMETRE_DT);
// Kept in double, unlike its neighbours: the total coupling is nombre times this value, computed
// in double and rounded to float once. Rounding the factor first could shift the last bit and
// break the exact comparisons.
constexpr double COUPLAGE_PAR_PENDULE = PARAMETRE_COUPLAGE.defaut;
constexpr float GRAVITATION = parametreDefaut(&PARAMETRE_GRAVITATION);
constexpr float DISSIPATION = parametreDefaut(&PARAMETRE_DISSIPATION);
constexpr int NOMBRE = PARAMETRE_NOMBRE.defaut;

// Parcours dans les deux sens : chaque lien a son retour et l'on revient au
// premier après exactement n pas.
void verifieAnneau(chaine *premier, int n)
{
    // A fatal assertion leaves this helper but not the test that called it, so the caller carries
    // on with its own checks and its cleanup.
    ASSERT_NE(nullptr, premier);
    chaine *e = premier;
    for (int i = 0; i < n; i++) {
        ASSERT_EQ(e, e->suivant->precedent) << "élément " << i;
        ASSERT_EQ(e, e->precedent->suivant) << "élément " << i;
        e = e->suivant;
        // The first element must not come back early. With n = 3, e has to differ from premier
        // after steps 0 and 1, and to equal it after step 2, which the check below the loop
        // covers.
        if (i < n - 1) {
            ASSERT_NE(premier, e) << "anneau trop court : " << i + 1;
        }
    }
    EXPECT_EQ(premier, e);
    e = premier;
    for (int i = 0; i < n; i++)
        e = e->precedent;
    EXPECT_EQ(premier, e);
    // The length function walks the ring by itself, so it has to agree with the n steps counted
    // here.
    EXPECT_EQ(n, chaineLongueur(premier));
}

// Ring sizes are chosen for their edges: 1 is an element linked to itself, 2 has the same
// neighbour on both sides, 150 is the default count and 601 the largest one the count accessor
// accepts.
TEST(Anneau, InvariantsDansLesDeuxSens)
{
    for (int n : {1, 2, 6, 150, 601}) {
        SCOPED_TRACE(n);
        chaine *premier = chaineCreation(n);
        verifieAnneau(premier, n);
        if (n == 2) {
            EXPECT_EQ(premier->suivant, premier->precedent);
        }
        chaineSuppression(premier);
        verifieAnneau(premier, 1); // le premier reste, seul, bouclé sur lui-même
        // chaineSuppression frees the others but leaves the first element to its caller, so each
        // test that builds a bare ring must end with this free or it leaks.
        std::free(premier);
    }
    EXPECT_EQ(0, chaineLongueur(nullptr));
}

// Inserting in the middle, after the second of three, tells apart the two links to be rewired: the
// new element must sit between the second and the last, whereas next to the first a wrong order
// could go unseen.
TEST(Anneau, InsertionJusteApresLElement)
{
    chaine *premier = chaineCreation(3);
    chaine *deuxieme = premier->suivant;
    // Taken before the insertion, through the backward link of the first element, so that the old
    // neighbour can still be recognised afterwards.
    chaine *dernier = premier->precedent;
    ASSERT_EQ(0, chaineCreationPendule(deuxieme));
    chaine *nouveau = deuxieme->suivant;
    EXPECT_NE(dernier, nouveau);
    EXPECT_EQ(deuxieme, nouveau->precedent);
    EXPECT_EQ(dernier, nouveau->suivant);
    verifieAnneau(premier, 4);
    chaineSuppression(premier);
    std::free(premier);
}

// Échec d'allocation après k éléments obtenus : message sur la sortie
// d'erreur, rien ne reste alloué (l'assainisseur le vérifie), premier nul.
TEST(Anneau, EchecDAllocationRendTout)
{
    struct Cas {
        int nombre;
        int reussites;
        const char *message;
    };
    // The three cases fail at different depths: on the very first element, on the second when a
    // single one has to be given back, and on the last of 150 when 149 have to be.
    const Cas cas[] = {
        {6, 0, "erreur de malloc dans chaineCreationPremier"},
        {6, 1, "erreur de malloc dans chaineCreationPendule"},
        {150, 149, "erreur de malloc dans chaineCreationPendule"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.reussites);
        systeme s{};
        const options o = optionsEssai(c.nombre);
        systemeInitialise(&s, &o);
        int resultat = 0;
        // A count of k lets k allocations succeed and makes the next one fail; -1 lifts the limit.
        // It is armed just before the call and lifted right after it, so that no other chain
        // allocation, in this case or the next, is refused.
        chaineEchecAllocation(c.reussites);
        const std::string erreur = erreurDe([&] { resultat = systemeCreation(&s); });
        chaineEchecAllocation(-1);
        EXPECT_EQ(1, resultat);
        EXPECT_EQ(nullptr, s.premier);
        EXPECT_EQ(c.message, erreur);
        // Both function names have 21 characters after the 22 of the common prefix, hence 43 for
        // each case. The size leaves no room for a trailing newline.
        EXPECT_EQ(43u, erreur.size());
    }
    // L'anneau existant n'est pas touché par un échec d'insertion.
    chaine *premier = chaineCreation(3);
    // Armed only once the ring of three exists, since a limit of 0 would otherwise make
    // chaineCreation itself fail. The message is captured just to keep the test output quiet.
    chaineEchecAllocation(0);
    int resultat = 0;
    erreurDe([&] { resultat = chaineCreationPendule(premier); });
    chaineEchecAllocation(-1);
    EXPECT_EQ(1, resultat);
    verifieAnneau(premier, 3);
    chaineSuppression(premier);
    std::free(premier);
}

// Sans mémoire pour les tableaux du pas, la création rend l'anneau déjà fait
// et s'annonce comme lui : message sur la sortie d'erreur, premier nul, rien
// d'alloué (l'assainisseur le vérifie). La mémoire revenue, tout repart.
TEST(Anneau, EchecDAllocationDesTableauxRendLAnneau)
{
    systeme s{};
    const options o = optionsEssai(NOMBRE);
    systemeInitialise(&s, &o);
    int resultat = 0;
    // This switch is separate from the chain's: the ring is built in full, then the allocation of
    // the step arrays fails, which forces systemeCreation to undo work that had already succeeded.
    systemeEchecAllocation(0);
    const std::string erreur = erreurDe([&] { resultat = systemeCreation(&s); });
    systemeEchecAllocation(-1);
    EXPECT_EQ(1, resultat);
    EXPECT_EQ(nullptr, s.premier);
    EXPECT_EQ(nullptr, s.tableaux);
    EXPECT_EQ("erreur de malloc dans systemeCreation", erreur);

    // Called again on the same structure without a new systemeInitialise, so the failed attempt
    // must have left the parameters usable.
    ASSERT_EQ(0, systemeCreation(&s));
    EXPECT_NE(nullptr, s.tableaux);
    sortieDe([&] { systemeInitialisePosition(&s, 3); });
    systemeEvolution(&s, 10);
    // Pattern 3 places the pendulums at 2.0 rad, so a smaller angle after ten steps proves that
    // the arrays are really used by the evolution and that gravity has pulled the pendulum back.
    EXPECT_LT(s.premier->pendule.actuel, 2.0);
    sortieDe([&] { systemeSuppression(&s); });
    EXPECT_EQ(nullptr, s.tableaux);
}

// Non-default count, equation, turns and time step are passed in, so a member that ignored the
// options and kept its default would show.
TEST(Systeme, InitialiseTousLesMembresSansRienEcrire)
{
    systeme s{};
    options o = optionsEssai(37, 3, -2);
    o.dt = 0.002f;
    const std::string sortie = sortieDe([&] { EXPECT_EQ(0, systemeInitialise(&s, &o)); });
    EXPECT_EQ("", sortie);
    EXPECT_EQ(nullptr, s.premier);
    EXPECT_EQ(37, s.nombre);
    EXPECT_EQ(3, s.equation);
    // The shift is the number of turns times 2π, sign included: -2 turns give -4π, about -12.566
    // rad, rounded to float at the end.
    EXPECT_EQ(static_cast<float>(2.0 * -2 * PI), s.dephasage);
    EXPECT_EQ(EXTREMITES_LIBRES, s.libreFixe);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_MASSE), s.masse);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_LONGUEUR), s.longueur);
    // The default coupling grows with the number of pendulums: it is 37 times the per-pendulum
    // value here, not the total for 150.
    EXPECT_EQ(static_cast<float>(37 * COUPLAGE_PAR_PENDULE), s.couplage);
    EXPECT_EQ(GRAVITATION, s.gravitation);
    EXPECT_EQ(DISSIPATION_NULLE, s.modeDissipation);
    EXPECT_EQ(DISSIPATION, s.dissipation);
    const moteurs &m = s.moteurs;
    verifieMoteursParDefaut(m, 0.002f);
}

// Le démarrage par défaut : 150 pendules, extrémités libres, sans
// dissipation, tous à 3 rad.
TEST(Systeme, DemarrageParDefaut)
{
    SystemeEssai e(optionsEssai());
    e.demarre();
    EXPECT_EQ("Dissipation =  3.316\nDissipation =  0.000\nCouplage dernier =  0.000\n", e.sortie);

    const float couplage = static_cast<float>(NOMBRE * COUPLAGE_PAR_PENDULE);
    EXPECT_EQ(couplage, e.s.couplage);
    // The square is taken in double and each coefficient is rounded to float once at the end. The
    // comparisons below are exact, so the expected values must follow the same order of rounding.
    const double dt2 = static_cast<double>(DT) * DT;
    const float kapa = static_cast<float>(couplage * -dt2);
    const float gamma = static_cast<float>(GRAVITATION * -dt2);

    std::vector<pendule *> p = e.pendules();
    ASSERT_EQ(static_cast<size_t>(NOMBRE), p.size());
    for (int i = 0; i < NOMBRE; i++) {
        SCOPED_TRACE(i);
        // The last pendulum's link would close the ring back onto the first; with free ends it
        // must not act, so its coefficient is zero although its stored coupling stays the same as
        // the others'.
        EXPECT_EQ(i == 149 ? 0.0f : kapa, p[i]->kapa);
        EXPECT_EQ(gamma, p[i]->gamma);
        EXPECT_EQ(0.0f, p[i]->alpha);
        EXPECT_EQ(couplage, p[i]->couplage);
        EXPECT_EQ(GRAVITATION, p[i]->gravitation);
        EXPECT_EQ(1.0f, p[i]->masse);
        EXPECT_EQ(0.0f, p[i]->dephasage);
        // actuel is exactly 3, while ancien is lowered by 1e-7 times formeDissipation and rounded
        // to float. Near 3, half a float step is about 1.19e-7: the 11th pendulum from the end has
        // a lowering of 1.26e-7 and drops one step, the 12th has 1.18e-7 and rounds back to 3.
        EXPECT_EQ(3.0, p[i]->actuel);
        // Les 11 derniers ont leur décalage au-dessus d'un demi-pas de float.
        EXPECT_EQ(i >= 139 ? 2.9999998f : 3.0f, static_cast<float>(p[i]->ancien));
        // ancien is a double but must hold a value that float can represent exactly; the round
        // trip through float would change it otherwise.
        EXPECT_EQ(static_cast<double>(static_cast<float>(p[i]->ancien)), p[i]->ancien);
    }
}

// Creation alone gives every pendulum the uniform damping. It is demarre() that brings alpha to
// zero for the default mode, as DemarrageParDefaut checks, so this test must stop before calling
// it.
TEST(Systeme, CreationAlphaUniformeAvantLeMode)
{
    SystemeEssai e(optionsEssai(6));
    const float alpha = static_cast<float>(-(DISSIPATION * static_cast<double>(DT)));
    for (pendule *p : e.pendules())
        EXPECT_EQ(alpha, p->alpha);
}

// Rampe de l'extrémité absorbante : k = nombre/6 pendules depuis le dernier.
TEST(Systeme, FormeDissipationDuDernierSixieme)
{
    // The sizes surround the changes of k: 2 and 5 give k = 0 and no ramp, 6 and 11 give 1, 12
    // gives 2, 150 gives 25 and 601 gives 100.
    for (int n : {2, 5, 6, 11, 12, 150, 601}) {
        SCOPED_TRACE(n);
        SystemeEssai e(optionsEssai(n));
        std::vector<pendule *> p = e.pendules();
        ASSERT_EQ(static_cast<size_t>(n), p.size());
        const int k = n / 6;
        for (int i = 0; i < n; i++) {
            const int j = n - 1 - i; // rang depuis le dernier
            // With n = 12, k is 2: the last pendulum gets 1.001 × 2.1 = 2.1021, the one before it
            // (1.001 - 0.5) × 2.1 = 1.0521, and the others 0. When k is 0 the test j < k fails
            // first, so the division by k is never reached.
            const float attendu =
                j < k ? static_cast<float>((1.001 - static_cast<double>(j) / k) * 2.1) : 0.0f;
            EXPECT_EQ(attendu, p[i]->formeDissipation) << "pendule " << i;
        }
    }
    // Fixed positions written by hand back up the loop, whose index arithmetic could share a
    // mistake with the code under test.
    SystemeEssai six(optionsEssai(6));
    EXPECT_EQ(static_cast<float>(1.001 * 2.1), six.pendules()[5]->formeDissipation);
    SystemeEssai cent(optionsEssai(150));
    std::vector<pendule *> p = cent.pendules();
    // Pendulum 125 of 150 has rank 24 from the end, the inner edge of the ramp, with (1.001 -
    // 0.96) × 2.1 = 0.0861. Its neighbour 124 has rank 25 and must be exactly zero.
    EXPECT_EQ(static_cast<float>((1.001 - 24.0 / 25) * 2.1), p[125]->formeDissipation);
    EXPECT_EQ(0.0f, p[124]->formeDissipation);
}

// A link compares its pendulum's angle with dephasage plus the angle of the next one, so a single
// shifted link is enough to carry the whole turn. Repeating the shift on other links would add
// turns.
TEST(Systeme, SolitonSurLePremierLienSeulement)
{
    SystemeEssai e(optionsEssai(20, 1, 1));
    const float deuxPi = static_cast<float>(2 * PI);
    EXPECT_EQ(deuxPi, e.s.dephasage);
    std::vector<pendule *> p = e.pendules();
    EXPECT_EQ(deuxPi, p[0]->dephasage);
    for (size_t i = 1; i < p.size(); i++)
        EXPECT_EQ(0.0f, p[i]->dephasage);
}

TEST(Systeme, MotifsDePositions)
{
    // Patterns 4 to 8 lie just short of the upright position: π minus 0.01, 0.2, 0.3, 0.4 and 0.5.
    // Numbers outside the known patterns, such as 10 and -1, fall back to 0 instead of leaving the
    // old angles.
    const struct {
        int n;
        float x;
    } cas[] = {
        {0, 0.0f},       {1, 0.0f},       {2, 1.0f},       {3, 2.0f},
        {4, 3.1315927f}, {5, 2.9415927f}, {6, 2.8415926f}, {7, 2.7415926f},
        {8, 2.6415927f}, {9, 3.0f},       {10, 0.0f},      {-1, 0.0f},
    };
    SystemeEssai e(optionsEssai(12));
    for (const auto &c : cas) {
        SCOPED_TRACE(c.n);
        // Des angles quelconques d'abord, pour voir que tout est réécrit.
        for (pendule *p : e.pendules())
            penduleInitialisePosition(p, 5.0f, 6.0f);
        systemeInitialisePosition(&e.s, c.n);
        for (pendule *p : e.pendules()) {
            // The previous angle is set slightly back in proportion to the damping profile, so of
            // these 12 pendulums only the last two start with a tiny motion; for the other ten the
            // three angles are equal.
            const float a = static_cast<float>(c.x + (-1e-7) * p->formeDissipation);
            EXPECT_EQ(static_cast<double>(c.x), p->actuel);
            EXPECT_EQ(static_cast<double>(a), p->ancien);
            // The next angle prolongs the motion by the same amount, in double. For x = 1 the last
            // pendulum's offset of 2.1e-7 rounds to four float steps: ancien is about 1 - 2.4e-7
            // and nouveau about 1 + 2.4e-7.
            EXPECT_EQ(2.0 * c.x - a, p->nouveau);
        }
    }
}

// Divergée dès qu'un angle, actuel ou ancien, n'est plus fini, où qu'il soit
// dans l'anneau ; un angle énorme mais fini n'est pas une divergence.
TEST(Systeme, DivergeDesQuUnAngleNEstPlusFini)
{
    // The bad value is placed at the first, middle and last pendulum and in either angle, so a
    // scan that skips an end or one of the two fields fails. 1e300 is finite in double but would
    // overflow to infinity if the check narrowed it to float.
    const struct {
        const char *nom;
        int indice; // -1 : aucun angle changé
        bool actuel;
        double valeur;
        int attendu;
    } cas[] = {
        {"chaîne calme", -1, true, 0.0, 0},
        {"angle énorme mais fini", 3, true, 1e300, 0},
        {"ancien énorme mais fini", 3, false, -1e300, 0},
        {"NaN au premier", 0, true, NAN, 1},
        {"infini au dernier", 11, true, INFINITY, 1},
        {"ancien NaN au milieu", 6, false, NAN, 1},
        {"ancien -infini au premier", 0, false, -INFINITY, 1},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new system for each row, so that a planted NaN cannot reach the following cases.
        SystemeEssai e(optionsEssai(12));
        e.demarre();
        if (c.indice >= 0) {
            pendule *p = e.pendules()[c.indice];
            (c.actuel ? p->actuel : p->ancien) = c.valeur;
        }
        EXPECT_EQ(c.attendu, systemeDiverge(&e.s));
    }
    // Without a ring there is no angle to examine: the answer is 0, and the null first element
    // must not be followed.
    systeme sansAnneau{};
    EXPECT_EQ(0, systemeDiverge(&sansAnneau));
}

// Changing the number of pendulums takes this order: delete the ring, set nombre, create again.
// Creation reads nombre from the structure, and the other parameters survive the deletion.
TEST(Systeme, SuppressionPuisCreationAvecUnAutreNombre)
{
    systeme s{};
    const options o = optionsEssai(10);
    systemeInitialise(&s, &o);
    ASSERT_EQ(0, systemeCreation(&s));
    EXPECT_EQ("Système supprimé\n", sortieDe([&] { systemeSuppression(&s); }));
    EXPECT_EQ(nullptr, s.premier);
    s.nombre = 37;
    ASSERT_EQ(0, systemeCreation(&s));
    verifieAnneau(s.premier, 37);
    // The damping profile must follow the new size: 37 pendulums give a ramp of 6, whose peak
    // value lies on the new last pendulum.
    EXPECT_EQ(static_cast<float>(1.001 * 2.1), s.premier->precedent->pendule.formeDissipation);
    sortieDe([&] { systemeSuppression(&s); });
    // Sans anneau, la suppression n'a rien à rendre mais s'annonce.
    EXPECT_EQ("Système supprimé\n", sortieDe([&] { systemeSuppression(&s); }));
}

// Les dix accesseurs : valeur prise et annoncée, ou défaut et refus annoncé.
// Les valeurs non finies sont toujours refusées.
TEST(Systeme, AccesseursValidants)
{
    // One row describes one call: the setter to run, the getter for the member it should change,
    // then the expected return code (0 accepted, 1 refused), stored value and exact message.
    struct Cas {
        const char *nom;
        std::function<int(systeme *)> appel;
        std::function<double(const systeme *)> lu;
        int resultat;
        double valeur;
        const char *message;
    };
    // The getters widen to double so that one column serves both int and float members. Widening a
    // float is exact, which is why expected fractions are written as floats: 0.7f matches the
    // stored value, 0.7 would not.
    auto equation = [](const systeme *s) { return double(s->equation); };
    auto dephasage = [](const systeme *s) { return double(s->dephasage); };
    auto couplage = [](const systeme *s) { return double(s->couplage); };
    auto mode = [](const systeme *s) { return double(s->modeDissipation); };
    auto dissipation = [](const systeme *s) { return double(s->dissipation); };
    auto longueur = [](const systeme *s) { return double(s->longueur); };
    auto masse = [](const systeme *s) { return double(s->masse); };
    auto gravitation = [](const systeme *s) { return double(s->gravitation); };
    auto nombre = [](const systeme *s) { return double(s->nombre); };
    auto libreFixe = [](const systeme *s) { return double(s->libreFixe); };
    const float couplageDefaut = static_cast<float>(COUPLAGE_PAR_PENDULE * NOMBRE);
    // The table's maximum rounded to float, as a caller would pass it. Its negative must still be
    // accepted, so the lower limit is inclusive and that rounding does not push it out of range.
    const float borne = static_cast<float>(PARAMETRE_DEPHASAGE.maximum);

    // Most members are tried at or near their limits. For 150 pendulums the coupling runs from 15
    // to 14985, that is 0.1 to 99.9 per pendulum, both included. Messages print the float really
    // stored, hence 333.299988 for 333.3.
    const Cas cas[] = {
        {"equation 4", [](systeme *s) { return systemeInitialiseEquation(s, 4); }, equation, 0, 4,
         "(*systeme).equation = 4\n"},
        {"equation 0", [](systeme *s) { return systemeInitialiseEquation(s, 0); }, equation, 1, 1,
         "ERREUR systemeInitialiseEquation(0) (*systeme).equation = 1\n"},
        {"equation 5", [](systeme *s) { return systemeInitialiseEquation(s, 5); }, equation, 1, 1,
         "ERREUR systemeInitialiseEquation(5) (*systeme).equation = 1\n"},
        {"dephasage borne", [=](systeme *s) { return systemeInitialiseDephasage(s, -borne); },
         dephasage, 0, -borne, "(*systeme).dephasage = -307.876068\n"},
        {"dephasage 400", [](systeme *s) { return systemeInitialiseDephasage(s, 400.0f); },
         dephasage, 1, 0, "ERREUR systemeInitialise(400.000000) (*systeme).dephasage = 0.000000\n"},
        {"dephasage NaN", [](systeme *s) { return systemeInitialiseDephasage(s, NAN); }, dephasage,
         1, 0, "ERREUR systemeInitialise(nan) (*systeme).dephasage = 0.000000\n"},
        {"couplage 15", [](systeme *s) { return systemeInitialiseCouplage(s, 15.0f); }, couplage, 0,
         15, "(*systeme).couplage = 15.000000\n"},
        {"couplage 14", [](systeme *s) { return systemeInitialiseCouplage(s, 14.0f); }, couplage, 1,
         couplageDefaut,
         "ERREUR systemeInitialiseCouplage(14.000000) (*systeme).couplage = 471.727936\n"},
        {"couplage haut", [](systeme *s) { return systemeInitialiseCouplage(s, 14985.0f); },
         couplage, 0, 14985, "(*systeme).couplage = 14985.000000\n"},
        {"couplage trop haut", [](systeme *s) { return systemeInitialiseCouplage(s, 14986.0f); },
         couplage, 1, couplageDefaut,
         "ERREUR systemeInitialiseCouplage(14986.000000) (*systeme).couplage = 471.727936\n"},
        {"couplage infini", [](systeme *s) { return systemeInitialiseCouplage(s, INFINITY); },
         couplage, 1, couplageDefaut,
         "ERREUR systemeInitialiseCouplage(inf) (*systeme).couplage = 471.727936\n"},
        {"mode 2", [](systeme *s) { return systemeInitialiseModeDissipation(s, 2); }, mode, 0, 2,
         "(*systeme).modeDissipation = 2\n"},
        {"mode -1", [](systeme *s) { return systemeInitialiseModeDissipation(s, -1); }, mode, 1, 0,
         "ERREUR systemeInitialiseModeDissipation(-1) (*systeme).modeDissipation = 0\n"},
        {"dissipation 0.033", [](systeme *s) { return systemeInitialiseDissipation(s, 0.033f); },
         dissipation, 0, 0.033f, "(*systeme).dissipation = 0.033000\n"},
        {"dissipation 333.3", [](systeme *s) { return systemeInitialiseDissipation(s, 333.3f); },
         dissipation, 0, 333.3f, "(*systeme).dissipation = 333.299988\n"},
        {"dissipation 0.03", [](systeme *s) { return systemeInitialiseDissipation(s, 0.03f); },
         dissipation, 1, DISSIPATION,
         "ERREUR systemeInitialiseDissipation(0.030000) (*systeme).dissipation = 3.316459\n"},
        {"longueur 1", [](systeme *s) { return systemeInitialiseLongueur(s, 1.0f); }, longueur, 0,
         1, "(*systeme).longueur = 1.000000\n"},
        {"longueur 1.5", [](systeme *s) { return systemeInitialiseLongueur(s, 1.5f); }, longueur, 1,
         1, "ERREUR systemeInitialiseLongueur(1.500000) (*systeme).longueur = 1.000000\n"},
        {"longueur NaN", [](systeme *s) { return systemeInitialiseLongueur(s, NAN); }, longueur, 1,
         1, "ERREUR systemeInitialiseLongueur(nan) (*systeme).longueur = 1.000000\n"},
        {"masse 0.7", [](systeme *s) { return systemeInitialiseMasse(s, 0.7f); }, masse, 0, 0.7f,
         "(*systeme).masse = 0.700000\n"},
        {"masse 77.7", [](systeme *s) { return systemeInitialiseMasse(s, 77.7f); }, masse, 0, 77.7f,
         "(*systeme).masse = 77.699997\n"},
        {"masse 78", [](systeme *s) { return systemeInitialiseMasse(s, 78.0f); }, masse, 1, 1,
         "ERREUR systemeInitialiseMasse(78.000000) (*systeme).masse = 1.000000\n"},
        {"masse -inf", [](systeme *s) { return systemeInitialiseMasse(s, -INFINITY); }, masse, 1, 1,
         "ERREUR systemeInitialiseMasse(-inf) (*systeme).masse = 1.000000\n"},
        {"gravitation 0.07", [](systeme *s) { return systemeInitialiseGravitation(s, 0.07f); },
         gravitation, 0, 0.07f, "(*systeme).gravitation = 0.070000\n"},
        {"gravitation 0", [](systeme *s) { return systemeInitialiseGravitation(s, 0.0f); },
         gravitation, 1, GRAVITATION,
         "ERREUR systemeInitialiseGravitation(0.000000) (*systeme).gravitation = 9.810000\n"},
        {"gravitation NaN", [](systeme *s) { return systemeInitialiseGravitation(s, NAN); },
         gravitation, 1, GRAVITATION,
         "ERREUR systemeInitialiseGravitation(nan) (*systeme).gravitation = 9.810000\n"},
        {"nombre 2", [](systeme *s) { return systemeInitialiseNombre(s, 2); }, nombre, 0, 2,
         "(*systeme).nombre = 2\n"},
        {"nombre 601", [](systeme *s) { return systemeInitialiseNombre(s, 601); }, nombre, 0, 601,
         "(*systeme).nombre = 601\n"},
        {"nombre 1", [](systeme *s) { return systemeInitialiseNombre(s, 1); }, nombre, 1, NOMBRE,
         "ERREUR systemeInitialiseNombre(1) (*systeme).nombre = 150\n"},
        {"nombre 602", [](systeme *s) { return systemeInitialiseNombre(s, 602); }, nombre, 1,
         NOMBRE, "ERREUR systemeInitialiseNombre(602) (*systeme).nombre = 150\n"},
        {"libreFixe 0", [](systeme *s) { return systemeInitialiseLibreFixe(s, 0); }, libreFixe, 0,
         0, "(*systeme).libreFixe = 0\n"},
        {"libreFixe 5", [](systeme *s) { return systemeInitialiseLibreFixe(s, 5); }, libreFixe, 1,
         1, "ERREUR systemeInitialiseLibreFixe(5) (*systeme).libreFixe = 1\n"},
        {"libreFixe -3", [](systeme *s) { return systemeInitialiseLibreFixe(s, -3); }, libreFixe, 1,
         1, "ERREUR systemeInitialiseLibreFixe(-3) (*systeme).libreFixe = 1\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        systeme s{};
        const options o = optionsEssai();
        systemeInitialise(&s, &o);
        // Un état différent du défaut, pour voir le défaut rangé au refus.
        s.equation = 3;
        // These starting values also differ from the accepted ones in the table, so a setter that
        // reports success without storing anything is caught. nombre stays at 150, because the
        // coupling limits and default depend on it.
        s.dephasage = 5.0f;
        s.couplage = 1000.0f;
        s.modeDissipation = 1;
        s.dissipation = 7.0f;
        s.longueur = 2.0f;
        s.masse = 3.0f;
        s.gravitation = 4.0f;
        s.libreFixe = 2;
        // -1 is neither of the two return codes, so a result that was never assigned cannot pass
        // for an answer.
        int resultat = -1;
        const std::string sortie = sortieDe([&] { resultat = c.appel(&s); });
        EXPECT_EQ(c.resultat, resultat);
        EXPECT_EQ(c.message, sortie);
        EXPECT_EQ(c.valeur, c.lu(&s));
    }
}

// Le couplage se juge sur le nombre de pendules ; un nombre invalide est
// signalé et remplacé par 150 pour ce seul examen.
TEST(Systeme, CouplageSelonLeNombre)
{
    systeme s{};
    const options o = optionsEssai();
    systemeInitialise(&s, &o);
    int resultat = -1;
    // With two pendulums the lower limit falls to 2 × 0.1 = 0.2, so this value is accepted,
    // although it would be far below the 15 required for 150.
    s.nombre = 2;
    EXPECT_EQ("(*systeme).couplage = 0.200000\n",
              sortieDe([&] { resultat = systemeInitialiseCouplage(&s, 0.2f); }));
    EXPECT_EQ(0, resultat);
    // Written directly into the structure, since the accessor refuses anything above 601. With 150
    // used in its place the lower limit is 15, so 14 is refused.
    s.nombre = 700;
    const std::string sortie = sortieDe([&] { resultat = systemeInitialiseCouplage(&s, 14.0f); });
    EXPECT_EQ(1, resultat);
    // The order matters: the invalid count is reported first, with its real value, and the verdict
    // on the coupling comes second.
    EXPECT_EQ("ERREUR systemeInitialise() (*systeme).nombre = 700\n"
              "ERREUR systemeInitialiseCouplage(14.000000) (*systeme).couplage = 471.727936\n",
              sortie);
    // Only the examination uses 150; the stored count is left as it was. The default coupling put
    // in place is the one for 150 pendulums, not for 700.
    EXPECT_EQ(700, s.nombre);
    EXPECT_EQ(static_cast<float>(COUPLAGE_PAR_PENDULE * NOMBRE), s.couplage);
}

} // namespace
