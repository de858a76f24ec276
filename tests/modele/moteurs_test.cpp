// tests/modele/moteurs_test.cpp — les moteurs : accesseurs validants,
// commandes du courant et du générateur, signal, injection et bornage de
// l'horloge.
#include "commun.h"
#include "systeme_test_outils.h"

#include "modele/moteurs.h"
#include "modele/sinus.h" // sinusDeterministe()

#include <cfloat> // FLT_MAX
#include <cmath>  // NAN, INFINITY, sin(), fmod()
#include <functional>

namespace
{

constexpr float DT = parametreDefaut(&PARAMETRE_DT);
constexpr float AMPLITUDE = parametreDefaut(&PARAMETRE_AMPLITUDE);
constexpr float FREQUENCE = parametreDefaut(&PARAMETRE_FREQUENCE);
constexpr float COURANT = parametreDefaut(&PARAMETRE_COURANT);
// Between 4 and 8 one float ulp is about 4.8e-7, so this allows roughly eight of them. It also
// serves for the signal itself: with an amplitude of 0.77, a phase error reaches the sine wave
// slightly reduced.
constexpr double TOL_PHASE = 4e-6; // quelques ulps d'une phase float de l'ordre de 2π

// Starting point of most tests: the braces zero every field before the initialisation sets its
// defaults. Tests then write fields directly, which lets them reach states the validating
// accessors would refuse or announce.
moteurs moteursDefaut()
{
    moteurs m{};
    moteursInitialise(&m, DT);
    return m;
}

TEST(Moteurs, ValeursParDefaut)
{
    // The clock, the fluxon flag and the generator are dirtied first, so the test fails if the
    // initialisation relies on a structure that was already zero. The step 0.002 differs from DT
    // to show that the argument is what gets stored.
    moteurs m{};
    m.chrono = 9.0f;
    m.fluxon = 1;
    m.generateur = GENERATEUR_CARRE;
    moteursInitialise(&m, 0.002f);
    verifieMoteursParDefaut(m, 0.002f);
}

// Les onze accesseurs : valeur prise et annoncée, ou défaut et refus.
TEST(Moteurs, AccesseursValidants)
{
    // One row is one call on a fresh structure. The call and the field reader are std::function
    // because each lambda has its own type and some capture a local bound; the reader widens to
    // double so that int and float fields share one column.
    struct Cas {
        const char *nom;
        std::function<int(moteurs *)> appel;
        std::function<double(const moteurs *)> lu;
        int resultat;
        double valeur;
        const char *message;
    };
    // Widening a float or an int to double is exact, so the final comparison tolerates nothing.
    // Expected values that are not exactly representable therefore need the f suffix: 7.7 as a
    // double would not equal the stored 7.7f.
    auto dt = [](const moteurs *m) { return double(m->dt); };
    auto chrono = [](const moteurs *m) { return double(m->chrono); };
    auto generateur = [](const moteurs *m) { return double(m->generateur); };
    auto amplitude = [](const moteurs *m) { return double(m->amplitude); };
    auto frequence = [](const moteurs *m) { return double(m->frequence); };
    auto phi = [](const moteurs *m) { return double(m->phi); };
    auto etat = [](const moteurs *m) { return double(m->etatJosephson); };
    auto courant = [](const moteurs *m) { return double(m->courantJosephson); };
    auto fluxon = [](const moteurs *m) { return double(m->fluxon); };
    auto delta = [](const moteurs *m) { return double(m->deltaDephasage); };
    auto dephasage = [](const moteurs *m) { return double(m->dephasage); };
    // The float nearest to 2π is about 6.2831855, a hair above 2π itself, and the table expects it
    // to be accepted with either sign. The limit on deltaDephasage must therefore allow for float
    // rounding.
    const float deuxPi = static_cast<float>(DEUXPI);
    // Unlike the bounds of deltaDephasage, this one is exclusive: the maximum itself is refused on
    // both sides, while 12.5 just below it is taken.
    const float quatrePi = static_cast<float>(PARAMETRE_DEPHASAGE_INJECTE.maximum);

    // A refusal returns 1 and stores the default, not the previous value: dt holds 0.002 before
    // the call and DT after 0.0031 is refused. The etatJosephson rows differ, since 2 and -1 are
    // turned into 0 and still reported as taken. NaN rows matter because NaN makes ordinary
    // comparisons false, so a test written as "below minimum or above maximum" would let it
    // through.
    const Cas cas[] = {
        {"dt bas", [](moteurs *m) { return moteursInitialiseDt(m, 0.000299f); }, dt, 0, 0.000299f,
         "(*moteurs).dt = 0.000299\n"},
        {"dt haut", [](moteurs *m) { return moteursInitialiseDt(m, 0.00301f); }, dt, 0, 0.00301f,
         "(*moteurs).dt = 0.003010\n"},
        {"dt trop grand", [](moteurs *m) { return moteursInitialiseDt(m, 0.0031f); }, dt, 1, DT,
         "ERREUR moteursInitialiseDt(0.003100) (*moteurs).dt = 0.001100\n"},
        {"dt NaN", [](moteurs *m) { return moteursInitialiseDt(m, NAN); }, dt, 1, DT,
         "ERREUR moteursInitialiseDt(nan) (*moteurs).dt = 0.001100\n"},
        {"chrono", [](moteurs *m) { return moteursInitialiseChrono(m, -1234.5f); }, chrono, 0,
         -1234.5f, "(*moteurs).chrono = -1234.500000\n"},
        {"chrono infini", [](moteurs *m) { return moteursInitialiseChrono(m, INFINITY); }, chrono,
         1, 0, "ERREUR moteursInitialiseChrono(inf) (*moteurs).chrono = 0.000000\n"},
        {"chrono NaN", [](moteurs *m) { return moteursInitialiseChrono(m, NAN); }, chrono, 1, 0,
         "ERREUR moteursInitialiseChrono(nan) (*moteurs).chrono = 0.000000\n"},
        {"generateur 3", [](moteurs *m) { return moteursInitialiseGenerateur(m, 3); }, generateur,
         0, 3, "(*moteurs).generateur = 3\n"},
        {"generateur 4", [](moteurs *m) { return moteursInitialiseGenerateur(m, 4); }, generateur,
         1, 0, "ERREUR moteursInitialiseGenerateur(4) (*moteurs).generateur = 0\n"},
        {"generateur -1", [](moteurs *m) { return moteursInitialiseGenerateur(m, -1); }, generateur,
         1, 0, "ERREUR moteursInitialiseGenerateur(-1) (*moteurs).generateur = 0\n"},
        {"amplitude 7.7", [](moteurs *m) { return moteursInitialiseAmplitude(m, 7.7f); }, amplitude,
         0, 7.7f, "(*moteurs).amplitude = 7.700000\n"},
        {"amplitude 0.077", [](moteurs *m) { return moteursInitialiseAmplitude(m, 0.077f); },
         amplitude, 0, 0.077f, "(*moteurs).amplitude = 0.077000\n"},
        {"amplitude 7.8", [](moteurs *m) { return moteursInitialiseAmplitude(m, 7.8f); }, amplitude,
         1, AMPLITUDE,
         "ERREUR moteursInitialiseAmplitude(7.800000) (*moteurs).amplitude = 0.770000\n"},
        {"frequence 77.7", [](moteurs *m) { return moteursInitialiseFrequence(m, 77.7f); },
         frequence, 0, 77.7f, "(*moteurs).frequence = 77.699997\n"},
        {"frequence 0.07", [](moteurs *m) { return moteursInitialiseFrequence(m, 0.07f); },
         frequence, 1, FREQUENCE, "ERREUR (*moteurs).frequence = 2.445997\n"},
        {"frequence NaN", [](moteurs *m) { return moteursInitialiseFrequence(m, NAN); }, frequence,
         1, FREQUENCE, "ERREUR (*moteurs).frequence = 2.445997\n"},
        {"phi -300", [](moteurs *m) { return moteursInitialisePhi(m, -300.0f); }, phi, 0, -300,
         "(*moteurs).phi = -300.000000\n"},
        {"phi 400", [](moteurs *m) { return moteursInitialisePhi(m, 400.0f); }, phi, 1, 0,
         "ERREUR moteursInitialise(400.000000) (*moteurs).phi = 0.000000\n"},
        {"etat 1", [](moteurs *m) { return moteursInitialiseEtatJosephson(m, 1); }, etat, 0, 1,
         "(*moteurs).etatJosephson = 1\n"},
        {"etat 2", [](moteurs *m) { return moteursInitialiseEtatJosephson(m, 2); }, etat, 0, 0,
         "(*moteurs).etatJosephson = 0\n"},
        {"etat -1", [](moteurs *m) { return moteursInitialiseEtatJosephson(m, -1); }, etat, 0, 0,
         "(*moteurs).etatJosephson = 0\n"},
        {"courant -5", [](moteurs *m) { return moteursInitialiseCourant(m, -5.0f); }, courant, 0,
         -5, "(*moteurs).courantJosephson = -5.000000\n"},
        {"courant -77.7", [](moteurs *m) { return moteursInitialiseCourant(m, -77.7f); }, courant,
         0, -77.7f, "(*moteurs).courantJosephson = -77.699997\n"},
        {"courant 0", [](moteurs *m) { return moteursInitialiseCourant(m, 0.0f); }, courant, 1,
         COURANT,
         "ERREUR moteursInitialiseCourant(0.000000) (*moteurs).courantJosephson = 2.445997\n"},
        {"courant 80", [](moteurs *m) { return moteursInitialiseCourant(m, 80.0f); }, courant, 1,
         COURANT,
         "ERREUR moteursInitialiseCourant(80.000000) (*moteurs).courantJosephson = 2.445997\n"},
        {"courant NaN", [](moteurs *m) { return moteursInitialiseCourant(m, NAN); }, courant, 1,
         COURANT, "ERREUR moteursInitialiseCourant(nan) (*moteurs).courantJosephson = 2.445997\n"},
        {"fluxon 1", [](moteurs *m) { return moteursInitialiseFluxon(m, 1); }, fluxon, 0, 1,
         "(*moteurs).fluxon = 1\n"},
        {"fluxon 2", [](moteurs *m) { return moteursInitialiseFluxon(m, 2); }, fluxon, 1, 0,
         "ERREUR moteursInitialiseFluxon(2) (*moteurs).fluxon = 0\n"},
        {"fluxon -1", [](moteurs *m) { return moteursInitialiseFluxon(m, -1); }, fluxon, 1, 0,
         "ERREUR moteursInitialiseFluxon(-1) (*moteurs).fluxon = 0\n"},
        {"delta 2pi", [=](moteurs *m) { return moteursInitialiseDeltaDephasage(m, deuxPi); }, delta,
         0, deuxPi, "(*moteurs).deltaDephasage = 6.283185\n"},
        {"delta -2pi", [=](moteurs *m) { return moteursInitialiseDeltaDephasage(m, -deuxPi); },
         delta, 0, -deuxPi, "(*moteurs).deltaDephasage = -6.283185\n"},
        {"delta 6.3", [](moteurs *m) { return moteursInitialiseDeltaDephasage(m, 6.3f); }, delta, 1,
         0,
         "ERREUR moteursInitialiseDeltaDephasage(6.300000) (*moteurs).deltaDephasage = 0.000000\n"},
        {"dephasage 4pi", [=](moteurs *m) { return moteursInitialiseDephasage(m, quatrePi); },
         dephasage, 1, 0,
         "ERREUR moteursInitialiseDephasage(12.566371) (*moteurs).dephasage = 0.000000\n"},
        {"dephasage -4pi", [=](moteurs *m) { return moteursInitialiseDephasage(m, -quatrePi); },
         dephasage, 1, 0,
         "ERREUR moteursInitialiseDephasage(-12.566371) (*moteurs).dephasage = 0.000000\n"},
        {"dephasage 12.5", [](moteurs *m) { return moteursInitialiseDephasage(m, 12.5f); },
         dephasage, 0, 12.5, "(*moteurs).dephasage = 12.500000\n"},
        {"dephasage NaN", [](moteurs *m) { return moteursInitialiseDephasage(m, NAN); }, dephasage,
         1, 0, "ERREUR moteursInitialiseDephasage(nan) (*moteurs).dephasage = 0.000000\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        moteurs m{};
        // Un état différent des défauts, pour voir le défaut rangé au refus.
        m.dt = 0.002f;
        m.chrono = 5.0f;
        m.generateur = GENERATEUR_CARRE;
        m.amplitude = 1.0f;
        m.frequence = 1.0f;
        m.phi = 1.0f;
        m.etatJosephson = 1;
        m.courantJosephson = 1.0f;
        m.fluxon = 1;
        m.deltaDephasage = 1.0f;
        m.dephasage = 1.0f;
        // Neither 0 nor 1, so the check fails if the call never ran. The result leaves the lambda
        // through a captured reference, because sortieDe returns the captured text.
        int resultat = -1;
        const std::string sortie = sortieDe([&] { resultat = c.appel(&m); });
        EXPECT_EQ(c.resultat, resultat);
        // The text is compared character by character, final newline included, so rewording a
        // message in the model breaks its row here.
        EXPECT_EQ(c.message, sortie);
        EXPECT_EQ(c.valeur, c.lu(&m));
    }
}

// The argument sets the sign rather than flipping it: a positive value gives the magnitude, zero
// or a negative value gives its opposite. Thus -2.5 with -3 stays -2.5, and the size of the
// argument plays no part. Nothing is printed.
TEST(Moteurs, SensDuCourant)
{
    const struct {
        float avant;
        int sens;
        float apres;
    } cas[] = {
        {2.5f, 1, 2.5f}, {-2.5f, 1, 2.5f}, {2.5f, 0, -2.5f}, {-2.5f, -3, -2.5f}, {2.5f, -1, -2.5f}};
    for (const auto &c : cas) {
        moteurs m = moteursDefaut();
        m.courantJosephson = c.avant;
        EXPECT_EQ("", sortieDe([&] { moteursSensCourant(&m, c.sens); }));
        EXPECT_EQ(c.apres, m.courantJosephson) << c.avant << " sens " << c.sens;
    }
}

// Changements multiplicatifs du courant, de l'amplitude et de la fréquence :
// bornes, valeur rangée et message.
TEST(Moteurs, ChangementsMultiplicatifs)
{
    enum Quoi { COURANT_JOSEPHSON, AMPLITUDE_GENERATEUR, FREQUENCE_GENERATEUR };
    struct Cas {
        Quoi quoi;
        float avant;
        float facteur;
        float apres;
        const char *message;
    };
    // Accepted results are the product computed in double and rounded once to float; another
    // rounding order could miss the exact comparison. Refused ones keep the old value, not the
    // nearest bound. The limit applies to the magnitude: -71 × 1.1 = -78.1 passes 77.7, and -0.08
    // × 0.91 = -0.0728 falls under 0.077, while 0.085 × 0.91 = 0.07735 just fits. For the
    // amplitude, 7 × 1.1f is about 7.7000002, barely over 7.7f, hence the refusal.
    const Cas cas[] = {
        {COURANT_JOSEPHSON, COURANT, 1.1f, static_cast<float>(1.1f * double(COURANT)),
         "Courant Josephson =  2.691\n"},
        {COURANT_JOSEPHSON, -71.0f, 1.1f, -71.0f,
         "Courant Josephson limite atteint. Courant Josephson = -71.000\n"},
        {COURANT_JOSEPHSON, 77.7f, 1.0f, 77.7f, "Courant Josephson = 77.700\n"}, // borne incluse
        {COURANT_JOSEPHSON, -0.08f, 0.91f, -0.08f,
         "Courant Josephson limite atteint. Courant Josephson = -0.080\n"},
        {COURANT_JOSEPHSON, 0.085f, 0.91f, static_cast<float>(0.91f * double(0.085f)),
         "Courant Josephson =  0.077\n"},
        {AMPLITUDE_GENERATEUR, AMPLITUDE, 1.1f, static_cast<float>(1.1f * double(AMPLITUDE)),
         "Amplitude générateur =  0.847\n"},
        {AMPLITUDE_GENERATEUR, 7.0f, 1.1f, 7.0f,
         "Amplitude limite atteinte. Amplitude générateur =  7.000\n"},
        {AMPLITUDE_GENERATEUR, 0.08f, 0.91f, 0.08f,
         "Amplitude limite atteinte. Amplitude générateur =  0.080\n"},
        {FREQUENCE_GENERATEUR, FREQUENCE, 0.91f, static_cast<float>(0.91f * double(FREQUENCE)),
         "Fréquence générateur =  2.226\n"},
        {FREQUENCE_GENERATEUR, 71.0f, 1.1f, 71.0f,
         "Fréquence limite atteinte. Fréquence générateur = 71.000\n"},
        {FREQUENCE_GENERATEUR, 0.08f, 0.91f, 0.08f,
         "Fréquence limite atteinte. Fréquence générateur =  0.080\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.message);
        moteurs m = moteursDefaut();
        // The same pointer sets the starting value and reads the result, so each row touches and
        // checks just the field its command is meant to change.
        float *valeur = c.quoi == COURANT_JOSEPHSON      ? &m.courantJosephson
                        : c.quoi == AMPLITUDE_GENERATEUR ? &m.amplitude
                                                         : &m.frequence;
        *valeur = c.avant;
        int statut = -1;
        const std::string sortie = sortieDe([&] {
            if (c.quoi == COURANT_JOSEPHSON)
                statut = moteursChangeCourant(&m, c.facteur);
            else if (c.quoi == AMPLITUDE_GENERATEUR)
                statut = moteursChangeAmplitude(&m, c.facteur);
            else
                statut = moteursChangeFrequence(&m, c.facteur);
        });
        EXPECT_EQ(c.message, sortie);
        EXPECT_EQ(c.apres, *valeur);
        // Refusé quand, et seulement quand, la limite s'annonce.
        const bool limite = std::string(c.message).find("limite") != std::string::npos;
        // The expected status is deduced from the expected text, which spares the table a column.
        // A new refusal row must therefore contain "limite", and an accepted one must not.
        EXPECT_EQ(limite ? VALEUR_REFUSEE : VALEUR_PRISE, statut);
    }
}

TEST(Moteurs, ChangeGenerateur)
{
    struct Cas {
        int avant;
        int mode;
        int apres;
        const char *message;
    };
    // Mode -1 is a toggle: a stopped generator goes to 1, a running one goes to 0 whatever its
    // kind, as 2 and 3 show. Modes 0 to 3 select directly, and other values such as 7 or -2 keep
    // the current generator but still print it. Mode 3 prints the impulse line before the state
    // line.
    const Cas cas[] = {
        {2, -1, 0, "etat générateur 0\n"}, {0, -1, 1, "etat générateur 1\n"},
        {3, -1, 0, "etat générateur 0\n"}, {0, 2, 2, "etat générateur 2\n"},
        {1, 0, 0, "etat générateur 0\n"},  {2, 7, 2, "etat générateur 2\n"},
        {1, -2, 1, "etat générateur 1\n"}, {0, 3, 3, "impulsion\netat générateur 3\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.mode);
        moteurs m = moteursDefaut();
        m.generateur = c.avant;
        // Non-zero values, so that the resets checked below are really seen.
        m.chrono = 3.5f;
        m.phi = 1.25f;
        EXPECT_EQ(c.message, sortieDe([&] { moteursChangeGenerateur(&m, c.mode); }));
        EXPECT_EQ(c.apres, m.generateur);
        EXPECT_EQ(0.0f, m.chrono); // toujours remis à zéro, même mode inconnu
        EXPECT_EQ(0.0f, m.phi);
    }
    // Called directly, the impulse leaves the same state as mode 3 but prints only its own line.
    moteurs m = moteursDefaut();
    m.chrono = 2.0f;
    m.phi = -1.0f;
    EXPECT_EQ("impulsion\n", sortieDe([&] { moteursImpulsion(&m); }));
    EXPECT_EQ(GENERATEUR_IMPULSION, m.generateur);
    EXPECT_EQ(0.0f, m.chrono);
    EXPECT_EQ(0.0f, m.phi);
    m.chrono = 12.3456f;
    EXPECT_EQ("(*moteurs).chrono = 12.346\n", sortieDe([&] { moteursAfficheChrono(&m); }));
}

// Le signal ne saute pas quand la fréquence change, l'horloge fût-elle grande
// (elle court sans bornage générateur éteint).
TEST(Moteurs, FrequenceSansSautDePhase)
{
    // At constant clock, changing f shifts 2π f chrono, and phi has to absorb the difference.
    // First row: f goes from about 2.446 to 2.691, which adds 2π × 0.2446 × 0.3 ≈ 0.461 rad, so
    // phi must drop from 0.1 to about -0.361, give or take whole turns. With the clock at zero
    // there is nothing to compensate.
    const struct {
        float chrono;
        float phi;
        float facteur;
    } cas[] = {{0.3f, 0.1f, 1.1f}, {0.3f, -2.0f, 0.91f}, {0.0f, 1.0f, 1.1f}, {0.41f, 0.0f, 0.91f}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.chrono);
        moteurs m = moteursDefaut();
        m.generateur = GENERATEUR_SINUS;
        m.chrono = c.chrono;
        m.phi = c.phi;
        const float avant = moteursSignal(&m);
        sortieDe([&] { moteursChangeFrequence(&m, c.facteur); });
        // Without this check, a refused change would leave the signal untouched and the test would
        // pass for the wrong reason.
        EXPECT_NE(FREQUENCE, m.frequence);
        EXPECT_EQ(c.chrono, m.chrono);
        EXPECT_TRUE(procheDe(avant, moteursSignal(&m), TOL_PHASE));
    }
    // Horloge de 1000 : la phase vaut des milliers de radians, son ulp près.
    moteurs m = moteursDefaut();
    // The phase is about 15369 rad, where a float ulp is close to 0.001, hence the tolerance of
    // 2e-3. Raw phases are compared, not phases modulo 2π: phi has to go down to about -1537
    // without being wrapped by the frequency change.
    m.chrono = 1000.0f;
    const double phaseAvant = DEUXPI * m.frequence * m.chrono + m.phi;
    sortieDe([&] { moteursChangeFrequence(&m, 1.1f); });
    const double phaseApres = DEUXPI * m.frequence * m.chrono + m.phi;
    EXPECT_TRUE(procheDe(phaseAvant, phaseApres, 2e-3));
}

// The signal function both computes and changes state: it takes the structure by pointer and may
// stop the generator. In the square case only the sign of the sine counts: at 0.1 the phase is
// about 1.54 rad, positive half, and at 0.3 about 4.61 rad, negative half.
TEST(Moteurs, Signal)
{
    moteurs m = moteursDefaut();
    // Carré démarré à chrono = phi = 0 : sin 0 = 0 n'est pas positif.
    m.generateur = GENERATEUR_CARRE;
    EXPECT_EQ(-AMPLITUDE, moteursSignal(&m));
    m.chrono = 0.1f;
    EXPECT_EQ(AMPLITUDE, moteursSignal(&m));
    m.chrono = 0.3f;
    EXPECT_EQ(-AMPLITUDE, moteursSignal(&m));
    // Sinus : amplitude sin(2π f chrono + phi), phase arrondie en float, le
    // sinus de la trajectoire.
    m.generateur = GENERATEUR_SINUS;
    m.chrono = 0.05f;
    m.phi = 0.2f;
    // Rounding to float before taking the sine is part of the expected result. Keeping the phase
    // in double would change the last bits and fail the exact comparison.
    const float theta = static_cast<float>(DEUXPI * m.frequence * m.chrono + m.phi);
    EXPECT_EQ(static_cast<float>(AMPLITUDE * sinusDeterministe(static_cast<double>(theta))),
              moteursSignal(&m));
    EXPECT_EQ(GENERATEUR_SINUS, m.generateur);
    // Impulsion : s'éteint quand la phase dépasse 2π, pas avant.
    m.generateur = GENERATEUR_IMPULSION;
    m.phi = 0.0f;
    // One period lasts 1/f, so this puts the phase at 0.999 turn, and the later 1.001 at just over
    // one. The return value is ignored here since only the generator state matters.
    m.chrono = 1.0f / FREQUENCE * 0.999f;
    moteursSignal(&m);
    EXPECT_EQ(GENERATEUR_IMPULSION, m.generateur);
    m.chrono = 1.0f / FREQUENCE * 1.001f;
    // The call that ends the impulse still returns the sine at that instant, about 0.77 × sin(2π ×
    // 0.001) ≈ 0.0048, and not zero.
    const float s = moteursSignal(&m);
    EXPECT_EQ(GENERATEUR_ETEINT, m.generateur);
    EXPECT_TRUE(procheDe(PARAMETRE_AMPLITUDE.defaut * std::sin(DEUXPI * 1.001), s, TOL_PHASE));
}

// Zero is a request to do nothing, so an injection's values survive it. For -1, fluxon becomes 1:
// it is a flag for an injection in progress, and the direction lives in the sign of
// deltaDephasage, here about -0.0169 per step. The accumulated dephasage restarts from zero.
TEST(Moteurs, InjectionDUnFluxon)
{
    moteurs m = moteursDefaut();
    m.deltaDephasage = 0.5f;
    m.dephasage = 0.25f;
    EXPECT_EQ("", sortieDe([&] { moteursInjecteFluxon(&m, 0); }));
    EXPECT_EQ(0, m.fluxon);
    EXPECT_EQ(0.5f, m.deltaDephasage);
    EXPECT_EQ(0.25f, m.dephasage);

    EXPECT_EQ("moteurInitialiseFluxon(moteurs, fluxon)\n",
              sortieDe([&] { moteursInjecteFluxon(&m, -1); }));
    EXPECT_EQ(1, m.fluxon);
    EXPECT_EQ(0.0f, m.dephasage);
    EXPECT_EQ(static_cast<float>(DEUXPI * -1 * DT * FREQUENCE), m.deltaDephasage);
    moteursFinFluxon(&m);
    EXPECT_EQ(0, m.fluxon);
    EXPECT_EQ(0.0f, m.dephasage);
}

// La force du courant par pas : dt² courant (l'arrondi exact est celui de
// l'ancien pas, que suit la référence des essais d'évolution), nulle courant
// éteint, du signe du courant sinon.
TEST(Moteurs, CourantParPas)
{
    const struct {
        float dt;
        float courant;
        int etat;
    } cas[] = {{DT, COURANT, 1}, {DT, -COURANT, 1}, {0.003f, 77.7f, 1}, {DT, -77.7f, 0}};
    for (const auto &c : cas) {
        SCOPED_TRACE(::testing::Message() << c.dt << " " << c.courant << " " << c.etat);
        moteurs m = moteursDefaut();
        m.dt = c.dt;
        m.courantJosephson = c.courant;
        m.etatJosephson = c.etat;
        const double attendu = c.etat * double(c.dt) * double(c.dt) * c.courant;
        // The tolerance is relative: rounding to float costs at most about 6e-8 of the value, so
        // 1e-7 leaves room for one rounding. With the current off the expected value and the
        // tolerance are both zero, and the two sign checks below then also demand a result that is
        // neither positive nor negative.
        EXPECT_TRUE(procheDe(attendu, moteursCourant(&m), 1e-7 * std::fabs(attendu)));
        EXPECT_EQ(c.etat != 0 && c.courant > 0, moteursCourant(&m) > 0.0f);
        EXPECT_EQ(c.etat != 0 && c.courant < 0, moteursCourant(&m) < 0.0f);
    }
}

// L'incrément des moteurs à chaque pas : l'horloge avance de dt (somme en
// double arrondie au float) ; pendant une injection, la torsion injectée
// croît de deltaDephasage et le premier lien la reçoit, jusqu'au pas qui
// passerait le tour, où l'injection s'arrête sans rien donner.
TEST(Moteurs, IncrementDUnPas)
{
    moteurs m = moteursDefaut();
    // Around 1000 a float ulp is about 6.1e-5, so a step of 0.0011 advances the clock by 18 whole
    // ulps, about 0.0010986. The expected value reproduces that rounding. The false return says
    // that no injection is under way.
    m.chrono = 1000.0f;
    EXPECT_FALSE(moteursIncremente(&m));
    EXPECT_EQ(static_cast<float>(1000.0 + double(DT)), m.chrono);
    EXPECT_EQ(0, m.fluxon);

    for (int n : {1, -1}) {
        SCOPED_TRACE(n);
        moteurs f = moteursDefaut();
        sortieDe([&] { moteursInjecteFluxon(&f, n); });
        int recus = 0;
        float injecte = 0.0f;
        while (moteursIncremente(&f)) {
            // Repeats the accumulation as the model must do it, summed in double and rounded to
            // float at every step. Multiplying the step by the count would not give the same bits.
            injecte = static_cast<float>(double(injecte) + f.deltaDephasage);
            ASSERT_EQ(injecte, f.dephasage) << recus;
            ASSERT_EQ(1, f.fluxon);
            recus++;
            // Stops the test if the injection never ends, instead of looping forever.
            ASSERT_LT(recus, 1000);
        }
        // Each step adds 2π × 0.0011 × 2.445997 ≈ 0.016906, and 1 / (0.0011 × 2.445997) ≈ 371.7
        // steps make a turn. After 371 the total is about 6.272; one more would give 6.289, beyond
        // 2π.
        EXPECT_EQ(371, recus); // le 372e pas passerait 2π
        EXPECT_EQ(0, f.fluxon);
        EXPECT_EQ(0.0f, f.dephasage);
        EXPECT_FALSE(moteursIncremente(&f)); // plus rien à injecter
        // The end of the injection clears the flag and the accumulated value but leaves the step
        // size in place, so deltaDephasage alone does not tell whether an injection is running.
        EXPECT_EQ(static_cast<float>(DEUXPI * n * DT * FREQUENCE), f.deltaDephasage);
    }
}

// Phase du générateur, modulo 2π, telle que le signal la voit.
double phaseModulo(const moteurs &m)
{
    const double theta = DEUXPI * m.frequence * m.chrono + m.phi;
    // fmod keeps the sign of its first operand, so the inner call can return a negative value.
    // Adding a turn and reducing again gives a result from 0 up to 2π: -1 becomes about 5.283.
    return std::fmod(std::fmod(theta, DEUXPI) + DEUXPI, DEUXPI);
}

// Le bornage ne retire que des tours entiers et ramène phi et f chrono près
// de zéro.
TEST(MoteursJauge, ToursEntiersSeulement)
{
    const struct {
        float chrono;
        float phi;
        float frequence;
    } cas[] = {
        {0.1f, 0.5f, FREQUENCE}, {3.7f, 0.0f, FREQUENCE},  {3.7f, 20.0f, FREQUENCE},
        {-5.2f, -15.0f, 1.3f},   {100.25f, 300.0f, 77.0f}, {0.409f, -6.0f, FREQUENCE},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.chrono);
        moteurs m = moteursDefaut();
        m.generateur = GENERATEUR_SINUS;
        m.chrono = c.chrono;
        m.phi = c.phi;
        m.frequence = c.frequence;
        const double avant = phaseModulo(m);
        moteursJauge(&m);
        // The two terms are bounded separately, each to one turn. With a clock of 3.7, f chrono is
        // about 9.05 turns; taking off nine leaves 0.05 turn, that is a clock near 0.0205.
        EXPECT_LE(std::fabs(m.phi), DEUXPI);
        EXPECT_LE(std::fabs(double(m.frequence) * m.chrono), 1.0 + 1e-6);
        // L'erreur d'arrondi croît avec les tours retirés.
        const double tolerance = 1e-5 * (1 + std::fabs(c.chrono * c.frequence) + std::fabs(c.phi));
        double ecart = std::fabs(phaseModulo(m) - avant);
        // Distance around the circle: phases just above 0 and just below 2π are neighbours,
        // although their plain difference is almost a whole turn.
        ecart = std::fmin(ecart, DEUXPI - ecart);
        EXPECT_LE(ecart, tolerance);
    }
    // Sous un tour, rien ne bouge.
    moteurs m = moteursDefaut();
    m.generateur = GENERATEUR_SINUS;
    // 0.4 × 2.446 is about 0.98 turn and 6 is below 2π, so neither term has a full turn to lose.
    // Exact equality also excludes a harmless-looking recomputation that would round the values.
    m.chrono = 0.4f;
    m.phi = -6.0f;
    moteursJauge(&m);
    EXPECT_EQ(0.4f, m.chrono);
    EXPECT_EQ(-6.0f, m.phi);
}

// Valeurs immenses ou non finies : le bornage se termine et ne fabrique ni
// NaN ni infini ; une horloge non finie est laissée telle quelle.
TEST(MoteursJauge, TermineQuelleQueSoitLaValeur)
{
    // At 1e30, or even 3e8, subtracting 2π from a float changes nothing, so a loop removing one
    // turn at a time would never finish. Each value is tried for the clock and for phi, since a
    // bad one in either must not contaminate the other.
    const float valeurs[] = {NAN,   INFINITY, -INFINITY, FLT_MAX, -FLT_MAX,
                             1e30f, -1e30f,   1e9f,      -3e8f};
    for (float chrono : valeurs)
        for (float phi : valeurs) {
            SCOPED_TRACE(::testing::Message() << chrono << " " << phi);
            moteurs m = moteursDefaut();
            m.generateur = GENERATEUR_SINUS;
            m.chrono = chrono;
            m.phi = phi;
            moteursJauge(&m);
            EXPECT_EQ(std::isfinite(chrono), std::isfinite(m.chrono));
            EXPECT_EQ(std::isfinite(phi), std::isfinite(m.phi));
            // This selects the infinities, which must keep their sign. NaN is left out because it
            // never equals itself; the finiteness check above covers it.
            if (!std::isfinite(chrono) && !std::isnan(chrono)) {
                EXPECT_EQ(chrono, m.chrono);
            }
        }
    // Fréquence nulle ou NaN : pas de tour à retirer.
    for (float f : {0.0f, NAN}) {
        // A turn of the clock lasts 1/f, which has no usable value for these frequencies, so the
        // clock must stay exactly as it was.
        moteurs m = moteursDefaut();
        m.generateur = GENERATEUR_SINUS;
        m.chrono = 50.0f;
        m.frequence = f;
        moteursJauge(&m);
        EXPECT_EQ(50.0f, m.chrono);
    }
}

// Impulsion en cours : ni l'horloge ni phi ne sont ramenés, sa fin se juge
// sur la phase brute.
TEST(MoteursJauge, ImpulsionLaisseeTelleQuelle)
{
    moteurs m = moteursDefaut();
    m.generateur = GENERATEUR_IMPULSION;
    m.chrono = 0.4f;
    // Beyond one turn on purpose: only the impulse mode protects this value. Adding 2π to phi
    // would bring the phase to the 2π threshold a whole turn too early and cut the impulse short.
    m.phi = -7.0f;
    moteursJauge(&m);
    EXPECT_EQ(0.4f, m.chrono);
    EXPECT_EQ(-7.0f, m.phi);
}

} // namespace
