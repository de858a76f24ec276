// tests/sauvegarde/instantane_test.cpp — l'instantané d'un état : relu, il
// rend le même état au bit près, qui évolue de même et dont F5 et F2 disent
// les mêmes lignes ; un instantané étranger, d'une autre version, tronqué ou
// dont une valeur sort de ce que le programme tient est refusé avec son
// message, sans rien ranger ; le CSV des données somme aux énergies de F5.
#include "sauvegarde/instantane.h"

#include <cmath>
#include <cstring> // memcmp(), memcpy()
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "commun.h"
#include "modele/changement.h"
#include "modele/moteurs.h"
#include "modele/observables.h"
#include "modele/parametres.h"
#include "modele/scenarios.h"
#include "modele/systeme.h"

namespace
{

// Passed to the writer and expected back from the reader; prepare() also advances by this many
// steps between two samples.
constexpr int PAS_PAR_TIC = 37;
// The expected text "pour les 120 pendules" in the memory test repeats this number by hand, so
// both change together. The pendulum indices used in the alterations (0, 3, 7, 9) must stay below
// it.
constexpr int NOMBRE = 120;
// The version therefore sits at byte 10 and the steps per tick at bytes 11 to 14. The alterations
// below write to 10 and 11 as literals, so a change of header must reach them too.
constexpr size_t ENTETE = 10 + 1 + 4; // marque, version, pas par tic
// Each parameter line takes four bytes, integer or real; the columns of the chain start right
// after the last one.
constexpr size_t LIGNES = ENTETE + 4 * LIGNES_FICHIER;

// Un système et ses historiques, libérés en silence.
struct Etat {
    systeme s{};
    observables o{};
    Etat() = default;
    // A copy would hold the same chain pointers and both destructors would release them. Declaring
    // this constructor also removes the implicit default one, hence the line above.
    Etat(const Etat &) = delete;
    Etat &operator=(const Etat &) = delete;
    ~Etat()
    {
        // A system that was never filled, or whose reading was refused, keeps nombre at 0 and has
        // no chain to release.
        if (s.chaine.nombre != 0)
            sortieDe([&] { systemeSuppression(&s); });
    }
};

// Un état qui a vécu : un kink, des changements au clavier (les colonnes ont
// dérivé de ce que donneraient les paramètres), le générateur, une injection
// en cours, des cycles et leurs échantillons.
void prepare(Etat *e)
{
    // A failing ASSERT here leaves only the lambda: the rest of the preparation is skipped, but
    // the calling test goes on.
    sortieDe([&] {
        scenarioInitialise(&e->s, NOMBRE, EQUATION_SINUS);
        ASSERT_EQ(0, scenarioCreation(&e->s));
        ASSERT_EQ(0, scenarioKink(&e->s, 30.0, 0.4 * scenarioCelerite(&e->s), 1));
        observablesInitialise(&e->o);
        for (int k = 0; k < 3; k++) {
            changeCouplage(&e->s, 1.1f);
            changeMasse(&e->s, 0.59f);
            changeGravitation(&e->s, 1.3f);
        }
        changeModeDissipation(&e->s, DISSIPATION_ABSORBANTE);
        moteursChangeGenerateur(&e->s.moteurs, GENERATEUR_SINUS);
        // Five samples, one every 37 steps, so 185 steps in all; the one taken after the injection
        // starts makes six.
        for (int k = 0; k < 5; k++) {
            systemeEvolution(&e->s, PAS_PAR_TIC);
            observablesEvolution(&e->o, &e->s);
        }
        changeFluxon(&e->s, 1);
        // Only ten steps, so that the injection is still under way when the snapshot is written.
        // The round trip asserts it, and the "injection_au_dela" case relies on it.
        systemeEvolution(&e->s, 10);
        observablesEvolution(&e->o, &e->s);
    });
}

int ligne(const void *parametre)
{
    for (int k = 0; k < LIGNES_FICHIER; k++)
        if (CHAMPS_FICHIER[k].reel == parametre || CHAMPS_FICHIER[k].entier == parametre)
            return k;
    ADD_FAILURE() << "paramètre absent des lignes du fichier";
    return 0;
}

size_t octetLigne(const void *parametre)
{
    return ENTETE + 4 * static_cast<size_t>(ligne(parametre));
}

// Début d'une colonne de la chaîne : 0..2 les angles, 3..9 les coefficients.
size_t octetColonne(int colonne, int pendule, int nombre)
{
    // The three angle columns are doubles stored one after the other: column 1, pendulum 7 of 120
    // gives 8 * (120 + 7) = 1016 bytes after LIGNES.
    if (colonne < 3)
        return LIGNES + 8 * static_cast<size_t>(colonne * nombre + pendule);
    // The seven coefficient columns are floats and follow the 3 * 8 = 24 bytes per pendulum of the
    // angles. Column 8, pendulum 3 of 120 gives 2880 + 4 * (5 * 120 + 3) = 5292 bytes after
    // LIGNES.
    return LIGNES + 24 * static_cast<size_t>(nombre) +
           4 * static_cast<size_t>((colonne - 3) * nombre + pendule);
}

size_t octetHistoriques(int nombre)
{
    // 52 bytes per pendulum: three doubles (24) and seven floats (28). The index of the histories
    // comes first there.
    return LIGNES + 52 * static_cast<size_t>(nombre);
}

// The type of x sets how many bytes are overwritten, so callers pass exactly int32_t, float or
// double: a plain 100.0 would spill over the next line. Copying with memcpy is needed because
// these offsets are not aligned, the header being 15 bytes long. Nothing checks that ou lies
// within the vector.
template <typename T> void pose(std::vector<uint8_t> *o, size_t ou, T x)
{
    std::memcpy(o->data() + ou, &x, sizeof x);
}

// Stricter than ==, which holds 0.0 and -0.0 equal, and able to match two identical NaNs. Any
// padding inside T is compared as well.
template <typename T> bool memesBits(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Les colonnes de deux chaînes, au bit près.
void colonnesIdentiques(const chaine &a, const chaine &b)
{
    // Must come first: the comparisons below read n values from both chains.
    ASSERT_EQ(a.nombre, b.nombre);
    const size_t n = static_cast<size_t>(a.nombre);
    // Two loops because a braced list of member pointers needs a single type: doubles here, floats
    // below.
    for (auto colonne : {&chaine::ancien, &chaine::actuel, &chaine::nouveau})
        EXPECT_EQ(0, std::memcmp(a.*colonne, b.*colonne, n * sizeof(double)));
    for (auto colonne : {&chaine::dephasage, &chaine::masse, &chaine::longueur,
                         &chaine::formeDissipation, &chaine::alpha, &chaine::kapa, &chaine::gamma})
        EXPECT_EQ(0, std::memcmp(a.*colonne, b.*colonne, n * sizeof(float)));
}

// Relit les octets d'un instantané dans e.
statutInstantane relit(const std::vector<uint8_t> &octets, Etat *e, int *pas, std::string *message)
{
    return instantaneLit(octets.data(), octets.size(), &e->s, &e->o, pas, message);
}

// Ce que disent F5 et F2.
std::string rapports(const Etat &e)
{
    return sortieDe([&] {
        observablesAfficheEnergie(&e.s);
        observablesAffiche(&e.o);
    });
}

TEST(Instantane, ReluIlRendLeMemeEtatAuBitPresQuiEvolueDeMeme)
{
    Etat a;
    prepare(&a);
    ASSERT_EQ(1, a.s.moteurs.fluxon) << "l'injection est en cours";
    const std::vector<uint8_t> octets = instantaneEcrit(&a.s, &a.o, PAS_PAR_TIC);

    Etat b;
    int pas = 0;
    std::string message;
    // Fatal, since a refused reading would leave b without the columns read below.
    ASSERT_EQ(INSTANTANE_FAIT, relit(octets, &b, &pas, &message)) << message;
    EXPECT_EQ(PAS_PAR_TIC, pas);
    for (const champFichier &c : CHAMPS_FICHIER) {
        if (c.entier != nullptr)
            EXPECT_EQ(systemeEntier(&a.s, c.entier), systemeEntier(&b.s, c.entier))
                << c.entier->nom;
        else
            EXPECT_TRUE(memesBits(systemeReel(&a.s, c.reel), systemeReel(&b.s, c.reel)))
                << c.reel->nom;
    }
    colonnesIdentiques(a.s.chaine, b.s.chaine);
    // Compares the whole structure at once, so a field added to observables is covered without
    // touching this test.
    EXPECT_TRUE(memesBits(a.o, b.o)) << "historiques";
    EXPECT_EQ(rapports(a), rapports(b));

    // La suite est la même : le pas ne lit rien d'autre.
    for (Etat *e : {&a, &b})
        sortieDe([&] {
            // Long enough for a coefficient or a clock that was not restored to show up in the
            // angles, which are then compared bit for bit.
            systemeEvolution(&e->s, 500);
            observablesEvolution(&e->o, &e->s);
        });
    colonnesIdentiques(a.s.chaine, b.s.chaine);
    EXPECT_EQ(rapports(a), rapports(b));
    // The size follows from the number of pendulums, not from the values, so 500 more steps leave
    // it unchanged.
    EXPECT_EQ(octets.size(), instantaneEcrit(&b.s, &b.o, pas).size());
}

TEST(Instantane, LesValeursQueLeProgrammeAtteintSontTenues)
{
    // Phase du générateur recalée par un changement de fréquence après une
    // longue horloge, bien au-delà des bornes de son accesseur ; couplage
    // rangé un cran au-dessus de sa borne par pendule.
    Etat a;
    prepare(&a);
    sortieDe([&] {
        moteursChangeGenerateur(&a.s.moteurs, GENERATEUR_ETEINT);
        a.s.moteurs.chrono = 5000.0f;
        moteursChangeFrequence(&a.s.moteurs, 1.1f);
    });
    // Without this the phase might lie within the accessor's bounds, and its acceptance below
    // would prove nothing.
    ASSERT_GT(std::fabs(a.s.moteurs.phi), PARAMETRE_PHI.maximum);
    std::vector<uint8_t> octets = instantaneEcrit(&a.s, &a.o, PAS_PAR_TIC);
    const float borne = static_cast<float>(PARAMETRE_COUPLAGE.maximum * NOMBRE);
    // The stored coupling is compared with its bound after division by the number of pendulums.
    // One float step above maximum * 120 is the smallest excess; the assertion that follows makes
    // sure that rounding the bound to float did not bring it back under the maximum.
    const float auDela = std::nextafter(borne, std::numeric_limits<float>::infinity());
    ASSERT_GT(static_cast<double>(auDela) / NOMBRE, PARAMETRE_COUPLAGE.maximum);
    pose(&octets, octetLigne(&PARAMETRE_COUPLAGE), auDela);

    Etat b;
    int pas = 0;
    std::string message;
    EXPECT_EQ(INSTANTANE_FAIT, relit(octets, &b, &pas, &message)) << message;
    EXPECT_TRUE(memesBits(a.s.moteurs.phi, b.s.moteurs.phi));
    EXPECT_EQ(auDela, b.s.couplage);
}

// Une altération des octets d'un bon instantané, et ce qu'on en attend.
struct alteration {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *nom;
    std::function<void(std::vector<uint8_t> *)> altere;
    statutInstantane statut;
    const char *message; // un extrait
};

const float NAN_F = std::numeric_limits<float>::quiet_NaN();

// Each case starts from a fresh valid snapshot and spoils one thing, so that the refusal can be
// put down to it. The expected text must be an exact piece of the message.
const alteration ALTERATIONS[] = {
    {"vide", [](std::vector<uint8_t> *o) { o->clear(); }, INSTANTANE_ETRANGER,
     "ne contient pas d'état de Vorn2"},
    {"autre_marque", [](std::vector<uint8_t> *o) { (*o)[0] = 'W'; }, INSTANTANE_ETRANGER,
     "ne contient pas d'état de Vorn2"},
    {"autre_version", [](std::vector<uint8_t> *o) { (*o)[10] = 2; }, INSTANTANE_VERSION_INCONNUE,
     "format 2, que cette page ne lit pas"},
    {"marque_seule", [](std::vector<uint8_t> *o) { o->resize(11); }, INSTANTANE_INCOMPLET,
     "avant la fin des paramètres"},
    {"tronque_d_un_octet", [](std::vector<uint8_t> *o) { o->pop_back(); }, INSTANTANE_INCOMPLET,
     "au lieu des"},
    {"un_octet_de_trop", [](std::vector<uint8_t> *o) { o->push_back(0); }, INSTANTANE_INCOMPLET,
     "au lieu des"},
    {"un_pendule",
     [](std::vector<uint8_t> *o) { pose(o, octetLigne(&PARAMETRE_NOMBRE), int32_t{1}); },
     INSTANTANE_REFUSE, "le nombre de pendules (1) est hors de 2 à 601"},
    {"nombre_immense",
     [](std::vector<uint8_t> *o) { pose(o, octetLigne(&PARAMETRE_NOMBRE), int32_t{1 << 30}); },
     INSTANTANE_REFUSE, "hors de 2 à 601"},
    {"aucun_pas_par_tic", [](std::vector<uint8_t> *o) { pose(o, 11, int32_t{0}); },
     INSTANTANE_REFUSE, "le nombre de pas par tic (0) est hors de 1 à 601"},
    {"masse_nan", [](std::vector<uint8_t> *o) { pose(o, octetLigne(&PARAMETRE_MASSE), NAN_F); },
     INSTANTANE_REFUSE, "(*systeme).masse = nan, hors de ses bornes"},
    {"masse_hors_bornes",
     [](std::vector<uint8_t> *o) { pose(o, octetLigne(&PARAMETRE_MASSE), 100.0f); },
     INSTANTANE_REFUSE, "(*systeme).masse = 100"},
    {"phase_infinie",
     [](std::vector<uint8_t> *o) {
         // Only the infinity is at fault: a finite phase far beyond the accessor's bounds is
         // accepted, as the test above requires.
         pose(o, octetLigne(&PARAMETRE_PHI), std::numeric_limits<float>::infinity());
     },
     INSTANTANE_REFUSE, "(*moteurs).phi = inf"},
    {"conditions_inconnues",
     [](std::vector<uint8_t> *o) { pose(o, octetLigne(&PARAMETRE_LIBRE_FIXE), int32_t{5}); },
     INSTANTANE_REFUSE, "(*systeme).libreFixe = 5, hors de 0 à 4"},
    {"angle_nan",
     [](std::vector<uint8_t> *o) { pose(o, octetColonne(1, 7, NOMBRE), std::nan("")); },
     INSTANTANE_REFUSE, "l'angle du pendule 7 n'est pas un nombre fini"},
    {"coefficient_infini",
     [](std::vector<uint8_t> *o) {
         pose(o, octetColonne(8, 3, NOMBRE), std::numeric_limits<float>::infinity());
     },
     INSTANTANE_REFUSE, "un coefficient du pendule 3"},
    {"torsion_d_un_lien",
     [](std::vector<uint8_t> *o) { pose(o, octetColonne(3, 9, NOMBRE), 400.0f); },
     INSTANTANE_REFUSE, "la torsion du lien 9 est hors de ses bornes"},
    {"torsion_sans_sa_colonne",
     [](std::vector<uint8_t> *o) { pose(o, octetLigne(&PARAMETRE_TORSION), 1.0f); },
     INSTANTANE_REFUSE, "la torsion du premier lien diffère de ses paramètres"},
    {"injection_au_dela",
     [](std::vector<uint8_t> *o) {
         // The parameter and the first link receive the same torsion; otherwise the mismatch of
         // the previous case would be reported instead. 305 has to be acceptable by itself, unlike
         // the 400 used for link 9, so that only the injection makes it too large.
         const float torsion = 305.0f;
         pose(o, octetLigne(&PARAMETRE_TORSION), torsion);
         pose(o, octetColonne(3, 0, NOMBRE), torsion);
     },
     INSTANTANE_REFUSE, "l'injection en cours porterait la torsion"},
    {"indice_des_historiques",
     [](std::vector<uint8_t> *o) { pose(o, octetHistoriques(NOMBRE), int32_t{HISTORIQUE}); },
     INSTANTANE_REFUSE, "l'indice des historiques (128)"},
};

class InstantaneAltere : public ::testing::TestWithParam<alteration>
{
};

TEST_P(InstantaneAltere, RefuseAvecSonMessageSansRienRanger)
{
    const alteration &cas = GetParam();
    Etat a;
    prepare(&a);
    std::vector<uint8_t> octets = instantaneEcrit(&a.s, &a.o, PAS_PAR_TIC);
    cas.altere(&octets);

    // Des valeurs témoins, qu'un refus doit laisser telles quelles.
    systeme s{};
    // The index of the histories comes after the parameters and the columns. A reader that stored
    // values as it went would already have overwritten these when that last case is refused.
    s.nombre = -5;
    s.masse = 42.0f;
    observables o{};
    o.indice = 99;
    int pas = -3;
    std::string message;
    const std::string sortie = sortieDe([&] {
        EXPECT_EQ(cas.statut, instantaneLit(octets.data(), octets.size(), &s, &o, &pas, &message));
    });
    EXPECT_NE(std::string::npos, message.find(cas.message))
        << "message : " << message << "\nattendu : " << cas.message;
    EXPECT_EQ(nullptr, s.chaine.bloc);
    EXPECT_EQ(-5, s.nombre);
    EXPECT_EQ(42.0f, s.masse);
    EXPECT_EQ(99, o.indice);
    EXPECT_EQ(-3, pas);
    EXPECT_EQ("", sortie) << "un refus n'écrit rien dans la console";
}

INSTANTIATE_TEST_SUITE_P(Cas, InstantaneAltere, ::testing::ValuesIn(ALTERATIONS),
                         [](const ::testing::TestParamInfo<alteration> &cas) {
                             return std::string(cas.param.nom);
                         });

TEST(Instantane, SansMemoirePourLaChaineRienNestRange)
{
    Etat a;
    prepare(&a);
    const std::vector<uint8_t> octets = instantaneEcrit(&a.s, &a.o, PAS_PAR_TIC);
    systeme s{};
    observables o{};
    int pas = -3;
    std::string message;
    // Starts at the opposite of what is expected, so a call that did not take place could not
    // pass.
    statutInstantane statut = INSTANTANE_FAIT;
    erreurDe([&] {
        // Armed only around the reading, once prepare() has built its own chain. The setting
        // belongs to no object, so it has to be put back before the other tests allocate theirs.
        chaineEchecAllocation(0);
        statut = instantaneLit(octets.data(), octets.size(), &s, &o, &pas, &message);
        chaineEchecAllocation(-1);
    });
    EXPECT_EQ(INSTANTANE_MEMOIRE, statut);
    EXPECT_NE(std::string::npos, message.find("La mémoire manque pour les 120 pendules"));
    EXPECT_EQ(nullptr, s.chaine.bloc);
    EXPECT_EQ(-3, pas);
}

TEST(Instantane, LesDonneesSommentAuxEnergiesDeF5)
{
    for (int libreFixe : {LIMITES_PERIODIQUES, EXTREMITES_LIBRES}) {
        Etat a;
        prepare(&a);
        sortieDe([&] { changeLibreFixe(&a.s, libreFixe); });
        std::istringstream texte(instantaneDonnees(&a.s, PAS_PAR_TIC));
        std::string ligneLue;
        int commentaires = 0;
        // Stops on the first line without '#', which stays in ligneLue and is the column header
        // checked below.
        while (std::getline(texte, ligneLue) && ligneLue[0] == '#')
            commentaires++;
        EXPECT_EQ(1 + LIGNES_FICHIER + 1, commentaires);
        EXPECT_EQ("pendule,ancien,actuel,vitesse,cinetique,locale,couplage", ligneLue);
        double sommes[3] = {0, 0, 0};
        int pendules = 0;
        while (std::getline(texte, ligneLue)) {
            std::istringstream champs(ligneLue);
            std::string champ;
            std::vector<double> v;
            while (std::getline(champs, champ, ','))
                v.push_back(std::strtod(champ.c_str(), nullptr));
            // Fatal, because the sums read up to v[6].
            ASSERT_EQ(7u, v.size()) << ligneLue;
            EXPECT_EQ(pendules, static_cast<int>(v[0]));
            // Exact equality on doubles: the text must carry enough digits to give back the same
            // value, 17 significant ones being sufficient.
            EXPECT_EQ(a.s.chaine.actuel[pendules], v[2]) << "angle écrit en entier";
            for (int k = 0; k < 3; k++)
                sommes[k] += v[4 + k];
            pendules++;
        }
        EXPECT_EQ(NOMBRE, pendules);
        // Exact again, so the terms must be added as F5 adds them: summing in another order could
        // change the last bits and fail here.
        EXPECT_EQ(chaineEnergieCinetique(&a.s), sommes[0]);
        EXPECT_EQ(chaineEnergieLocale(&a.s), sommes[1]);
        EXPECT_EQ(chaineEnergieCouplage(&a.s), sommes[2]) << "conditions " << libreFixe;
    }
}

} // namespace
