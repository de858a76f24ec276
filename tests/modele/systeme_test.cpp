// tests/modele/systeme_test.cpp — les colonnes de la chaîne, la création du
// système, les valeurs de démarrage, les motifs de positions et les
// accesseurs validants.
#include "systeme_test_outils.h"

#include <cmath>   // NAN, INFINITY
#include <cstring> // memcmp()
#include <functional>
#include <vector>

namespace
{

// These defaults are read from the program's own parameters, so most expected values below follow
// a change of default. The expected messages do not: they hold literal text such as 471.727936.
// The coupling per pendulum is held as a double, so that its product with the number of pendulums
// is rounded to float only once.
constexpr float DT = parametreDefaut(&PARAMETRE_DT);
constexpr double COUPLAGE_PAR_PENDULE = PARAMETRE_COUPLAGE.defaut;
constexpr float GRAVITATION = parametreDefaut(&PARAMETRE_GRAVITATION);
constexpr float DISSIPATION = parametreDefaut(&PARAMETRE_DISSIPATION);
constexpr int NOMBRE = PARAMETRE_NOMBRE.defaut;

// Les colonnes d'une chaîne : les doubles, puis les floats.
struct colonnes {
    // Borrowed pointers: the memory stays with the chain, and they are stale once
    // chaineSuppression() has run. The index gives the column in the order set by colonnesDe(), so
    // doubles[1] is actuel and floats[6] is gamma.
    double *doubles[3];
    float *floats[7];
};

// Copies the column addresses, not the angles. The chain is const but its columns are not, so the
// tests write through the result. Call it again after a creation or a suppression, since the
// addresses change.
colonnes colonnesDe(const chaine &c)
{
    return {{c.ancien, c.actuel, c.nouveau},
            {c.dephasage, c.masse, c.longueur, c.formeDissipation, c.alpha, c.kapa, c.gamma}};
}

// Une chaîne de n pendules rendue à la fin de la portée.
struct ChaineSeule {
    chaine c{};
    explicit ChaineSeule(int n)
    {
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns from the function
        // and cannot be used in a constructor. A failed creation is therefore only recorded here
        // and the test body goes on.
        EXPECT_EQ(0, chaineCreation(&c, n));
    }
    // Also runs when an ASSERT leaves the test early, so the columns are given back on every way
    // out of the scope.
    ~ChaineSeule()
    {
        chaineSuppression(&c);
    }
    // A copy would hold the same block, and the two destructors would each give it back.
    ChaineSeule(const ChaineSeule &) = delete;
    ChaineSeule &operator=(const ChaineSeule &) = delete;
};

// Chaque colonne a ses n cases à elle, remises à zéro : on les écrit toutes
// d'une marque propre à la colonne (l'assainisseur voit tout débordement du
// bloc), puis chaque case doit relire sa marque.
TEST(Chaine, ColonnesDisjointesEtRemisesAZero)
{
    // Sizes on both sides of 16, very short chains and long ones. 700 and 4099 are above the 601
    // pendulums that systemeInitialiseNombre() accepts: that limit belongs to the accessor, not to
    // chaineCreation().
    for (int n : {1, 2, 3, 6, 15, 16, 17, 150, 601, 700, 4099}) {
        SCOPED_TRACE(n);
        ChaineSeule e(n);
        const chaine &c = e.c;
        // Fatal on purpose: the loops below index n cells per column, so they must not run on a
        // chain of another size.
        ASSERT_EQ(n, c.nombre);
        EXPECT_NE(nullptr, c.bloc);
        const colonnes k = colonnesDe(c);
        // The comparison is made on bytes because == would also accept -0.0, whose sign bit is
        // set.
        const double zeroDouble = 0.0; // tous ses bits à 0
        const float zeroFloat = 0.0f;
        for (double *d : k.doubles) {
            ASSERT_NE(nullptr, d);
            for (int i = 0; i < n; i++)
                ASSERT_EQ(0, std::memcmp(&d[i], &zeroDouble, sizeof zeroDouble)) << i;
        }
        for (float *f : k.floats) {
            ASSERT_NE(nullptr, f);
            for (int i = 0; i < n; i++)
                ASSERT_EQ(0, std::memcmp(&f[i], &zeroFloat, sizeof zeroFloat)) << i;
        }
        // Doubles get positive marks and floats negative ones, so a mix-up between the two groups
        // shows. Cell 4 of column 1 gets 2004 as a double and -2004 as a float. All marks are
        // small whole numbers, exact in both types, so they can be compared with ==.
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < n; i++)
                k.doubles[j][i] = 1000.0 * (j + 1) + i;
        for (int j = 0; j < 7; j++)
            for (int i = 0; i < n; i++)
                k.floats[j][i] = static_cast<float>(-1000 * (j + 1) - i);
        // Reading back starts only when all ten columns are written. Checking each column right
        // after filling it would miss a later column that overwrites an earlier one.
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < n; i++)
                ASSERT_EQ(1000.0 * (j + 1) + i, k.doubles[j][i]) << "colonne " << j << ", " << i;
        for (int j = 0; j < 7; j++)
            for (int i = 0; i < n; i++)
                ASSERT_EQ(static_cast<float>(-1000 * (j + 1) - i), k.floats[j][i])
                    << "colonne " << j << ", " << i;
    }
    // Moins d'un pendule : un pendule quand même, jamais un bloc vide.
    for (int n : {0, -3}) {
        SCOPED_TRACE(n);
        ChaineSeule e(n);
        EXPECT_EQ(1, e.c.nombre);
        // Writes the only cell of the first and of the last column in the order of colonnesDe(),
        // to show that both really have room for one pendulum.
        e.c.ancien[0] = e.c.gamma[0] = 1.0f;
    }
}

