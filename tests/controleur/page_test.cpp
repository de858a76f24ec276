// tests/controleur/page_test.cpp — ce que la page web demande au contrôleur :
// les curseurs des paramètres, réglés par les changements interactifs du
// programme (limites et messages compris), l'état d'un lien mis à la place
// de l'état courant, et le nom de l'emplacement chargé.
#include "montage.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "modele/moteurs.h"
#include "sauvegarde/instantane.h"

namespace
{

// La tolérance d'une valeur rangée en float après un produit par un facteur
// float : relative.
constexpr double TOL_CURSEUR = 3e-7;

// Cursors are found by name, so the tests do not depend on their order in the table. An unknown
// name records a failure without stopping the test and gives 0, which keeps the caller inside the
// table.
int curseur(const char *nom)
{
    for (int k = 0; k < CURSEURS; k++)
        if (std::string(actionsCurseurs[k].nom) == nom)
            return k;
    ADD_FAILURE() << "pas de curseur " << nom;
    return 0;
}

// Le texte « valeur » du paramètre d'un curseur, pour la valeur x.
std::string ligneValeur(int k, double x)
{
    // The format comes from the parameter's own texts; snprintf cuts a longer line at 95
    // characters plus the terminator.
    char ligne[96];
    std::snprintf(ligne, sizeof ligne, actionsCurseurs[k].parametre->textes.valeur, x);
    return ligne;
}

TEST(Curseurs, ChacunRegleSonParametreEtEcritLaLigneDuProgramme)
{
    for (int k = 0; k < CURSEURS; k++) {
        SCOPED_TRACE(actionsCurseurs[k].nom);
        controleurEssai c = nouveauControleur();
        const double depart = controleurCurseurValeur(c.get(), k);
        // The target has to lie inside the cursor's bounds for every parameter, since VALEUR_PRISE
        // is expected for 1.7 times the starting value.
        const double voulue = depart * 1.7;
        // The status starts at the opposite of the expected result, so the check passes only if
        // the call really returns it.
        statutValeur statut = VALEUR_REFUSEE;
        const console vue =
            consoleDe([&] { statut = controleurChangeCurseur(c.get(), k, voulue); });
        EXPECT_EQ(VALEUR_PRISE, statut);
        const double obtenue = controleurCurseurValeur(c.get(), k);
        EXPECT_TRUE(procheDe(voulue, obtenue, TOL_CURSEUR * voulue));
        // The expected line is built from the value read back, not from the requested one: storing
        // in a float may have rounded it. The second, empty string is the error output.
        EXPECT_EQ((console{ligneValeur(k, obtenue), ""}), vue);
    }
}

TEST(Curseurs, SesExtremitesSontPrisesEtAuDelaLaLimiteDuProgramme)
{
    // Both chain lengths are tried because the bounds are asked of the controller itself; a null
    // setting keeps its default options.
    for (int nombre : {150, 37}) {
        for (int k = 0; k < CURSEURS; k++) {
            SCOPED_TRACE(std::string(actionsCurseurs[k].nom) + ", " + std::to_string(nombre));
            // The unary plus turns the captureless lambda into a plain function pointer, so both
            // branches of the conditional give a pointer.
            void (*reglage)(options *) =
                nombre == 150 ? nullptr : +[](options *o) { o->nombre = 37; };
            controleurEssai c = nouveauControleur(reglage);
            // The low bound comes first and the high one last on the same controller, so the
            // parameter sits at its maximum when the overshoot below is tried.
            for (bool haute : {false, true}) {
                const double borne = controleurCurseurBorne(c.get(), k, haute);
                statutValeur statut = VALEUR_REFUSEE;
                consoleDe([&] { statut = controleurChangeCurseur(c.get(), k, borne); });
                EXPECT_EQ(VALEUR_PRISE, statut)
                    << (haute ? "borne haute " : "borne basse ") << borne;
            }
            // Un pour cent au-delà de la borne haute : le message de limite
            // du paramètre, puis sa valeur, inchangée.
            const double avant = controleurCurseurValeur(c.get(), k);
            const double trop = controleurCurseurBorne(c.get(), k, true) * 1.01;
            statutValeur statut = VALEUR_PRISE;
            const console vue =
                consoleDe([&] { statut = controleurChangeCurseur(c.get(), k, trop); });
            EXPECT_EQ(VALEUR_REFUSEE, statut);
            // Exact equality is wanted here: a refused value must not be stored, so no rounding
            // can occur.
            EXPECT_EQ(avant, controleurCurseurValeur(c.get(), k));
            const std::string limite = actionsCurseurs[k].parametre->textes.limite;
            EXPECT_EQ((console{limite + ligneValeur(k, avant), ""}), vue);
        }
    }
}

// Refusal must cover zero, a negative, a NaN, an infinity, and two finite values that a float
// cannot hold: 1e300 exceeds its largest value, about 3.4e38, and 1e-300 is below its smallest
// positive one, about 1.4e-45.
TEST(Curseurs, UneValeurQuiNestPasUnNombrePositifNeChangeRien)
{
    const int masse = curseur("Masse");
    for (double valeur :
         {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e300, 1e-300}) {
        SCOPED_TRACE(valeur);
        controleurEssai c = nouveauControleur();
        // Comparing fingerprints taken before and after catches a change elsewhere in the state,
        // not just in the mass.
        const std::string avant = empreinte(c.get());
        statutValeur statut = VALEUR_PRISE;
        const console vue =
            consoleDe([&] { statut = controleurChangeCurseur(c.get(), masse, valeur); });
        EXPECT_EQ(VALEUR_REFUSEE, statut);
        EXPECT_EQ(avant, empreinte(c.get()));
        EXPECT_EQ((console{"Masse limite atteinte. Masse =  1.000\n", ""}), vue);
    }
    controleurEssai c = nouveauControleur();
    // These are the two indices just outside 0 to CURSEURS - 1. They must be refused without a
    // message, as they have no parameter whose limit could be quoted.
    for (int inconnu : {-1, CURSEURS}) {
        statutValeur statut = VALEUR_PRISE;
        EXPECT_TRUE(
            consoleDe([&] { statut = controleurChangeCurseur(c.get(), inconnu, 2.0); }).vide());
        EXPECT_EQ(VALEUR_REFUSEE, statut);
    }
}

TEST(Curseurs, LesCoefficientsSuiventEtLeCourantGardeSonSigne)
{
    controleurEssai c = nouveauControleur();
    // One element is kept as a sample of the coefficients derived from the coupling: doubling the
    // cursor must double it too.
    const float kapa = c->systeme.chaine.kapa[3];
    consoleDe([&] {
        controleurChangeCurseur(c.get(), curseur("Couplage"),
                                2.0 * controleurCurseurValeur(c.get(), curseur("Couplage")));
    });
    EXPECT_TRUE(procheDe(2.0 * kapa, c->systeme.chaine.kapa[3], TOL_CURSEUR * std::fabs(kapa)));

    const int courant = curseur("Courant Josephson");
    // The current is made negative first. The cursor then shows its magnitude, and setting 10 must
    // store -10, within 10 × 3e-7 = 3e-6.
    consoleDe([&] { moteursSensCourant(&c->systeme.moteurs, -1); });
    EXPECT_GT(controleurCurseurValeur(c.get(), courant), 0.0) << "le curseur montre le module";
    consoleDe([&] { controleurChangeCurseur(c.get(), courant, 10.0); });
    EXPECT_TRUE(procheDe(-10.0, c->systeme.moteurs.courantJosephson, 10 * TOL_CURSEUR));
}

// Un contrôleur qui a vécu : paramètres changés, cycles, historiques.
void faitVivre(controleur *c)
{
    // The keys come before the four evolutions, so the histories are recorded with the changed
    // settings. Console output is captured and dropped.
    consoleDe([&] {
        appuie(c, SDLK_a);
        appuie(c, SDLK_z);
        appuie(c, SDLK_y);
        appuie(c, SDLK_F12);
        for (int k = 0; k < 4; k++)
            controleurEvolution(c);
    });
}

TEST(Lien, LEtatDuLienRemplaceLEtatCourantEnPauseSansRienEcrire)
{
    controleurEssai a = nouveauControleur();
    faitVivre(a.get());
    // The loaded state is expected to arrive paused, and the pause flag is not among the arguments
    // of instantaneEcrit, so the source is paused too before the comparison.
    a->options.modePause = -1;
    const std::vector<uint8_t> octets =
        instantaneEcrit(&a->systeme, &a->observables, a->options.duree);

    // Starting from another chain length shows that loading replaces the chain, its size included.
    controleurEssai b = nouveauControleur([](options *o) { o->nombre = 60; });
    std::string message;
    statutInstantane statut = INSTANTANE_REFUSE;
    const console vue = consoleDe([&] {
        statut = controleurChargeInstantane(b.get(), octets.data(), octets.size(), &message);
    });
    EXPECT_EQ(INSTANTANE_FAIT, statut) << message;
    EXPECT_TRUE(vue.vide()) << vue;
    EXPECT_EQ(empreinte(a.get()), empreinte(b.get()));
    EXPECT_STREQ(EMPLACEMENT_LIEN, b->emplacement);

    // F5 et F2 disent la même chose, avant et après un cycle.
    auto rapports = [](controleur *c) {
        return consoleDe([&] {
            appuie(c, SDLK_F5);
            appuie(c, SDLK_F2);
            appuie(c, SDLK_RETURN);
            appuie(c, SDLK_F5);
            appuie(c, SDLK_F2);
        });
    };
    // Both controllers receive the same keys in the same order, so equal output also shows that
    // the loaded state evolves like its source.
    EXPECT_EQ(rapports(a.get()), rapports(b.get()));
}

TEST(Lien, UnLienRefuseLaisseLEtatCourant)
{
    controleurEssai a = nouveauControleur();
    faitVivre(a.get());
    std::vector<uint8_t> octets = instantaneEcrit(&a->systeme, &a->observables, a->options.duree);
    // Keeping the first half of the bytes gives a snapshot that begins correctly and then stops
    // short, hence the expected INSTANTANE_INCOMPLET.
    octets.resize(octets.size() / 2);

    controleurEssai b = nouveauControleur();
    const std::string avant = empreinte(b.get());
    std::string message;
    statutInstantane statut = INSTANTANE_FAIT;
    const console vue = consoleDe([&] {
        statut = controleurChargeInstantane(b.get(), octets.data(), octets.size(), &message);
    });
    EXPECT_EQ(INSTANTANE_INCOMPLET, statut);
    EXPECT_NE(std::string::npos, message.find("incomplet")) << message;
    EXPECT_TRUE(vue.vide()) << vue;
    EXPECT_EQ(avant, empreinte(b.get()));
    // A refused link must not claim the slot name either: it stays empty, as on a new controller.
    EXPECT_STREQ("", b->emplacement);
}

TEST(Lien, LeNomDeLEmplacementChargeSuitLesChargementsReussis)
{
    repertoireTemporaire ici;
    // A fatal check, so that nothing is saved if the directory is not ready.
    ASSERT_TRUE(ici.pret());
    controleurEssai c = nouveauControleur();
    consoleDe([&] {
        enregistrementSauvegarde(&c->systeme, "b");
        controleurChargement(c.get(), "b");
    });
    EXPECT_STREQ("b", c->emplacement);
    // Loading a slot that does not exist must leave the name of the last successful load.
    consoleDe([&] { controleurChargement(c.get(), "k"); }); // jamais enregistré
    EXPECT_STREQ("b", c->emplacement);
}

} // namespace
