// tests/controleur/clavier_test.cpp — les touches et leurs commandes, les pas
// par tic, la pause, l'affichage de la souris et les enregistrements.
#include "montage.h"

#include <fstream>
#include <vector>

#include "modele/moteurs.h"
#include "sauvegarde/enregistrement.h"

namespace
{

// Une touche, ses modificateurs, et la commande qu'elle doit valoir.
struct toucheAttendue {
    const char *nom;
    SDL_Keycode touche;
    // SDL modifier bits as the event carries them, locks included; the coverage test reduces them
    // with actionsModificateurs before comparing them with a table line.
    Uint16 mod;
    // Run after evolue to bring the controller into a state where the key has something to change;
    // left empty when the evolved state is enough, hence the test before it is called.
    action preparation;
    // The effect expected of the key, written as direct calls on the controller and the model,
    // without going through the keyboard code.
    action reference;
};

// The observables are computed from the state that the evolution has just reached, so the two
// calls keep this order. The pause is not consulted here, which is why this can serve as the
// reference for Enter while paused. The tests also use it to fill the histories.
void evolue(controleur *c)
{
    systemeEvolution(&c->systeme, c->options.duree);
    observablesEvolution(&c->observables, &c->systeme);
}

void affichageSouris(controleur *c)
{
    controleurAfficheSouris(c);
}

// Built afresh at each call and used in two directions: one test plays each row against its
// reference, the other checks that no line of actionsTouches lacks a row here. A new command
// therefore needs a row in this table.
std::vector<toucheAttendue> tableDesTouches()
{
    // The pause is held in the sign: 1 becomes -1 and then 1 again. A value of 0 would stay 0 and
    // never toggle.
    auto pause = [](controleur *c) { c->options.modePause = -c->options.modePause; };
    // Les commandes du système et des moteurs, quel que soit ce qu'elles rendent.
    auto sys = [](auto f, float x) { return [f, x](controleur *c) { f(&c->systeme, x); }; };
    // A separate helper for whole arguments, so that the value is kept as an int and not as a
    // float. As in the other helpers, f and the argument are captured by copy, because the
    // returned lambda outlives this call.
    auto sysEntier = [](auto f, int n) { return [f, n](controleur *c) { f(&c->systeme, n); }; };
    // Same shape as sys, but the function receives the motors held inside the system instead of
    // the system itself.
    auto mot = [](auto f, float x) { return [f, x](controleur *c) { f(&c->systeme.moteurs, x); }; };
    auto motEntier = [](auto f, int n) {
        return [f, n](controleur *c) { f(&c->systeme.moteurs, n); };
    };
    auto pasParTic = [](float x) {
        return [x](controleur *c) { controleurChangePasParTic(c, x); };
    };
    auto libreFixe = [](int n) { return [n](controleur *c) { changeLibreFixe(&c->systeme, n); }; };
    auto modeDissipation = [](int n) {
        return [n](controleur *c) { changeModeDissipation(&c->systeme, n); };
    };
    // Only the pointer to the name is captured, so the name must outlive the table; the string
    // literals used below do. The observables are initialised after the load, which gives the
    // reference the empty histories that a load must leave.
    auto chargement = [](const char *nom) {
        return [nom](controleur *c) {
            chargementAttendu(c, nom);
            observablesInitialise(&c->observables);
        };
    };
    // The message comes before the save, the order in which the key must write it: the round-trip
    // test below requires it at the very start of the error text.
    auto sauvegarde = [](const char *nom) {
        return [nom](controleur *c) {
            consoleErreur("Sauvegarde du système\n");
            enregistrementSauvegarde(&c->systeme, nom);
        };
    };
    auto projectionAffichee = [](controleur *c) { projectionAffiche(&c->projection); };
    const action aucune;

    // Factors and slot names are written out here instead of being read from actionsTouches, so a
    // change in that table does not carry over to its own reference. For the slots, Shift+a loads
    // "a", Ctrl+a loads "aa", and Shift+Ctrl+a saves "a", the one that Shift+a reads back.
    return {
        {"retour arrière", SDLK_BACKSPACE, KMOD_NONE, aucune, pause},
        {"espace", SDLK_SPACE, KMOD_NONE, aucune, pause},
        {"entrée, même en pause", SDLK_RETURN, KMOD_NONE, pause, evolue},
        {"échap", SDLK_ESCAPE, KMOD_NONE, aucune, affichageSouris},
        {"a", SDLK_a, KMOD_NONE, aucune, sys(changeCouplage, 1.1f)},
        {"q", SDLK_q, KMOD_NONE, aucune, sys(changeCouplage, 0.91f)},
        {"z", SDLK_z, KMOD_NONE, aucune, sys(changeMasse, 1.7f)},
        {"s", SDLK_s, KMOD_NONE, sys(changeMasse, 1.7f), sys(changeMasse, 0.59f)},
        {"d", SDLK_d, KMOD_NONE, aucune, sys(changeDissipation, 1.3f)},
        {"e", SDLK_e, KMOD_NONE, aucune, sys(changeDissipation, 0.77f)},
        {"r", SDLK_r, KMOD_NONE, modeDissipation(DISSIPATION_UNIFORME),
         modeDissipation(DISSIPATION_NULLE)},
        {"f", SDLK_f, KMOD_NONE, aucune, modeDissipation(DISSIPATION_UNIFORME)},
        {"v", SDLK_v, KMOD_NONE, aucune, modeDissipation(DISSIPATION_ABSORBANTE)},
        {"t", SDLK_t, KMOD_NONE, aucune, sys(changeGravitation, 1.3f)},
        {"g", SDLK_g, KMOD_NONE, aucune, sys(changeGravitation, 0.77f)},
        {"y", SDLK_y, KMOD_NONE, aucune, sysEntier(changeFluxon, 1)},
        {"h", SDLK_h, KMOD_NONE, aucune, sysEntier(changeFluxon, -1)},
        {"w", SDLK_w, KMOD_NONE, aucune, libreFixe(LIMITES_PERIODIQUES)},
        {"x", SDLK_x, KMOD_NONE, libreFixe(LIMITES_PERIODIQUES), libreFixe(EXTREMITES_LIBRES)},
        {"c", SDLK_c, KMOD_NONE, aucune, libreFixe(EXTREMITES_FIXES)},
        {"n", SDLK_n, KMOD_NONE, aucune, libreFixe(PREMIER_FIXE_DERNIER_LIBRE)},
        {"b", SDLK_b, KMOD_NONE, aucune,
         [](controleur *) { consoleErreur("Commande désactivée depuis Vorn 1.4.1"); }},
        {"u", SDLK_u, KMOD_NONE, aucune, mot(moteursChangeAmplitude, 1.1f)},
        {"j", SDLK_j, KMOD_NONE, aucune, mot(moteursChangeAmplitude, 0.91f)},
        {"p", SDLK_p, KMOD_NONE, aucune, mot(moteursChangeFrequence, 1.1f)},
        {"m", SDLK_m, KMOD_NONE, aucune, mot(moteursChangeFrequence, 0.91f)},
        {"o", SDLK_o, KMOD_NONE, aucune, motEntier(moteursChangeGenerateur, GENERATEUR_BASCULE)},
        {"l", SDLK_l, KMOD_NONE, aucune, motEntier(moteursChangeGenerateur, GENERATEUR_CARRE)},
        {"i", SDLK_i, KMOD_NONE, aucune, motEntier(moteursChangeGenerateur, GENERATEUR_IMPULSION)},
        {"droite", SDLK_RIGHT, KMOD_NONE, aucune, motEntier(moteursInitialiseEtatJosephson, 1)},
        {"gauche", SDLK_LEFT, KMOD_NONE, motEntier(moteursInitialiseEtatJosephson, 1),
         motEntier(moteursInitialiseEtatJosephson, -1)},
        {"haut", SDLK_UP, KMOD_NONE, aucune, mot(moteursChangeCourant, 1.1f)},
        {"bas", SDLK_DOWN, KMOD_NONE, aucune, mot(moteursChangeCourant, 0.91f)},
        {"F1", SDLK_F1, KMOD_NONE, aucune, projectionAffichee},
        {"F2", SDLK_F2, KMOD_NONE, aucune,
         [](controleur *c) { observablesAffiche(&c->observables); }},
        {"F4", SDLK_F4, KMOD_NONE, aucune, affichageSouris},
        {"F5", SDLK_F5, KMOD_NONE, aucune,
         [](controleur *c) { observablesAfficheEnergie(&c->systeme); }},
        {"F6", SDLK_F6, KMOD_NONE, aucune,
         [](controleur *c) { moteursAfficheChrono(&c->systeme.moteurs); }},
        {"F7", SDLK_F7, KMOD_NONE, aucune, projectionAffichee},
        {"F8", SDLK_F8, KMOD_NONE, aucune, [](controleur *c) { grapheChangeSupport(&c->graphe); }},
        {"F9", SDLK_F9, KMOD_NONE, aucune, pasParTic(0.32f)},
        {"F10", SDLK_F10, KMOD_NONE, aucune, pasParTic(0.91f)},
        {"pavé -", SDLK_KP_MINUS, KMOD_NONE, aucune, pasParTic(0.91f)},
        {"F11", SDLK_F11, KMOD_NONE, aucune, pasParTic(1.1f)},
        {"pavé +", SDLK_KP_PLUS, KMOD_NONE, aucune, pasParTic(1.1f)},
        {"F12", SDLK_F12, KMOD_NONE, aucune, pasParTic(3.1f)},
        // Les autres modificateurs ne comptent pas.
        {"Verr. maj. + a", SDLK_a, KMOD_CAPS, aucune, sys(changeCouplage, 1.1f)},
        {"Alt + a", SDLK_a, KMOD_LALT, aucune, sys(changeCouplage, 1.1f)},
        {"Verr. num. + espace", SDLK_SPACE, KMOD_NUM, aucune, pause},
        {"Alt Gr + F11", SDLK_F11, KMOD_RALT | KMOD_MODE, aucune, pasParTic(1.1f)},
        {"GUI + z", SDLK_z, KMOD_LGUI, aucune, sys(changeMasse, 1.7f)},
        // Maj, Ctrl et les deux : les emplacements enregistrés.
        {"Maj + a", SDLK_a, KMOD_LSHIFT, aucune, chargement("a")},
        {"Maj droite + q", SDLK_q, KMOD_RSHIFT | KMOD_CAPS, aucune, chargement("q")},
        {"Ctrl + a", SDLK_a, KMOD_LCTRL, aucune, chargement("aa")},
        {"Ctrl droite + z", SDLK_z, KMOD_RCTRL, aucune, chargement("zz")},
        {"Maj + Ctrl + q", SDLK_q, KMOD_LSHIFT | KMOD_LCTRL, aucune, sauvegarde("q")},
        {"Maj + Ctrl droits + z", SDLK_z, KMOD_RSHIFT | KMOD_RCTRL | KMOD_LALT, aucune,
         sauvegarde("z")},
    };
}

// Each row gives verifieCommeReference three actions: a preparation common to the row, the key
// press through appuie, and the direct calls that the press must equal.
TEST(Clavier, ChaqueToucheVautSaCommande)
{
    repertoireTemporaire ici; // chargements et sauvegardes sans toucher aux données
    // An assertion that stops the test here: without the temporary directory, the save rows must
    // not be played.
    ASSERT_TRUE(ici.pret());
    for (const toucheAttendue &t : tableDesTouches()) {
        SCOPED_TRACE(t.nom);
        // Des historiques remplis, pour voir ceux qu'un chargement efface.
        const action preparation = [&t](controleur *c) {
            evolue(c);
            if (t.preparation)
                t.preparation(c);
        };
        // The lambdas hold t by reference, which is enough because they are used within this turn
        // of the loop.
        verifieCommeReference(
            preparation, [&t](controleur *c) { appuie(c, t.touche, t.mod); }, t.reference);
    }
}

// La table des touches n'a pas de ligne que la référence ci-dessus oublie.
TEST(Clavier, ChaqueLigneDeLaTableEstEssayee)
{
    // Goes the other way from the previous test: it starts from the lines of actionsTouches and
    // looks for a row that exercises each of them.
    const std::vector<toucheAttendue> essayees = tableDesTouches();
    for (const toucheAction &ligne : actionsTouches) {
        SCOPED_TRACE(ligne.nom);
        bool essayee = false;
        for (const toucheAttendue &t : essayees) {
            // SDL letter codes are the ASCII lowercase ones, 97 to 122 without a gap, so two
            // bounds are enough.
            const bool lettre = t.touche >= SDLK_a && t.touche <= SDLK_z;
            // Modifiers must agree once reduced, then the key: a TOUTE_LETTRE line accepts any
            // letter, any other line wants its exact key. The row "Ctrl + a" thus covers the Ctrl
            // line for all letters, while the F5 line needs a row with F5.
            essayee =
                essayee || (actionsModificateurs(t.mod) == ligne.modificateurs &&
                            (ligne.touche == TOUTE_LETTRE ? lettre : ligne.touche == t.touche));
        }
        // A non-fatal check, so one run names all the lines left without a row.
        EXPECT_TRUE(essayee);
    }
}

// A key without a command must leave three things untouched: the controller's state, both console
// channels and the recordings directory.
TEST(Clavier, ToucheSansCommandeNeFaitRien)
{
    repertoireTemporaire ici;
    ASSERT_TRUE(ici.pret());
    // Besides unassigned keys, the list takes keys that do act alone and adds Shift or Ctrl: F5
    // has a command, Shift + F5 must not fall back on it.
    const struct {
        const char *nom;
        SDL_Keycode touche;
        Uint16 mod;
    } touches[] = {
        {"k", SDLK_k, KMOD_NONE},
        {"F3", SDLK_F3, KMOD_NONE},
        {"+ du clavier principal", SDLK_PLUS, KMOD_NONE},
        {"- du clavier principal", SDLK_MINUS, KMOD_NONE},
        {"= (Maj donne +)", SDLK_EQUALS, KMOD_NONE},
        {"chiffre 1", SDLK_1, KMOD_NONE},
        {"tabulation", SDLK_TAB, KMOD_NONE},
        {"suppression", SDLK_DELETE, KMOD_NONE},
        {"pavé 5", SDLK_KP_5, KMOD_NONE},
        {"entrée du pavé", SDLK_KP_ENTER, KMOD_NONE},
        {"Maj + F5", SDLK_F5, KMOD_LSHIFT},
        {"Ctrl + haut", SDLK_UP, KMOD_LCTRL},
        {"Maj + haut", SDLK_UP, KMOD_RSHIFT},
        {"Ctrl + espace", SDLK_SPACE, KMOD_RCTRL},
        {"Maj + entrée", SDLK_RETURN, KMOD_LSHIFT},
        {"Maj + Ctrl + 1", SDLK_1, KMOD_LSHIFT | KMOD_LCTRL},
        {"Maj + Ctrl + F12", SDLK_F12, KMOD_LSHIFT | KMOD_RCTRL},
        // Le code des lignes qui valent pour toute lettre n'est pas une lettre.
        {"Maj + code de toute lettre", TOUTE_LETTRE, KMOD_LSHIFT},
    };
    for (const auto &t : touches) {
        SCOPED_TRACE(t.nom);
        // A new controller for each key, so that one key with an unexpected effect does not
        // disturb the checks of the next.
        controleurEssai c = nouveauControleur();
        // The evolution runs inside a capture, which keeps its own text out of the comparison made
        // below.
        consoleDe([&] { evolue(c.get()); });
        const std::string avant = empreinte(c.get());
        // A default console has both texts empty, so this single comparison covers standard output
        // and error output.
        EXPECT_EQ(console{}, consoleDe([&] { appuie(c.get(), t.touche, t.mod); }));
        EXPECT_EQ(avant, empreinte(c.get()));
    }
    // Rien n'a été enregistré.
    EXPECT_TRUE(std::filesystem::is_empty(ici.enregistrement("")));
}

// Calls controleurClavier directly with k, which has no command, so the value returned can only
// reflect the flag already set in the controller.
TEST(Clavier, ControleurClavierRendLeDrapeauDeSortie)
{
    controleurEssai c = nouveauControleur();
    c->sortie = 1;
    // The event is an SDL union: its key member has a meaning only when the type is a keyboard
    // one.
    c->interface.evenement.type = SDL_KEYDOWN;
    c->interface.evenement.key.keysym.sym = SDLK_k;
    EXPECT_EQ(1, controleurClavier(c.get()));
    c->sortie = 0;
    EXPECT_EQ(0, controleurClavier(c.get()));
}

TEST(Clavier, BEcritSansFinDeLigne)
{
    controleurEssai c = nouveauControleur();
    const console obtenue = consoleDe([&] {
        appuie(c.get(), SDLK_b);
        appuie(c.get(), SDLK_F11);
    });
    // The two messages are joined because the first has no line end. The 110 comes from the 100
    // steps of a new controller multiplied by 1.1.
    EXPECT_EQ("Commande désactivée depuis Vorn 1.4.1duree = 110\n", obtenue.erreur);
    EXPECT_EQ("", obtenue.sortie);
}

// The presses mix both keys on purpose: Backspace must undo the pause set by Space, which shows
// that they act on the same state.
TEST(Clavier, EspaceEtRetourArriereBasculentLaPause)
{
    controleurEssai c = nouveauControleur();
    ASSERT_EQ(1, c->options.modePause);
    // Checks inside the lambda are EXPECT ones, since an ASSERT would leave only the lambda and
    // not the test.
    const console obtenue = consoleDe([&] {
        appuie(c.get(), SDLK_SPACE);
        EXPECT_EQ(-1, c->options.modePause);
        appuie(c.get(), SDLK_BACKSPACE);
        EXPECT_EQ(1, c->options.modePause);
        appuie(c.get(), SDLK_BACKSPACE);
        EXPECT_EQ(-1, c->options.modePause);
    });
    EXPECT_TRUE(obtenue.vide()) << obtenue;
}

// Suites de pas par tic : chaque appui, les pas obtenus et le texte sur la sortie d'erreur.
TEST(Clavier, DureeParPasEtAuxLimites)
{
    // Products are truncated: 12 × 0.91 = 10.92 gives 10. The float 3.1f lies just under 3.1, so
    // 100 gives 309.99999 and then 309, not 310; likewise 0.32f gives 31. At 5 the move is one
    // step whatever the factor: F12 gives 6, not 15. Results stay within 1 to 601, and the limit
    // message appears when a product is cut or the limit was already reached: 600 gives 660, cut,
    // while 547 gives 601.7, truncated to 601 without a message.
    const struct {
        const char *nom;
        int depart;
        SDL_Keycode touche;
        std::vector<std::pair<int, const char *>> suite;
    } cas[] = {
        {"F12 depuis 100, puis coupé à 601",
         100,
         SDLK_F12,
         {{309, "duree = 309\n"}, {601, "duree maximale atteinte, duree = 601\n"}}},
        {"F10 depuis 12, puis pas de un",
         12,
         SDLK_F10,
         {{10, "duree = 10\n"}, {9, "duree = 9\n"}, {8, "duree = 8\n"}}},
        {"F11 depuis 11 : un pas, puis produits tronqués",
         11,
         SDLK_F11,
         {{12, "duree = 12\n"}, {13, "duree = 13\n"}, {14, "duree = 14\n"}}},
        {"F9 au minimum, sur une seule ligne",
         1,
         SDLK_F9,
         {{1, "duree minimale atteinte, duree = 1\n"}}},
        {"F10 de 2 à 1 puis minimum",
         2,
         SDLK_F10,
         {{1, "duree = 1\n"}, {1, "duree minimale atteinte, duree = 1\n"}}},
        {"F11 au maximum", 601, SDLK_F11, {{601, "duree maximale atteinte, duree = 601\n"}}},
        {"F11 à 600 : 660 coupé", 600, SDLK_F11, {{601, "duree maximale atteinte, duree = 601\n"}}},
        {"F11 à 547 : 601 tout juste, sans coupure", 547, SDLK_F11, {{601, "duree = 601\n"}}},
        {"F9 depuis 100", 100, SDLK_F9, {{31, "duree = 31\n"}}},
        {"F11 depuis 100", 100, SDLK_F11, {{110, "duree = 110\n"}}},
        {"pavé + depuis 100", 100, SDLK_KP_PLUS, {{110, "duree = 110\n"}}},
        {"pavé - depuis 100", 100, SDLK_KP_MINUS, {{91, "duree = 91\n"}}},
        {"F12 à 5 : un pas", 5, SDLK_F12, {{6, "duree = 6\n"}}},
        {"F9 à 5 : un pas", 5, SDLK_F9, {{4, "duree = 4\n"}}},
    };
    for (const auto &k : cas) {
        SCOPED_TRACE(k.nom);
        controleurEssai c = nouveauControleur();
        c->options.duree = k.depart;
        // The controller is kept along a sequence, so each press starts from the steps left by the
        // previous one: 12, then 10, 9 and 8.
        for (const auto &[duree, texte] : k.suite) {
            const console obtenue = consoleDe([&] { appuie(c.get(), k.touche); });
            EXPECT_EQ(texte, obtenue.erreur);
            EXPECT_EQ("", obtenue.sortie);
            EXPECT_EQ(duree, c->options.duree);
        }
    }
}

// The function is called directly because no key of the table above passes a negative factor. The
// starting points include both limits, 1 and 601, where no limit message may appear.
TEST(Clavier, DureeRevientACentAvecUnFacteurNegatif)
{
    controleurEssai c = nouveauControleur();
    for (int depart : {1, 11, 309, 601}) {
        c->options.duree = depart;
        EXPECT_EQ("duree = 100\n", erreurDe([&] { controleurChangePasParTic(c.get(), -1); }));
        EXPECT_EQ(100, c->options.duree);
    }
}

TEST(Clavier, AfficheLaFenetreEtLaSourisDuDernierTic)
{
    controleurEssai c = nouveauControleur();
    // Chosen against the 868 by 626 window: 217 is a quarter of the width and 313 half of the
    // height, so the expected ratios are exact at six decimals.
    place(c.get(), 217, 313);
    const char *attendu = "(*controleur).graphique.fenetreY = 626\n"
                          "(*controleur).commandes.sourisY = 313\n"
                          "(*controleur).graphique.fenetreX = 868\n"
                          "(*controleur).commandes.sourisX = 217\n"
                          "\nfenetreY / sourisY = 0.500000\n\n"
                          "fenetreX / sourisX = 0.250000\n";
    // Escape and F4 must write the very same text, on the error channel only.
    for (SDL_Keycode touche : {SDLK_ESCAPE, SDLK_F4}) {
        const console obtenue = consoleDe([&] { appuie(c.get(), touche); });
        EXPECT_EQ(attendu, obtenue.erreur);
        EXPECT_EQ("", obtenue.sortie);
    }
}

// Counts a last line even without a line end; a file that cannot be opened gives 0, so a missing
// recording fails the comparison with the expected count.
int lignesDe(const std::string &fichier)
{
    std::ifstream flux(fichier);
    int n = 0;
    for (std::string ligne; std::getline(flux, ligne);)
        ++n;
    return n;
}

// A full round trip: evolve, save under "a", move away, reload, then compare. The file checks in
// the middle separate a bad save from a bad load.
TEST(Clavier, SauvegardeEtRechargeUnEmplacement)
{
    repertoireTemporaire ici;
    ASSERT_TRUE(ici.pret());
    controleurEssai c = nouveauControleur();
    consoleDe([&] { evolue(c.get()); });
    // Copies taken before the save, since the key presses that follow change both values in the
    // controller.
    const float couplage = c->systeme.couplage;
    const double angle = c->systeme.chaine.actuel[1];

    const console sauvegarde =
        consoleDe([&] { appuie(c.get(), SDLK_a, KMOD_LSHIFT | KMOD_LCTRL); });
    // Searching backwards from position 0 can only match at the start, so a result of 0 means that
    // the text begins with this message.
    EXPECT_EQ(0u, sauvegarde.erreur.rfind("Sauvegarde du système\n", 0)) << sauvegarde;
    EXPECT_EQ(22, lignesDe(ici.enregistrement("parametre_a.vorn")));
    // One line per element of the chain, unlike the parameters file, whose length is fixed.
    EXPECT_EQ(c->systeme.nombre, lignesDe(ici.enregistrement("position_a.vorn")));

    // On s'éloigne de l'état enregistré et on remplit les historiques.
    consoleDe([&] {
        appuie(c.get(), SDLK_a);
        appuie(c.get(), SDLK_RETURN);
        appuie(c.get(), SDLK_RETURN);
    });
    // Without a real departure from the saved state, the comparisons after the reload would pass
    // even if nothing had been loaded.
    ASSERT_NE(couplage, c->systeme.couplage);
    ASSERT_FALSE(historiquesVides(c.get()));
    // Fills the projected points, so that the 0 checked after the load proves that they were
    // removed and not that they had never existed.
    projectionCalcule(&c->systeme, &c->projection, &c->graphe);
    ASSERT_EQ(c->systeme.chaine.nombre, c->graphe.nombre);

    const console chargement = consoleDe([&] { appuie(c.get(), SDLK_a, KMOD_LSHIFT); });
    // La chaîne refaite, ses points projetés retirés puis remis entre les
    // étapes du chargement.
    EXPECT_EQ("Réinitialisation du système\n"
              "Initialisation des paramètres a\n"
              "Suppression du système\n"
              "Suppression du graphe\n"
              " Création du système\n"
              " Création du graphe\n"
              "Graphe créé\n"
              "Initialisation des positions a\n",
              chargement.erreur);
    EXPECT_NE(std::string::npos, chargement.sortie.find("Système supprimé\nGraphe supprimé\n"))
        << chargement;
    EXPECT_EQ(0, c->graphe.nombre) << "des points projetés d'avant le chargement";
    // Compared within a tolerance and not for equality, because the values have been written to a
    // file and read back.
    EXPECT_TRUE(procheDe(couplage, c->systeme.couplage, 1e-4));
    EXPECT_TRUE(procheDe(angle, c->systeme.chaine.actuel[1], 1e-5));
    EXPECT_TRUE(historiquesVides(c.get()));

    // Ctrl double la lettre : "aa", absent ici, et les historiques sont vidés quand même.
    consoleDe([&] { appuie(c.get(), SDLK_RETURN); });
    // The histories must be filled again first: the load just before had emptied them, and the
    // last check would otherwise prove nothing.
    ASSERT_FALSE(historiquesVides(c.get()));
    const console prepare = consoleDe([&] { appuie(c.get(), SDLK_a, KMOD_LCTRL); });
    EXPECT_NE(std::string::npos, prepare.erreur.find("Initialisation des paramètres aa\n"))
        << prepare;
    EXPECT_NE(std::string::npos, prepare.erreur.find("Initialisation des positions aa\n"))
        << prepare;
    EXPECT_TRUE(historiquesVides(c.get()));
}

// Calls the three branches directly, without setting modifiers: the function chosen already stands
// for the combination held down. The temporary directory is needed because the m case really
// saves.
TEST(Clavier, BranchesDesEmplacementsRendentUnQuandUneLettreAgit)
{
    repertoireTemporaire ici;
    ASSERT_TRUE(ici.pret());
    controleurEssai c = nouveauControleur();
    // The non-letters include close neighbours of the range: the backquote is code 96, just before
    // a at 97, and so catches a lower bound that is off by one.
    const struct {
        int (*branche)(controleur *);
        SDL_Keycode touche;
        int attendu;
    } cas[] = {
        {controleurClavierMaj, SDLK_a, 1},     {controleurClavierMaj, SDLK_z, 1},
        {controleurClavierMaj, SDLK_1, 0},     {controleurClavierMaj, SDLK_LEFTBRACKET, 0},
        {controleurClavierCtrl, SDLK_q, 1},    {controleurClavierCtrl, SDLK_BACKQUOTE, 0},
        {controleurClavierCtrlMaj, SDLK_m, 1}, {controleurClavierCtrlMaj, SDLK_F5, 0},
    };
    for (const auto &k : cas) {
        c->interface.evenement.key.keysym.sym = k.touche;
        // Neither 0 nor 1, so a value left unassigned cannot pass for a result.
        int obtenu = -1;
        const console texte = consoleDe([&] { obtenu = k.branche(c.get()); });
        EXPECT_EQ(k.attendu, obtenu) << k.touche;
        // Text and result must agree: a branch that returns 0 has written nothing, one that
        // returns 1 has written something.
        EXPECT_EQ(k.attendu == 0, texte.vide()) << k.touche << " " << texte;
    }
}

} // namespace