// After the suppression the structure must look like one that was never created: no pendulum, no
// block and ten null columns. Code that receives it can then tell that there is nothing to read.
TEST(Chaine, SuppressionLaisseLaChaineVide)
{
    chaine c{};
    ASSERT_EQ(0, chaineCreation(&c, 12));
    chaineSuppression(&c);
    EXPECT_EQ(0, c.nombre);
    EXPECT_EQ(nullptr, c.bloc);
    // The columns are fetched again from c, since addresses taken before the suppression would say
    // nothing about its present state.
    for (double *d : colonnesDe(c).doubles)
        EXPECT_EQ(nullptr, d);
    for (float *f : colonnesDe(c).floats)
        EXPECT_EQ(nullptr, f);
    chaineSuppression(&c); // une chaîne vide se rend aussi
    EXPECT_EQ(0, c.nombre);
}

// Échec de la création après k réussites : message sur la sortie d'erreur,
// rien d'alloué (l'assainisseur le vérifie), la chaîne vide quoi qu'elle
// contînt ; la mémoire revenue, tout repart.
TEST(Chaine, EchecDAllocationRendUneChaineVide)
{
    for (int reussites : {0, 1, 2}) {
        SCOPED_TRACE(reussites);
        // Lets this many creations succeed, then makes the following ones fail until -1 is passed.
        // With 2, the chains of 5 and 6 pendulums below are created and the system's creation is
        // the third, which fails.
        chaineEchecAllocation(reussites);
        std::vector<chaine> faites;
        for (int k = 0; k < reussites; k++) {
            faites.emplace_back();
            // A different length for each chain, so that the check after the failure can recognise
            // it by its rank.
            EXPECT_EQ(0, chaineCreation(&faites.back(), 5 + k));
        }
        systeme s{};
        systemeParDefaut(&s, NOMBRE);
        s.chaine.nombre = 7; // ce qui traînait là ne survit pas à l'échec
        int resultat = 0;
        const std::string erreur = erreurDe([&] { resultat = systemeCreation(&s); });
        // The setting outlives the call that failed. Without this return to normal, the second
        // systemeCreation() below would fail as well.
        chaineEchecAllocation(-1);
        EXPECT_EQ(1, resultat);
        EXPECT_EQ("erreur de malloc dans systemeCreation", erreur);
        EXPECT_EQ(0, s.chaine.nombre);
        EXPECT_EQ(nullptr, s.chaine.bloc);
        EXPECT_EQ(nullptr, s.chaine.actuel);
        // An empty chain has no angle that could be infinite or NaN, so it does not count as
        // diverged.
        EXPECT_EQ(0, systemeDiverge(&s));
        systemeEvolution(&s, 10); // sans chaîne, rien à faire
        for (chaine &c : faites) {
            // The pointer difference is the rank k of the chain in the vector, hence the length 5
            // + k it was given. The failure of a later creation must not have touched it.
            EXPECT_EQ(5 + (&c - faites.data()), c.nombre);
            chaineSuppression(&c);
        }

        // The same system is used again without being initialised anew: a failed creation empties
        // the chain but leaves the parameters fit for another try.
        ASSERT_EQ(0, systemeCreation(&s));
        EXPECT_EQ(NOMBRE, s.chaine.nombre);
        sortieDe([&] { systemeInitialisePosition(&s, 3); });
        systemeEvolution(&s, 10);
        // Pattern 3 places every pendulum at 2 rad and gravity pulls it back towards 0. An angle
        // strictly below 2 therefore shows that the new chain was really computed.
        EXPECT_LT(s.chaine.actuel[0], 2.0);
        sortieDe([&] { systemeSuppression(&s); });
        EXPECT_EQ(0, s.chaine.nombre);
    }
    // La chaîne seule, sans système : même message, même chaîne vide.
    // Les suivantes échouent aussi, jusqu'au retour de l'allocation normale.
    chaine c{};
    chaineEchecAllocation(0);
    for (int essai = 0; essai < 2; essai++) {
        int resultat = 0;
        const std::string erreur = erreurDe([&] { resultat = chaineCreation(&c, 3); });
        EXPECT_EQ(1, resultat);
        EXPECT_EQ("erreur de malloc dans systemeCreation", erreur);
        EXPECT_EQ(0, c.nombre);
        EXPECT_EQ(nullptr, c.bloc);
    }
    // Puts allocation back to normal for the tests that run afterwards in the same process.
    chaineEchecAllocation(-1);
}

