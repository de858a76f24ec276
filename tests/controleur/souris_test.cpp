// tests/controleur/souris_test.cpp — clics, glissés et molette selon la zone
// de la fenêtre (868 × 626) où le dernier tic a vu la souris.
#include "montage.h"

#include <iterator> // std::size()
#include <set>
#include <string>
#include <utility> // std::pair
#include <vector>

#include "modele/constantes.h"
#include "modele/moteurs.h"
#include "sauvegarde/enregistrement.h"

namespace
{

// Drives the controller with simulated clicks, drags and wheel turns, and checks the effect of
// each according to where the mouse stands. Most tests build a controller, put the mouse somewhere
// with place, make the gesture, then compare the result with a reference. For a gesture that has
// an effect, the reference is the same command called directly on the model, and
// verifieCommeReference receives the preparation, the gesture and that reference. For a gesture
// without effect, the state imprint and the console are compared instead. The mouse must be placed
// before the gesture, since its position selects the zone and the button.
struct clicAttendu {
    int bouton;
    action preparation;
    action reference;
};

// Advances the system by the current duration, then records observables from it, so that a later
// emptying of the histories becomes visible. A test that skipped this could not tell a click that
// clears them from one that leaves them alone.
void remplitHistoriques(controleur *c)
{
    // The system moves first: the observables are computed from the state it has just reached.
    systemeEvolution(&c->systeme, c->options.duree);
    observablesEvolution(&c->observables, &c->systeme);
}

// Clicks each button of the right column and expects the same result as a direct call to the
// model. The table gives, per button, an optional starting state and the direct call.
TEST(Souris, ChaqueBoutonDeDroiteVautSaCommande)
{
    // Each of these helpers returns an action holding its own copy of n, so the action stays valid
    // after the helper has returned and can be run later on whichever controller it is given.
    auto libreFixe = [](int n) { return [n](controleur *c) { changeLibreFixe(&c->systeme, n); }; };
    auto dissipation = [](int n) {
        return [n](controleur *c) { changeModeDissipation(&c->systeme, n); };
    };
    auto josephson = [](int n) {
        return [n](controleur *c) { moteursInitialiseEtatJosephson(&c->systeme.moteurs, n); };
    };
    auto sens = [](int n) {
        return [n](controleur *c) { moteursSensCourant(&c->systeme.moteurs, n); };
    };
    auto generateur = [](int n) {
        return [n](controleur *c) { moteursChangeGenerateur(&c->systeme.moteurs, n); };
    };
    auto fluxon = [](int n) { return [n](controleur *c) { changeFluxon(&c->systeme, n); }; };
    // A default-constructed action tests as false, so the preparation below skips it instead of
    // calling it.
    const action aucune;
    // Where a row has a preparation, it first puts the system in another setting than the one its
    // button selects, so the click has something to change. For instance BOUTON_LIBRES starts from
    // periodic limits, and BOUTON_SENS_PLUS from a current direction of -1.
    const std::vector<clicAttendu> boutons = {
        {BOUTON_PERIODIQUE, aucune, libreFixe(LIMITES_PERIODIQUES)},
        {BOUTON_LIBRES, libreFixe(LIMITES_PERIODIQUES), libreFixe(EXTREMITES_LIBRES)},
        {BOUTON_FIXES, aucune, libreFixe(EXTREMITES_FIXES)},
        {BOUTON_FIXE_LIBRE, aucune, libreFixe(PREMIER_FIXE_DERNIER_LIBRE)},
        {BOUTON_DISSIPATION_UNIFORME, aucune, dissipation(DISSIPATION_UNIFORME)},
        {BOUTON_DISSIPATION_NULLE, dissipation(DISSIPATION_UNIFORME),
         dissipation(DISSIPATION_NULLE)},
        {BOUTON_DISSIPATION_ABSORBANTE, aucune, dissipation(DISSIPATION_ABSORBANTE)},
        {BOUTON_COURANT_MARCHE, aucune, josephson(1)},
        {BOUTON_COURANT_ARRET, josephson(1), josephson(0)},
        {BOUTON_SENS_PLUS, sens(-1), sens(1)},
        {BOUTON_SENS_MOINS, aucune, sens(-1)},
        {BOUTON_GENERATEUR_ETEINT, generateur(GENERATEUR_SINUS), generateur(GENERATEUR_ETEINT)},
        {BOUTON_GENERATEUR_SINUS, aucune, generateur(GENERATEUR_SINUS)},
        {BOUTON_GENERATEUR_CARRE, aucune, generateur(GENERATEUR_CARRE)},
        {BOUTON_GENERATEUR_IMPULSION, aucune, generateur(GENERATEUR_IMPULSION)},
        {BOUTON_KINK, aucune, fluxon(1)},
        {BOUTON_ANTIKINK, aucune, fluxon(-1)},
    };
    // The table here has 17 rows. A button added to actionsBoutonsDroite without a row stops the
    // test at this point, before the loop, rather than going untested.
    ASSERT_EQ(std::size(actionsBoutonsDroite), boutons.size()); // chaque bouton de la table
    for (const clicAttendu &b : boutons) {
        // Adds the button number to the failures reported inside this iteration, which otherwise
        // share the same source line.
        SCOPED_TRACE("bouton de droite " + std::to_string(b.bouton));
        // Historiques remplis : un clic à droite ne les efface pas.
        const action preparation = [&b](controleur *c) {
            remplitHistoriques(c);
            if (b.preparation)
                b.preparation(c);
            // The buttons of this column share one abscissa; only the ordinate depends on the
            // button. The coordinates are read from the controller being prepared, so they follow
            // its own layout.
            place(c, c->commandes.boutonX, c->commandes.boutonY[b.bouton]);
        };
        verifieCommeReference(preparation, clique, b.reference);
    }
}

// Same principle as for the right column, with one more rule: whatever the button does, the
// histories must be empty after the click. The common reference adds that emptying, so the rows
// describe only the command itself.
TEST(Souris, ChaqueBoutonDuBasVautSaCommandeEtVideLesHistoriques)
{
    repertoireTemporaire ici; // les emplacements préparés n'y sont pas
    ASSERT_TRUE(ici.pret());
    auto rotation = [](int n) { return [n](controleur *c) { c->projection.rotation = n; }; };
    auto pasParTic = [](float x) {
        return [x](controleur *c) { controleurChangePasParTic(c, x); };
    };
    // Spells out the position command in three calls: twist removed, ends freed, then the pattern
    // applied. The last test of the file checks the first two effects on
    // controleurInitialisePosition itself.
    auto position = [](int motif) {
        return [motif](controleur *c) {
            changeDephasage(&c->systeme, 0);
            changeLibreFixe(&c->systeme, EXTREMITES_LIBRES);
            systemeInitialisePosition(&c->systeme, motif);
        };
    };
    // Only the pointer is captured. The names passed below are string literals, which live as long
    // as the program, so it is still valid when the reference runs.
    auto prepare = [](const char *nom) {
        return [nom](controleur *c) { chargementAttendu(c, nom); };
    };
    // An empty pair of braces means no extra preparation. The pause row negates modePause instead
    // of setting a value, so its reference depends on the state the controller starts from.
    std::vector<clicAttendu> boutons = {
        {BOUTON_BAS_ROTATION_3, {}, rotation(3)},
        {BOUTON_BAS_ROTATION_1, {}, rotation(1)},
        {BOUTON_BAS_ROTATION_0, {}, rotation(0)},
        {BOUTON_BAS_ROTATION_MOINS_1, {}, rotation(-1)},
        {BOUTON_BAS_ROTATION_MOINS_3, {}, rotation(-3)},
        {BOUTON_BAS_FOIS_032, {}, pasParTic(0.32f)},
        {BOUTON_BAS_FOIS_091, {}, pasParTic(0.91f)},
        {BOUTON_BAS_PAUSE, {}, [](controleur *c) { c->options.modePause = -c->options.modePause; }},
        {BOUTON_BAS_CENT, [](controleur *c) { c->options.duree = 309; },
         [](controleur *c) {
             // The row's preparation set the duration to 309, so the return to 100 is a real
             // change. The message on the error console belongs to the expected result as much as
             // the value does.
             c->options.duree = 100;
             consoleErreur("duree = 100\n");
         }},
        {BOUTON_BAS_FOIS_11, {}, pasParTic(1.1f)},
        {BOUTON_BAS_FOIS_31, {}, pasParTic(3.1f)},
    };
    // Relies on the six pattern buttons having consecutive numbers: pattern 1 gives
    // BOUTON_BAS_MOTIF_1 itself, pattern 6 gives BOUTON_BAS_MOTIF_1 + 5. Renumbering them out of
    // order would pair buttons with the wrong patterns.
    for (int motif = 1; motif <= 6; ++motif)
        boutons.push_back({BOUTON_BAS_MOTIF_1 + motif - 1, {}, position(motif)});
    boutons.push_back({BOUTON_BAS_PREPARE_A, {}, prepare("aaa")});
    boutons.push_back({BOUTON_BAS_PREPARE_B, {}, prepare("bbb")});
    boutons.push_back({BOUTON_BAS_PREPARE_C, {}, prepare("ccc")});
    boutons.push_back({BOUTON_BAS_PREPARE_D, {}, prepare("ddd")});
    // 11 rows in the initial list, 6 patterns and 4 prepared states make 21, which must match the
    // size of the controller's table.
    ASSERT_EQ(std::size(actionsBoutonsBas), boutons.size()); // chaque bouton de la table

    for (const clicAttendu &b : boutons) {
        SCOPED_TRACE("bouton du bas " + std::to_string(b.bouton));
        // Un état d'où chaque commande se voit : rotation, torsion du premier
        // lien, extrémités périodiques, historiques remplis.
        const action preparation = [&b](controleur *c) {
            remplitHistoriques(c);
            // 2 is none of the values the rotation buttons set (3, 1, 0, -1, -3), so each of them
            // has to change it.
            c->projection.rotation = 2;
            // One full turn on the first link, which the position buttons must bring back to zero.
            c->systeme.chaine.dephasage[0] = static_cast<float>(DEUXPI);
            changeLibreFixe(&c->systeme, LIMITES_PERIODIQUES);
            // The row's own preparation runs after the common state, so it can override part of
            // it.
            if (b.preparation)
                b.preparation(c);
            place(c, c->commandes.boutonBasX[b.bouton], c->commandes.boutonBasY);
        };
        // The command comes first and the emptying second, so nothing the command leaves in the
        // histories survives in the reference.
        const action reference = [&b](controleur *c) {
            b.reference(c);
            observablesInitialise(&c->observables);
        };
        verifieCommeReference(preparation, clique, reference);
    }
}

// Checks the same button against literal values, without going through a reference: from 601, the
// duration must come back to 100 and the error console must hold exactly that line.
TEST(Souris, BoutonDuRetourACentRameneLaDureeACent)
{
    controleurEssai c = nouveauControleur();
    c->options.duree = 601;
    place(c.get(), c->commandes.boutonBasX[BOUTON_BAS_CENT], c->commandes.boutonBasY);
    const console obtenue = consoleDe([&] { clique(c.get()); });
    EXPECT_EQ("duree = 100\n", obtenue.erreur);
    EXPECT_EQ(100, c->options.duree);
}

// Un clic qui ne touche rien : seules les courbes du bas peuvent changer.
TEST(Souris, ClicHorsDesBoutons)
{
    // Coordinates are functions of the layout rather than numbers, because they are only known
    // once a controller exists. Lambdas without capture convert to these plain function pointers.
    // The flag says whether the click should still empty the histories, which the table expects
    // for the bottom zone only.
    const struct {
        const char *nom;
        int (*x)(const commandes &);
        int (*y)(const commandes &);
        bool videHistoriques;
    } cas[] = {
        {"entre deux boutons du bas",
         [](const commandes &p) {
             return (p.boutonBasX[BOUTON_BAS_ROTATION_3] + p.boutonBasX[BOUTON_BAS_ROTATION_1]) / 2;
         },
         [](const commandes &p) { return p.boutonBasY; }, true},
        {"au bas, sous la rangée de boutons",
         [](const commandes &p) { return p.boutonBasX[BOUTON_BAS_ROTATION_MOINS_1]; },
         [](const commandes &p) { return p.lumiereBasY + 20; }, true},
        {"dans la colonne des rotatifs", [](const commandes &p) { return p.rotatifX; },
         [](const commandes &p) { return p.rotatifY[0]; }, false},
        {"juste à droite de la limite des rotatifs",
         [](const commandes &p) { return p.limiteDroite + 1; },
         [](const commandes &p) { return p.rotatifY[2]; }, false},
        {"entre deux boutons de droite", [](const commandes &p) { return p.boutonX; },
         [](const commandes &p) {
             // Halfway between two neighbouring buttons, a point meant to fall outside both.
             return (p.boutonY[BOUTON_DISSIPATION_UNIFORME] + p.boutonY[BOUTON_DISSIPATION_NULLE]) /
                    2;
         },
         false},
        {"dans la zone de la chaîne", [](const commandes &) { return 300; },
         [](const commandes &) { return 200; }, false},
        {"sur la limite droite, côté chaîne", [](const commandes &p) { return p.limiteDroite; },
         [](const commandes &p) { return p.limiteBas; }, false},
    };
    for (const auto &k : cas) {
        SCOPED_TRACE(k.nom);
        controleurEssai c = nouveauControleur();
        consoleDe([&] { remplitHistoriques(c.get()); });
        place(c.get(), k.x(c->commandes), k.y(c->commandes));
        // The witness receives the same histories but no click. When the case expects it, its
        // histories are emptied by hand, so the two imprints must match in both situations.
        controleurEssai temoin = nouveauControleur();
        consoleDe([&] {
            remplitHistoriques(temoin.get());
            if (k.videHistoriques)
                observablesInitialise(&temoin->observables);
        });
        // An empty console means the click wrote nothing.
        EXPECT_EQ(console{}, consoleDe([&] { clique(c.get()); }));
        EXPECT_EQ(empreinte(temoin.get()), empreinte(c.get()));
        // Checked directly as well as through the imprint: in the cases marked false, the
        // histories must still be filled.
        EXPECT_EQ(k.videHistoriques, historiquesVides(c.get()));
    }
}

// Dans une fenêtre de 1000 de large, la boîte d'un rotatif posée au bord de
// la colonne couvre déjà l'abscisse des boutons : le clic n'y agit pas pour autant.
TEST(Souris, ClicDansLaColonneDesRotatifsMemeSurUnBouton)
{
    controleurEssai c = nouveauControleur();
    // Recomputes the layout for the wider window; the coordinates read below must come after this
    // call.
    commandesInitialise(&c->commandes, 1000, 700);
    // One pixel short of limiteBoutons, hence still on the rotary side of the boundary.
    place(c.get(), c->commandes.limiteBoutons - 1, c->commandes.boutonY[BOUTON_PERIODIQUE]);
    // Guards the premise of the test: the button lookup must really find a button here. Otherwise
    // the click would do nothing for a trivial reason and the test would prove nothing.
    ASSERT_EQ(BOUTON_PERIODIQUE, commandesBoutonDroite(&c->commandes))
        << "la boîte ne couvre pas le bouton";
    const std::string avant = empreinte(c.get());
    EXPECT_EQ(console{}, consoleDe([&] { controleurBouton(c.get(), 1); }));
    // The press was sent without a release, so appui is reset by hand; the imprints are then
    // compared without that expected difference.
    c->appui = 0;
    EXPECT_EQ(avant, empreinte(c.get()));
}

// La zone choisit la table, pas la position : la chaîne (0) et la colonne
// des rotatifs (1) n'agissent pas, même la souris posée sur un bouton.
TEST(Souris, BoutonZoneDeLaChaineOuDesRotatifsSansEffet)
{
    controleurEssai c = nouveauControleur();
    const std::pair<int, int> surUnBouton[] = {
        {c->commandes.boutonX, c->commandes.boutonY[BOUTON_FIXES]},
        {c->commandes.boutonBasX[BOUTON_BAS_CENT], c->commandes.boutonBasY},
    };
    // Calls the zone function directly with 0 and 1, bypassing the choice of zone from the mouse
    // position. The imprint is taken after the mouse is placed, so only the effect of the call is
    // compared.
    for (const auto &position : surUnBouton) {
        place(c.get(), position.first, position.second);
        const std::string avant = empreinte(c.get());
        for (int zone : {0, 1}) {
            EXPECT_EQ(console{}, consoleDe([&] { controleurBoutonZone(c.get(), zone); })) << zone;
            EXPECT_EQ(avant, empreinte(c.get())) << zone;
        }
    }
}

// Presses over a rotary and releases over the chain: appui must become 1, then 0, even though the
// mouse changed zone in between.
TEST(Souris, AppuiSuitLesBoutonsQuelleQueSoitLaZone)
{
    controleurEssai c = nouveauControleur();
    place(c.get(), c->commandes.rotatifX, c->commandes.rotatifY[1]);
    controleurBouton(c.get(), 1);
    EXPECT_EQ(1, c->appui);
    place(c.get(), 300, 200);
    controleurBouton(c.get(), 0);
    EXPECT_EQ(0, c->appui);
}

TEST(Souris, GlisserTourneLePointDeVue)
{
    controleurEssai c = nouveauControleur();
    place(c.get(), 300, 200);
    controleurBouton(c.get(), 1);
    // Both angles are read after the press and before any movement, so the differences below come
    // from the drags alone.
    const double psi = c->projection.pointDeVue.psi;
    const double phi = c->projection.pointDeVue.phi;

    const console obtenue = consoleDe([&] { glisse(c.get(), 100, 0); });
    EXPECT_TRUE(obtenue.vide()) << obtenue;
    // A horizontal drag of 100 lowers psi by 0.31, that is 0.0031 per unit, and leaves phi alone.
    // The comparison allows a tolerance because of float rounding.
    EXPECT_TRUE(procheDe(psi - 0.31, c->projection.pointDeVue.psi, TOL_FLOAT));
    EXPECT_TRUE(procheDe(phi, c->projection.pointDeVue.phi, TOL_FLOAT));

    glisse(c.get(), 0, 100);
    // The vertical drag acts on phi only, this time with a plus sign; psi keeps the value left by
    // the first drag.
    EXPECT_TRUE(procheDe(psi - 0.31, c->projection.pointDeVue.psi, TOL_FLOAT));
    EXPECT_TRUE(procheDe(phi + 0.31, c->projection.pointDeVue.phi, TOL_FLOAT));

    // Bouton relâché : plus de rotation.
    controleurBouton(c.get(), 0);
    // Taken after the release, so the change of appui is already included and only a rotation
    // could make the imprints differ.
    const std::string relache = empreinte(c.get());
    glisse(c.get(), 50, 50);
    EXPECT_EQ(relache, empreinte(c.get()));
}

TEST(Souris, GlisserHorsDeLaChaineNeTournePas)
{
    // Both boundaries are excluded from the rotating area: with the mouse exactly on limiteDroite
    // or limiteBas, a drag must leave the view as it is.
    const struct {
        const char *nom;
        int (*x)(const commandes &);
        int (*y)(const commandes &);
    } cas[] = {
        {"sur la limite droite", [](const commandes &p) { return p.limiteDroite; },
         [](const commandes &) { return 200; }},
        {"sur la limite du bas", [](const commandes &) { return 300; },
         [](const commandes &p) { return p.limiteBas; }},
        {"dans la colonne des lumières", [](const commandes &p) { return p.boutonX; },
         [](const commandes &) { return 200; }},
        {"dans la zone du bas", [](const commandes &) { return 300; },
         [](const commandes &p) { return p.boutonBasY; }},
    };
    for (const auto &k : cas) {
        SCOPED_TRACE(k.nom);
        controleurEssai c = nouveauControleur();
        // The press is set directly in the state rather than by a click, so no button under the
        // mouse runs its command before the drag.
        c->appui = 1;
        place(c.get(), k.x(c->commandes), k.y(c->commandes));
        const std::string avant = empreinte(c.get());
        glisse(c.get(), 100, 100);
        EXPECT_EQ(avant, empreinte(c.get()));
    }
}

// A press made on the panel does not turn the view there, yet it stays in force: once the mouse is
// over the chain, the drag turns it without a new press.
TEST(Souris, GlisseCommenceSurLePanneauTourneUneFoisDansLaChaine)
{
    controleurEssai c = nouveauControleur();
    // Appui entre deux boutons de droite : aucune commande, mais l'appui compte.
    const commandes &p = c->commandes;
    place(c.get(), p.boutonX,
          (p.boutonY[BOUTON_DISSIPATION_UNIFORME] + p.boutonY[BOUTON_DISSIPATION_NULLE]) / 2);
    consoleDe([&] { controleurBouton(c.get(), 1); });
    const double psi = c->projection.pointDeVue.psi;
    glisse(c.get(), 10, 0);
    // Exact equality, without tolerance: no rotation should have been computed at all.
    EXPECT_EQ(psi, c->projection.pointDeVue.psi);
    place(c.get(), 300, 200);
    glisse(c.get(), 10, 0);
    // Only the second drag counts: 10 times 0.0031 gives 0.031. Had the first one counted too, the
    // difference would be 0.062.
    EXPECT_TRUE(procheDe(psi - 0.031, c->projection.pointDeVue.psi, TOL_FLOAT));
}

// One wheel case: a position computed from the layout, a signed number of notches and the expected
// command. The sign of cran gives the direction, and 0 stands for a horizontal wheel.
struct moletteAttendue {
    const char *nom;
    int (*x)(const commandes &);
    int (*y)(const commandes &);
    int cran;
    action reference; // vide : rien ne doit se passer
};

// Works in two passes over the same table: the first checks that the cases cover the rotaries and
// the chain in both directions, the second plays them.
TEST(Souris, MoletteSelonLaZone)
{
    // Takes any function that accepts the system and a factor, and binds the factor to it; the
    // next helper does the same for functions acting on the motors.
    auto sys = [](auto f, float x) { return [f, x](controleur *c) { f(&c->systeme, x); }; };
    auto mot = [](auto f, float x) { return [f, x](controleur *c) { f(&c->systeme.moteurs, x); }; };
    auto taille = [](float x) {
        return [x](controleur *c) { projectionChangeTaille(&c->projection, x); };
    };
    auto pasParTic = [](float x) {
        return [x](controleur *c) { controleurChangePasParTic(c, x); };
    };
    auto rotatifX = [](const commandes &p) { return p.rotatifX; };
    auto chaineX = [](const commandes &) { return 300; };
    auto chaineY = [](const commandes &) { return 200; };
    auto basY = [](const commandes &p) { return p.rotatifBasY; };
    // The factor depends on the direction, not on the number of notches: 3 notches on the coupling
    // expect 1.1 just as 1 does, and -2 on the dissipation expects 0.91 like -1 elsewhere.
    const std::vector<moletteAttendue> cas = {
        {"couplage +", rotatifX, [](const commandes &p) { return p.rotatifY[0]; }, 1,
         sys(changeCouplage, 1.1f)},
        {"couplage -", rotatifX, [](const commandes &p) { return p.rotatifY[0]; }, -1,
         sys(changeCouplage, 0.91f)},
        {"couplage, trois crans d'un coup", rotatifX,
         [](const commandes &p) { return p.rotatifY[0]; }, 3, sys(changeCouplage, 1.1f)},
        {"dissipation +", rotatifX, [](const commandes &p) { return p.rotatifY[1]; }, 1,
         sys(changeDissipation, 1.1f)},
        {"dissipation -", rotatifX, [](const commandes &p) { return p.rotatifY[1]; }, -2,
         sys(changeDissipation, 0.91f)},
        {"courant +", rotatifX, [](const commandes &p) { return p.rotatifY[2]; }, 1,
         mot(moteursChangeCourant, 1.1f)},
        {"courant -", rotatifX, [](const commandes &p) { return p.rotatifY[2]; }, -1,
         mot(moteursChangeCourant, 0.91f)},
        {"amplitude +", rotatifX, [](const commandes &p) { return p.rotatifY[3]; }, 1,
         mot(moteursChangeAmplitude, 1.1f)},
        {"amplitude -", rotatifX, [](const commandes &p) { return p.rotatifY[3]; }, -1,
         mot(moteursChangeAmplitude, 0.91f)},
        {"fréquence +", rotatifX, [](const commandes &p) { return p.rotatifY[4]; }, 1,
         mot(moteursChangeFrequence, 1.1f)},
        {"fréquence -", rotatifX, [](const commandes &p) { return p.rotatifY[4]; }, -1,
         mot(moteursChangeFrequence, 0.91f)},
        {"rotatif, molette horizontale",
         rotatifX,
         [](const commandes &p) { return p.rotatifY[0]; },
         0,
         {}},
        {"entre deux rotatifs",
         rotatifX,
         [](const commandes &p) { return (p.rotatifY[2] + p.rotatifY[3]) / 2; },
         1,
         {}},
        {"sur les lumières",
         [](const commandes &p) { return p.boutonX; },
         [](const commandes &p) { return p.rotatifY[0]; },
         1,
         {}},
        {"sur un bouton de droite",
         [](const commandes &p) { return p.boutonX; },
         [](const commandes &p) { return p.boutonY[BOUTON_PERIODIQUE]; },
         -1,
         {}},
        {"taille de la vue au bas +", [](const commandes &p) { return p.rotatifBasX[0]; }, basY, 1,
         taille(1.03f)},
        {"taille de la vue au bas -", [](const commandes &p) { return p.rotatifBasX[1]; }, basY, -1,
         taille(0.97f)},
        {"vitesse lente +", [](const commandes &p) { return p.rotatifBasX[2]; }, basY, 1,
         pasParTic(1.1f)},
        {"vitesse lente -", [](const commandes &p) { return p.rotatifBasX[2]; }, basY, -1,
         pasParTic(0.91f)},
        {"vitesse rapide +", [](const commandes &p) { return p.rotatifBasX[3]; }, basY, 4,
         pasParTic(1.1f)},
        {"vitesse rapide -", [](const commandes &p) { return p.rotatifBasX[3]; }, basY, -1,
         pasParTic(0.91f)},
        {"bas, molette horizontale",
         [](const commandes &p) { return p.rotatifBasX[2]; },
         basY,
         0,
         {}},
        {"bas, hors des repères",
         [](const commandes &p) { return p.boutonBasX[BOUTON_BAS_PREPARE_D]; },
         basY,
         1,
         {}},
        {"chaîne +", chaineX, chaineY, 1, taille(1.03f)},
        {"chaîne -", chaineX, chaineY, -1, taille(0.97f)},
        {"chaîne, molette horizontale", chaineX, chaineY, 0, {}},
    };
    // Chaque rotatif de la table, et la molette sur la chaîne, essayé dans les deux sens.
    std::set<std::string> essayes;
    for (const moletteAttendue &k : cas) {
        // Cases where nothing should happen prove nothing about a rotary being handled, so they do
        // not count towards coverage.
        if (!k.reference || k.cran == 0)
            continue;
        controleurEssai c = nouveauControleur();
        place(c.get(), k.x(c->commandes), k.y(c->commandes));
        const commandes *p = &c->commandes;
        const std::string sens = k.cran > 0 ? " +" : " -";
        // Sorts the position the way the zones are laid out: strictly beyond limiteDroite is the
        // right panel, then strictly below limiteBas is the bottom, and the rest is the chain. The
        // order matters for a point beyond both limits, which counts as right.
        if (p->sourisX > p->limiteDroite)
            essayes.insert("droite " + std::to_string(commandesRotatifDroite(p)) + sens);
        else if (p->sourisY > p->limiteBas)
            essayes.insert("bas " + std::to_string(commandesRotatifBas(p)) + sens);
        else
            essayes.insert("chaîne" + sens);
    }
    std::vector<std::string> attendus = {"chaîne +", "chaîne -"};
    // The keys must be spelled exactly as those built above, for example "droite 0 +", or the
    // lookup would report a missing case.
    for (size_t i = 0; i < std::size(actionsRotatifsDroite); ++i)
        for (const char *sens : {" +", " -"})
            attendus.push_back("droite " + std::to_string(i) + sens);
    // Le second repère de la taille a l'abscisse du premier : le survol ne le
    // rend jamais, aucun cas ne peut l'atteindre.
    controleurEssai c = nouveauControleur();
    for (int i = 0; i < static_cast<int>(std::size(actionsRotatifsBas)); ++i) {
        place(c.get(), c->commandes.rotatifBasX[i], c->commandes.rotatifBasY);
        // A bottom mark is required only if placing the mouse on it makes the lookup return its
        // own index.
        if (commandesRotatifBas(&c->commandes) == i)
            for (const char *sens : {" +", " -"})
                attendus.push_back("bas " + std::to_string(i) + sens);
    }
    // A set holds each key once, so count gives 1 however many cases share a rotary and a
    // direction, and 0 when none does.
    for (const std::string &a : attendus)
        EXPECT_EQ(1u, essayes.count(a)) << a << " : aucun cas";

    for (const moletteAttendue &k : cas) {
        SCOPED_TRACE(k.nom);
        const action preparation = [&k](controleur *c) {
            place(c, k.x(c->commandes), k.y(c->commandes));
        };
        // Both lambdas capture the case by reference, which is valid because they are used within
        // this iteration only.
        const action commande = [&k](controleur *c) { tourneMolette(c, k.cran); };
        if (k.reference) {
            verifieCommeReference(preparation, commande, k.reference);
        } else {
            controleurEssai c = nouveauControleur();
            preparation(c.get());
            // Taken once the mouse is in place, so the wheel is the only possible source of a
            // difference.
            const std::string avant = empreinte(c.get());
            EXPECT_EQ(console{}, consoleDe([&] { commande(c.get()); }));
            EXPECT_EQ(avant, empreinte(c.get()));
        }
    }
}

// Starts from fixed ends and two full turns on the first link, the opposite of what is expected,
// so both effects must come from the call itself.
TEST(Souris, InitialisePositionRetireLaTorsionEtLibereLesExtremites)
{
    controleurEssai c = nouveauControleur();
    consoleDe([&] {
        changeLibreFixe(&c->systeme, EXTREMITES_FIXES);
        c->systeme.chaine.dephasage[0] = static_cast<float>(2 * DEUXPI);
        controleurInitialisePosition(c.get(), 3);
    });
    EXPECT_EQ(1, c->systeme.libreFixe);
    // Exact comparison: the twist must be set to zero, not merely reduced by whole turns to a
    // value close to it.
    EXPECT_EQ(0.0f, c->systeme.chaine.dephasage[0]);
}

} // namespace