// La copie reprend, octet pour octet, les angles, les torsions et les
// coefficients dans les colonnes de la copie, qui restent où elles sont ;
// la source n'est pas touchée.
TEST(Chaine, CopieDeToutesLesColonnes)
{
    const int n = 37;
    // Both chains have the same length, so each column of the copy has room for the whole column
    // of the source.
    ChaineSeule source(n), copie(n);
    // The addresses of the copy's columns are noted before chaineCopie() and compared with d2
    // afterwards. If the structure were assigned as a whole, both chains would share one block,
    // and this comparison would catch it.
    const colonnes s = colonnesDe(source.c), d = colonnesDe(copie.c);
    // Each column gets its own values, with a -0.0 slipped in at cell 3 here and at cell 5 in the
    // floats. Only a comparison of bytes can tell it from 0.0.
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < n; i++)
            s.doubles[j][i] = (i == 3) ? -0.0 : 0.25 * (j + 1) + i;
    for (int j = 0; j < 7; j++)
        for (int i = 0; i < n; i++)
            s.floats[j][i] = (i == 5) ? -0.0f : -0.5f * float(j + 1) - float(i);
    // A NaN differs from itself under ==, so this cell too needs memcmp() to be checked.
    s.doubles[1][7] = NAN;
    chaineCopie(&copie.c, &source.c);
    const colonnes d2 = colonnesDe(copie.c);
    for (int j = 0; j < 3; j++)
        EXPECT_EQ(d.doubles[j], d2.doubles[j]);
    for (int j = 0; j < 7; j++)
        EXPECT_EQ(d.floats[j], d2.floats[j]);
    for (int j = 0; j < 3; j++)
        EXPECT_EQ(0, std::memcmp(s.doubles[j], d.doubles[j], n * sizeof(double))) << j;
    for (int j = 0; j < 7; j++)
        EXPECT_EQ(0, std::memcmp(s.floats[j], d.floats[j], n * sizeof(float))) << j;
    // Column 1 is actuel, and its cell 4 was filled with 0.25 * 2 + 4 = 4.5. Finding it there
    // shows that the source still holds its own values.
    EXPECT_EQ(0.25 * 2 + 4, source.c.actuel[4]);

    // Une chaîne vide ne copie rien et n'est rien lue.
    chaine vide{};
    // The empty chain serves first as destination, then as source. Neither call may go through its
    // null columns, and the second must leave the earlier contents of the copy in place.
    chaineCopie(&vide, &source.c);
    chaineCopie(&copie.c, &vide);
    EXPECT_EQ(0, std::memcmp(s.doubles[0], d.doubles[0], n * sizeof(double)));
}

// systemeInitialise() sets the parameters only; the columns come later, from systemeCreation().
// That is why the chain must still be empty here, although the number of pendulums is already 37.
TEST(Systeme, InitialiseTousLesMembresSansRienEcrire)
{
    systeme s{};
    const std::string sortie = sortieDe([&] { systemeInitialise(&s, 0.002f, 37, 3, -2); });
    EXPECT_EQ("", sortie);
    EXPECT_EQ(0, s.chaine.nombre);
    EXPECT_EQ(37, s.nombre);
    EXPECT_EQ(3, s.equation);
    // The phase shift is given in whole turns and stored in radians: -2 turns become -4π, about
    // -12.566, computed in double and then rounded to float.
    EXPECT_EQ(static_cast<float>(2.0 * -2 * PI), s.dephasage);
    EXPECT_EQ(EXTREMITES_LIBRES, s.libreFixe);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_MASSE), s.masse);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_LONGUEUR), s.longueur);
    // The default coupling grows with the number of pendulums: about 116.36 for 37 of them,
    // against 471.73 for 150.
    EXPECT_EQ(static_cast<float>(37 * COUPLAGE_PAR_PENDULE), s.couplage);
    EXPECT_EQ(GRAVITATION, s.gravitation);
    EXPECT_EQ(DISSIPATION_NULLE, s.modeDissipation);
    EXPECT_EQ(DISSIPATION, s.dissipation);
    const moteurs &m = s.moteurs;
    // The motors must be set from the time step passed above, 0.002, and not from the default one.
    verifieMoteursParDefaut(m, 0.002f);
}

// Le démarrage par défaut : 150 pendules, extrémités libres, sans
// dissipation, tous à 3 rad.
TEST(Systeme, DemarrageParDefaut)
{
    SystemeEssai e;
    e.demarre();
    // The whole text is compared, so the order of the messages counts as well. The dissipation is
    // first announced at its default, then at zero once the mode without dissipation applies.
    EXPECT_EQ("Dissipation =  3.316\nDissipation =  0.000\nCouplage dernier =  0.000\n", e.sortie);

    const float couplage = static_cast<float>(NOMBRE * COUPLAGE_PAR_PENDULE);
    EXPECT_EQ(couplage, e.s.couplage);
    // The expected coefficients are computed in double and rounded once at the end. EXPECT_EQ
    // allows no tolerance, so grouping the products differently could fail on the last bit.
    const double dt2 = static_cast<double>(DT) * DT;
    const float kapa = static_cast<float>(couplage * -dt2);
    const float gamma = static_cast<float>(GRAVITATION * -dt2);

    const chaine &p = e.c();
    ASSERT_EQ(NOMBRE, p.nombre);
    for (int i = 0; i < NOMBRE; i++) {
        SCOPED_TRACE(i);
        // With free ends the last pendulum, number 149, has no next one to be linked to, so its
        // coupling is zero.
        EXPECT_EQ(i == 149 ? 0.0f : kapa, p.kapa[i]);
        EXPECT_EQ(gamma, p.gamma[i]);
        // The mode without dissipation has replaced the uniform value that the creation puts in
        // this column.
        EXPECT_EQ(0.0f, p.alpha[i]);
        EXPECT_EQ(1.0f, p.masse[i]);
        EXPECT_EQ(1.0f, p.longueur[i]);
        EXPECT_EQ(0.0f, p.dephasage[i]);
        EXPECT_EQ(3.0, p.actuel[i]);
        // Les 11 derniers ont leur décalage au-dessus d'un demi-pas de float.
        EXPECT_EQ(i >= 139 ? 2.9999998f : 3.0f, static_cast<float>(p.ancien[i]));
        // The column is made of doubles but holds a value already rounded to float. Near 3 rad,
        // half a float step below is about 1.192e-7. Pendulum 139, tenth before the last, is
        // shifted by 1e-7 * (1.001 - 10/25) * 2.1, about 1.262e-7, and moves to the next float.
        // Pendulum 138 is shifted by about 1.178e-7 and rounds back to 3.
        EXPECT_EQ(static_cast<double>(static_cast<float>(p.ancien[i])), p.ancien[i]);
    }
}

// The system is created but demarre() is not called, so the dissipation mode has not been applied
// yet. Every pendulum, the last one included, must then carry the same negative alpha, the
// dissipation times the time step.
TEST(Systeme, CreationAlphaUniformeAvantLeMode)
{
    SystemeEssai e(6);
    const float alpha = static_cast<float>(-(DISSIPATION * static_cast<double>(DT)));
    for (int i = 0; i < e.c().nombre; i++)
        EXPECT_EQ(alpha, e.c().alpha[i]) << i;
}

// Rampe de l'extrémité absorbante : k = nombre/6 pendules depuis le dernier.
TEST(Systeme, FormeDissipationDuDernierSixieme)
{
    // With 2 or 5 pendulums k is 0 and there is no ramp at all. 6 and 11 both give k = 1, and 12
    // is the first size where k = 2.
    for (int n : {2, 5, 6, 11, 12, 150, 601}) {
        SCOPED_TRACE(n);
        SystemeEssai e(n);
        ASSERT_EQ(n, e.c().nombre);
        const int k = n / 6;
        for (int i = 0; i < n; i++) {
            const int j = n - 1 - i; // rang depuis le dernier
            // The test j < k comes first and so also prevents the division by zero when k is 0.
            // For n = 12 the last pendulum gets 1.001 * 2.1, about 2.102, the one before it 0.501
            // * 2.1, about 1.052, and the others 0.
            const float attendu =
                j < k ? static_cast<float>((1.001 - static_cast<double>(j) / k) * 2.1) : 0.0f;
            EXPECT_EQ(attendu, e.c().formeDissipation[i]) << "pendule " << i;
        }
    }
    // The same rule with its ranks written out, independent of the loop above. For 150 pendulums k
    // is 25, so the ramp covers 125 to 149: pendulum 125 has j = 24 and pendulum 124 is already
    // outside.
    SystemeEssai six(6);
    EXPECT_EQ(static_cast<float>(1.001 * 2.1), six.c().formeDissipation[5]);
    SystemeEssai cent(150);
    EXPECT_EQ(static_cast<float>((1.001 - 24.0 / 25) * 2.1), cent.c().formeDissipation[125]);
    EXPECT_EQ(0.0f, cent.c().formeDissipation[124]);
}

// One turn is 2π. The system keeps the value, and the creation puts it on link 0 alone; a shift
// repeated on other links would add further turns to the chain.
TEST(Systeme, SolitonSurLePremierLienSeulement)
{
    SystemeEssai e(20, 1, 1);
    const float deuxPi = static_cast<float>(2 * PI);
    EXPECT_EQ(deuxPi, e.s.dephasage);
    EXPECT_EQ(deuxPi, e.c().dephasage[0]);
    for (int i = 1; i < e.c().nombre; i++)
        EXPECT_EQ(0.0f, e.c().dephasage[i]) << i;
}

TEST(Systeme, MotifsDePositions)
{
    // Patterns 2 to 9 each give one angle to the whole chain. Those of 4 to 8 lie just below π, by
    // 0.01, 0.2, 0.3, 0.4 and 0.5 rad. Numbers outside this range, such as -1, 0 or 10, put the
    // chain at rest at 0.
    const struct {
        int n;
        float x;
    } cas[] = {
        {0, 0.0f},       {1, 0.0f},       {2, 1.0f},       {3, 2.0f},
        {4, 3.1315927f}, {5, 2.9415927f}, {6, 2.8415926f}, {7, 2.7415926f},
        {8, 2.6415927f}, {9, 3.0f},       {10, 0.0f},      {-1, 0.0f},
    };
    // Twelve pendulums give a ramp on the last two, so both cases of the shift are seen: ten
    // previous angles equal to x, two slightly below it.
    SystemeEssai e(12);
    chaine &p = e.c();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.n);
        // Des angles quelconques d'abord, pour voir que tout est réécrit.
        for (int i = 0; i < p.nombre; i++)
            chainePose(&p, i, 5.0f, 6.0f);
        systemeInitialisePosition(&e.s, c.n);
        for (int i = 0; i < p.nombre; i++) {
            // The previous angle is rounded to float before it is stored, so the expected one goes
            // through the same rounding.
            const float a = static_cast<float>(c.x + (-1e-7) * p.formeDissipation[i]);
            EXPECT_EQ(static_cast<double>(c.x), p.actuel[i]) << i;
            EXPECT_EQ(static_cast<double>(a), p.ancien[i]) << i;
            // The next angle carries on from the two others at constant speed: x + (x - a). It is
            // computed in double from the rounded a, hence the exact comparison.
            EXPECT_EQ(2.0 * c.x - a, p.nouveau[i]) << i;
        }
    }
}

// Divergée dès qu'un angle, actuel ou ancien, n'est plus fini, où qu'il soit
// dans la chaîne ; un angle énorme mais fini n'est pas une divergence.
TEST(Systeme, DivergeDesQuUnAngleNEstPlusFini)
{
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
        // A new system for each case, so that a NaN or an infinity set by one cannot be found by
        // the next.
        SystemeEssai e(12);
        e.demarre();
        // The inner choice picks the column, then the index picks the pendulum. Index -1 must skip
        // the line, as it would write before the column.
        if (c.indice >= 0)
            (c.actuel ? e.c().actuel : e.c().ancien)[c.indice] = c.valeur;
        EXPECT_EQ(c.attendu, systemeDiverge(&e.s));
    }
    systeme sansChaine{};
    EXPECT_EQ(0, systemeDiverge(&sansChaine));
}

// The number of pendulums in the system takes effect only at a creation. To change it, the chain
// has to be given back first, then the number set, then the chain created again.
TEST(Systeme, SuppressionPuisCreationAvecUnAutreNombre)
{
    systeme s{};
    systemeParDefaut(&s, 10);
    ASSERT_EQ(0, systemeCreation(&s));
    EXPECT_EQ("Système supprimé\n", sortieDe([&] { systemeSuppression(&s); }));
    EXPECT_EQ(0, s.chaine.nombre);
    EXPECT_EQ(nullptr, s.chaine.bloc);
    s.nombre = 37;
    ASSERT_EQ(0, systemeCreation(&s));
    ASSERT_EQ(37, s.chaine.nombre);
    // For 37 pendulums k is 37 / 6 = 6, so the ramp covers 31 to 36. Pendulum 30 has six others
    // after it and stays at 0.
    EXPECT_EQ(static_cast<float>(1.001 * 2.1), s.chaine.formeDissipation[36]);
    EXPECT_EQ(0.0f, s.chaine.formeDissipation[30]);
    sortieDe([&] { systemeSuppression(&s); });
    // Sans chaîne, la suppression n'a rien à rendre mais s'annonce.
    EXPECT_EQ("Système supprimé\n", sortieDe([&] { systemeSuppression(&s); }));
}

// Les dix accesseurs : valeur prise et annoncée, ou défaut et refus annoncé.
// Les valeurs non finies sont toujours refusées.
TEST(Systeme, AccesseursValidants)
{
    struct Cas {
        const char *nom;
        // Calls the accessor under test on the system; lu then reads the member it should have
        // set, apart from the accessor's own result.
        std::function<int(systeme *)> appel;
        std::function<double(const systeme *)> lu;
        // 0 when the value is taken, 1 when it is refused and the default stored instead.
        int resultat;
        double valeur;
        const char *message;
    };
    // Every member is read as a double so that one table serves them all. Going from int or float
    // to double loses nothing, so the values can be compared exactly.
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
    // The default for 150 pendulums, the number each system in this table has when its coupling is
    // judged.
    const float couplageDefaut = static_cast<float>(COUPLAGE_PAR_PENDULE * NOMBRE);
    // The limit in the type the accessor receives. The table passes its negative, which must be
    // accepted: the limit itself belongs to the range.
    const float borne = static_cast<float>(PARAMETRE_DEPHASAGE.maximum);

    // Many cases come in pairs around a limit. With 150 pendulums, couplings of 15 and 14985 are
    // taken while 14 and 14986 are refused. A refusal stores the default, not the value held
    // before: equation 0 leaves 1, although the system was at 3.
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
        systemeParDefaut(&s);
        // Un état différent du défaut, pour voir le défaut rangé au refus.
        s.equation = 3;
        s.dephasage = 5.0f;
        s.couplage = 1000.0f;
        s.modeDissipation = 1;
        s.dissipation = 7.0f;
        s.longueur = 2.0f;
        s.masse = 3.0f;
        s.gravitation = 4.0f;
        s.libreFixe = 2;
        // Neither of the two possible results, so that a case whose accessor was not called cannot
        // pass.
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
    systemeParDefaut(&s);
    int resultat = -1;
    // Written straight into the member, without its accessor. With 2 pendulums a coupling of 0.2
    // is taken, far below the 14 that is refused for 150.
    s.nombre = 2;
    EXPECT_EQ("(*systeme).couplage = 0.200000\n",
              sortieDe([&] { resultat = systemeInitialiseCouplage(&s, 0.2f); }));
    EXPECT_EQ(0, resultat);
    // Above the 601 that the accessor allows, so it can only be set directly. The coupling of 14
    // is then judged as for 150 pendulums, and refused.
    s.nombre = 700;
    const std::string sortie = sortieDe([&] { resultat = systemeInitialiseCouplage(&s, 14.0f); });
    EXPECT_EQ(1, resultat);
    // The number is reported before the coupling, since it has to be checked first to know the
    // limits.
    EXPECT_EQ("ERREUR systemeInitialise() (*systeme).nombre = 700\n"
              "ERREUR systemeInitialiseCouplage(14.000000) (*systeme).couplage = 471.727936\n",
              sortie);
    // The replacement by 150 is not stored: the system keeps its 700, while the default coupling
    // it receives is the one for 150.
    EXPECT_EQ(700, s.nombre);
    EXPECT_EQ(static_cast<float>(COUPLAGE_PAR_PENDULE * NOMBRE), s.couplage);
}

} // namespace
