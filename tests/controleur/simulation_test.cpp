// tests/controleur/simulation_test.cpp — distribution des événements, cycle
// d'un tic (vue, évolution, dessin), nouvelle disposition après un
// redimensionnement, minuteur et boucle d'attente.
#include "montage.h"

#include <algorithm> // std::all_of()
#include <cmath>     // NAN, INFINITY
#include <cstdlib>   // setenv()
#include <cstring>   // memcmp()
#include <functional>
#include <memory> // make_unique()
#include <string>
#include <vector>

#include "controleur/horloge.h"
#include "dessin/dessinCapteurs.h"
#include "dessin/dessinChaine.h"
#include "dessin/dessinCommandes.h"
#include "dessin/graphique.h"
#include "modele/chaine.h"

namespace
{

// Toute la chaîne en mouvement, pour qu'un tic d'évolution se voie à l'écran.
void metEnMouvement(controleur *c)
{
    // Fixed values, identical for each pendulum, let controllers built separately start from the
    // same state and be compared exactly.
    for (int i = 0; i < c->systeme.chaine.nombre; i++)
        chainePose(&c->systeme.chaine, i, 0.3f, 0.31f);
}

// Un rendu logiciel sur une surface de la taille de la fenêtre de départ :
// le cycle dessine pour de vrai, sans fenêtre.
class CycleDessine : public ::testing::Test
{
  protected:
    controleurEssai c = nouveauControleur();
    SDL_Surface *surface = nullptr;

    // The order matters: the surface must exist before the renderer that draws into it, and the
    // renderer before the colours are set up. A failed ASSERT here prevents the test body from
    // running.
    void SetUp() override
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, FENETRE_LARGEUR, FENETRE_HAUTEUR, 32,
                                                 SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(nullptr, surface) << SDL_GetError();
        c->graphique.rendu = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(nullptr, c->graphique.rendu) << SDL_GetError();
        graphiqueInitialisationCouleurs(&c->graphique, c->options.fond);
        metEnMouvement(c.get());
    }
    void TearDown() override
    {
        // The renderer goes before the surface it draws into, and SDL frees its textures with it,
        // the plain background included. The test on the pointer covers a SetUp that stopped
        // early; SDL_FreeSurface accepts null.
        if (c->graphique.rendu)
            SDL_DestroyRenderer(c->graphique.rendu);
        SDL_FreeSurface(surface);
    }

    std::vector<Uint32> pixels() const
    {
        const Uint32 *debut = static_cast<const Uint32 *>(surface->pixels);
        // Reading the surface as one block assumes rows without padding, which holds when the
        // pitch is four bytes times the width, as with this 32-bit format.
        return std::vector<Uint32>(debut, debut + surface->w * surface->h);
    }
    void efface()
    {
        // A null rectangle means the whole surface, although SDL still limits the fill to the
        // surface's clip rectangle.
        SDL_FillRect(surface, nullptr, 0);
    }
    // Un fond uni à la place de l'image : tout ce qu'il recouvre disparaît.
    void poseFondUni()
    {
        // Eight pixels by eight are enough: a single colour stays uniform however far it is
        // stretched.
        SDL_Surface *uni = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(nullptr, uni) << SDL_GetError();
        SDL_FillRect(uni, nullptr, SDL_MapRGB(uni->format, 40, 90, 160));
        c->graphique.imageFond = SDL_CreateTextureFromSurface(c->graphique.rendu, uni);
        // The texture holds its own copy of the pixels, so the surface can be released at once,
        // before the check that may leave the function.
        SDL_FreeSurface(uni);
        ASSERT_NE(nullptr, c->graphique.imageFond) << SDL_GetError();
    }
};

// Les positions à l'écran de chaque pendule.
std::vector<int> pointsEcran(const graphe &g)
{
    // Four integers per pendulum go into one flat list, so a single vector comparison covers both
    // the number of pendulums and their screen positions.
    std::vector<int> points;
    for (int i = 0; i < g.nombre; i++) {
        const pointGraphe &p = g.points[i];
        points.insert(points.end(), {p.masseX, p.masseY, p.axeX, p.axeY});
    }
    return points;
}

// Two references frame the tick: one is projected without evolving, the other evolved and then
// projected. The controller must end with the state of the second while its graph still shows the
// positions of the first.
TEST_F(CycleDessine, UnTicEvolueDeDureePasEtMontreLEtatDAvant)
{
    controleurEssai avant = nouveauControleur();
    // Le même état de départ, projeté sans évolution…
    metEnMouvement(avant.get());
    controleurEssai apres = nouveauControleur();
    metEnMouvement(apres.get());
    consoleDe([&] {
        projectionCalcule(&avant->systeme, &avant->projection, &avant->graphe);
        // … puis évolué de duree pas avec un échantillon des énergies.
        systemeEvolution(&apres->systeme, apres->options.duree);
        observablesEvolution(&apres->observables, &apres->systeme);
        projectionCalcule(&apres->systeme, &apres->projection, &apres->graphe);
    });
    // Without this check, empty graphs would make the comparisons of points below meaningless.
    ASSERT_EQ(apres->systeme.chaine.nombre, apres->graphe.nombre);

    efface();
    const console obtenue = consoleDe([&] { EXPECT_EQ(0, controleurCycle(c.get())); });
    EXPECT_TRUE(obtenue.vide()) << obtenue;
    EXPECT_EQ(empreinte(apres.get()), empreinte(c.get()));
    EXPECT_EQ(pointsEcran(avant->graphe), pointsEcran(c->graphe));
    // Guards the previous check: if the evolution moved nothing by a whole pixel, projecting
    // before or after it would look the same.
    EXPECT_NE(pointsEcran(apres->graphe), pointsEcran(c->graphe)) << "tic sans mouvement visible";
    // La trame a été dessinée.
    EXPECT_NE(std::vector<Uint32>(pixels().size(), 0), pixels());
}

// Au tic, la vue tourne d'abord, puis la chaîne est projetée et les courbes
// remplies, tout cela avant l'évolution.
TEST_F(CycleDessine, LaVueTourneAvantLaProjectionEtLesCourbesPrecedentLEvolution)
{
    // The controller under test and two references get the same start and the same two evolutions.
    // One reference turns the view by hand before projecting, the other leaves it alone to prove
    // that the turn shows.
    controleurEssai attendu = nouveauControleur(), sansRotation = nouveauControleur();
    consoleDe([&] {
        for (controleur *k : {c.get(), attendu.get(), sansRotation.get()}) {
            metEnMouvement(k);
            controleurEvolution(k); // des historiques déjà remplis
            controleurEvolution(k);
        }
        c->projection.rotation = 3;
        // One tick turns psi by rotation × 0.00733, so a rotation of 3 gives 0.02199.
        projectionChangePsi(&attendu->projection, static_cast<float>(3 * 0.00733));
        projectionCalcule(&attendu->systeme, &attendu->projection, &attendu->graphe);
        capteursActualise(&attendu->observables, &attendu->capteurs);
        projectionCalcule(&sansRotation->systeme, &sansRotation->projection, &sansRotation->graphe);
    });
    // If both projections fell on the same pixels, the test could not tell whether the view turns
    // before or after the projection.
    ASSERT_NE(pointsEcran(sansRotation->graphe), pointsEcran(attendu->graphe))
        << "rotation invisible à l'écran";

    consoleDe([&] { controleurCycle(c.get()); });
    EXPECT_EQ(pointsEcran(attendu->graphe), pointsEcran(c->graphe));
    // The reference curves were filled before any further evolution, so identical bytes mean that
    // the tick filled its own at the same moment.
    EXPECT_EQ(0, std::memcmp(&attendu->capteurs, &c->capteurs, sizeof c->capteurs))
        << "courbes remplies après l'évolution";

    // Puis l'évolution du tic, que les courbes ne montrent pas encore.
    auto apres = std::make_unique<capteurs>(attendu->capteurs);
    // The reference now catches up with the tick. Its newer curves go into a copy, which will
    // differ from those of the controller if the extra sample is visible.
    consoleDe([&] {
        controleurEvolution(attendu.get());
        capteursActualise(&attendu->observables, apres.get());
    });
    // The tested controller still carries its rotation setting, so the reference takes the same
    // one before the fingerprints are compared.
    attendu->projection.rotation = 3;
    EXPECT_EQ(empreinte(attendu.get()), empreinte(c.get()));
    // Without a visible difference here, the earlier equality would not prove that the curves
    // precede the evolution.
    EXPECT_NE(0, std::memcmp(apres.get(), &c->capteurs, sizeof c->capteurs))
        << "un échantillon de plus ne change pas les courbes";
}

TEST_F(CycleDessine, EnPauseLaVueTourneEtLaChaineReste)
{
    c->options.modePause = -1;
    c->projection.rotation = -3;
    // Widening a float to double is exact, so casting this value back later restores the same psi
    // and leaves the fingerprint comparable.
    const double psi = c->projection.pointDeVue.psi;
    const std::string chaine = empreinte(c.get());
    consoleDe([&] { controleurCycle(c.get()); });
    EXPECT_TRUE(procheDe(psi - 3 * 0.00733, c->projection.pointDeVue.psi, TOL_FLOAT));
    // Seul psi a bougé.
    c->projection.pointDeVue.psi = static_cast<float>(psi);
    EXPECT_EQ(chaine, empreinte(c.get()));
    // Le panneau montre la pause.
    EXPECT_EQ(LUMIERE_ROUGE, c->commandes.lumiereBas[BOUTON_BAS_PAUSE]);
}

TEST_F(CycleDessine, LaSourisEstRelueAChaqueTic)
{
    int x = -1, y = -1;
    SDL_GetMouseState(&x, &y);
    // The recorded position is moved 300 and 200 pixels away from the real one, so the checks pass
    // only if the update reads the mouse again.
    place(c.get(), x + 300, y + 200);
    consoleDe([&] { controleurMiseAJour(c.get()); });
    EXPECT_EQ(x, c->commandes.sourisX);
    EXPECT_EQ(y, c->commandes.sourisY);
}

TEST_F(CycleDessine, SansRotationLePointDeVueNeBougePas)
{
    c->options.modePause = -1;
    const vecteur vue = c->projection.pointDeVue;
    consoleDe([&] {
        controleurCycle(c.get());
        controleurCycle(c.get());
    });
    // A comparison byte for byte: with no rotation, not even a rounding error may creep into the
    // view over two ticks.
    EXPECT_EQ(0, std::memcmp(&vue, &c->projection.pointDeVue, sizeof vue));
}

TEST_F(CycleDessine, LeSupportSeDessineSelonSonMode)
{
    c->options.modePause = -1;
    // Only the drawing is repeated, after a single update, so any difference between the images
    // comes from the support mode alone.
    auto image = [&](int support) {
        c->graphe.support = support;
        efface();
        consoleDe([&] { controleurAffichage(c.get()); });
        return pixels();
    };
    consoleDe([&] { controleurMiseAJour(c.get()); });
    // Zero draws no support, 1 the wireframe, and other values the faces, as the last check shows
    // with 5.
    const std::vector<Uint32> sans = image(0), filaire = image(1), faces = image(-1);
    EXPECT_NE(sans, filaire);
    EXPECT_NE(sans, faces);
    EXPECT_NE(filaire, faces);
    EXPECT_EQ(faces, image(5)) << "toute autre valeur dessine les faces";
}

// Sur un fond uni : le panneau (qui pose le fond), puis les courbes, puis la
// chaîne ; rien de ce qui précède le fond ne resterait visible.
TEST_F(CycleDessine, LePanneauPuisLesCourbesPuisLaChaine)
{
    // An ASSERT inside a helper leaves only that helper; this wrapper makes its failure stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(poseFondUni());
    consoleDe([&] {
        controleurEvolution(c.get()); // des courbes à dessiner
        controleurEvolution(c.get());
        controleurMiseAJour(c.get());
    });
    graphique *g = &c->graphique;
    // Clears the surface, runs the steps in the given order and returns the pixels, so the same
    // layers can be compared in different orders.
    auto trame = [&](const std::vector<std::function<void()>> &etapes) {
        efface();
        consoleDe([&] {
            for (const auto &etape : etapes)
                etape();
        });
        return pixels();
    };
    const std::function<void()> panneau = [&] { graphiqueCommandes(g, &c->commandes); };
    const std::function<void()> courbes = [&] { graphiqueCapteurs(g, &c->capteurs); };
    const std::function<void()> chaine = [&] { graphiqueSupportFaces(g, &c->graphe); };
    const std::vector<Uint32> obtenue = trame({[&] { controleurAffichage(c.get()); }});
    // The three layers drawn by hand must match the controller's own frame pixel for pixel.
    EXPECT_EQ(trame({panneau, courbes, chaine}), obtenue);
    // The two wrong orders put the curves, then the chain, under the panel's background. Each must
    // change the image, otherwise that layer was not visible and the equality above would say
    // nothing about its place.
    EXPECT_NE(trame({courbes, panneau, chaine}), obtenue) << "courbes invisibles";
    EXPECT_NE(trame({chaine, panneau, courbes}), obtenue) << "chaîne invisible";
}

// La vue grossie au plus (la molette sur la chaîne, trente crans) : le
// support ne couvre plus le panneau de droite et son plancher ne traverse
// plus les courbes ; la trame n'y montre que le panneau et les courbes.
TEST_F(CycleDessine, VueGrossieLaSceneResteDansSaZone)
{
    ASSERT_NO_FATAL_FAILURE(poseFondUni());
    consoleDe([&] {
        place(c.get(), 300, 200);
        for (int cran = 0; cran < 30; cran++)
            tourneMolette(c.get(), 1);
        controleurEvolution(c.get()); // des courbes à dessiner
        controleurEvolution(c.get());
        controleurMiseAJour(c.get());
    });
    graphique *g = &c->graphique;
    // SDL may keep drawing commands in a queue; the flush makes sure they have reached the surface
    // before its pixels are read.
    auto trame = [&](const std::function<void()> &dessin) {
        efface();
        consoleDe(dessin);
        SDL_RenderFlush(g->rendu);
        return pixels();
    };
    const std::vector<Uint32> avecScene = trame([&] { controleurAffichage(c.get()); });
    const std::vector<Uint32> sansScene = trame([&] {
        graphiqueCommandes(g, &c->commandes);
        graphiqueCapteurs(g, &c->capteurs);
    });
    // Here the scene is drawn by a direct call, without the controller's limits, to show what
    // would spill over at this zoom.
    const std::vector<Uint32> debordante = trame([&] {
        graphiqueCommandes(g, &c->commandes);
        graphiqueCapteurs(g, &c->capteurs);
        graphiqueSupportFaces(g, &c->graphe);
    });
    const int droite = c->commandes.limiteDroite;
    // The top edge of the first curve is its origin minus its height, as y grows downwards: an
    // origin at 500 with a height of 100 would give 400.
    const int haut = c->capteurs.capteur[0].origineY - c->capteurs.capteur[0].hauteur;
    int dedans = 0, dehors = 0, debordements = 0;
    for (int y = 0; y < 626; y++)
        for (int x = 0; x < 868; x++) {
            // Pixels are stored row by row, so x = 10 on row 2 is element 2 × 868 + 10 = 1746.
            // These literals must match the size of the surface, or the index would point at other
            // pixels.
            const size_t i = static_cast<size_t>(y) * 868 + x;
            const bool zone = x <= droite && y < haut;
            if (zone)
                dedans += avecScene[i] != sansScene[i];
            else {
                // Outside the zone, the full frame must equal the frame without the scene, so each
                // differing pixel counts as a spill.
                dehors += avecScene[i] != sansScene[i];
                debordements += debordante[i] != sansScene[i];
            }
        }
    EXPECT_EQ(0, dehors) << "la scène déborde de sa zone";
    // These two minimums keep the zero above from passing for nothing: the scene must cover much
    // of its zone, and it must really spill over when nothing holds it back.
    EXPECT_GT(dedans, 10000) << "la scène n'est pas dessinée";
    EXPECT_GT(debordements, 1000) << "vue pas assez grossie pour déborder";
}

// Les vraies images, pour que chaque trame efface la précédente : une trame
// dessinée de nouveau par-dessus la même donne alors les mêmes pixels.
class TramesSautees : public CycleDessine
{
  protected:
    std::string ancien;
    // A marker colour: a surface still filled with it after a tick means that the tick drew
    // nothing.
    static constexpr Uint32 TEMOIN = 0x12345678;
    std::vector<Uint32> derniere; // la dernière trame dessinée par un tic
    // The counters let a test check that both outcomes occurred.
    int dessinees = 0, sautees = 0;

    void SetUp() override
    {
        // The base setup comes first because loading the images needs its renderer.
        CycleDessine::SetUp();
        char ici[4096];
        ancien = getcwd(ici, sizeof ici) ? ici : ".";
        // Les images et les états préparés sont lus dans le répertoire de travail.
        ASSERT_EQ(0, chdir(VORN2_TRAVAIL));
        ASSERT_EQ(0, graphiqueInitialisationImages(&c->graphique)) << "images de " << VORN2_TRAVAIL;
        // In pause the chain stays still, so a redraw comes from what the test does and not from
        // the evolution.
        c->options.modePause = -1;
    }
    void TearDown() override
    {
        // The working directory belongs to the whole process, so a failed return is reported: the
        // following tests would run from the wrong place.
        if (chdir(ancien.c_str()) != 0)
            ADD_FAILURE() << "retour impossible dans " << ancien;
        CycleDessine::TearDown();
    }
    // Un tic sur une surface remplie d'un témoin ; vrai s'il a dessiné. Sauté,
    // la trame qu'il aurait dessinée est faite quand même : elle doit égaler
    // la dernière, pixel pour pixel.
    bool tic()
    {
        // Le rendu laisse à la surface le découpage de la scène : tout le témoin.
        SDL_SetClipRect(surface, nullptr);
        SDL_FillRect(surface, nullptr, TEMOIN);
        consoleDe([&] { controleurCycle(c.get()); });
        SDL_RenderFlush(c->graphique.rendu);
        std::vector<Uint32> vu = pixels();
        // A single pixel that differs from the marker is enough to count the tick as drawn, and
        // its image becomes the reference for later skipped ticks.
        if (!std::all_of(vu.begin(), vu.end(), [](Uint32 p) { return p == TEMOIN; })) {
            dessinees++;
            derniere = vu;
            return true;
        }
        sautees++;
        // For a skipped tick, the frame is drawn directly and compared with the last one. A
        // difference means that a visible change was missed.
        consoleDe([&] { controleurAffichage(c.get()); });
        SDL_RenderFlush(c->graphique.rendu);
        EXPECT_TRUE(pixels() == derniere) << "une trame sautée aurait changé l'écran";
        return false;
    }
    // The filler is a plain function pointer, so the lambdas passed here cannot capture anything.
    // The event is zeroed first, then typed, so fields left unset are zero.
    void evenement(Uint32 type, void (*remplit)(SDL_Event &))
    {
        c->interface.evenement = SDL_Event{};
        c->interface.evenement.type = type;
        remplit(c->interface.evenement);
        consoleDe([&] { controleurEvenement(c.get()); });
    }
};

TEST_F(TramesSautees, RienDeChangeRienDeDessineLePremierChangementRedessine)
{
    struct etape {
        const char *nom;
        std::function<void()> action;
        bool dessine;
    };
    // The steps build on one another on the same controller, so their order matters. A quiet row
    // after a drawn one checks that a change is redrawn once and then considered shown.
    const std::vector<etape> ETAPES = {
        {"premier tic", [] {}, true},
        {"en pause, rien", [] {}, false},
        {"encore rien", [] {}, false},
        {"souris qui bouge, sans bouton",
         [this] { evenement(SDL_MOUSEMOTION, [](SDL_Event &e) { e.motion.xrel = 40; }); }, false},
        {"touche relâchée",
         [this] { evenement(SDL_KEYUP, [](SDL_Event &e) { e.key.keysym.sym = SDLK_a; }); }, false},
        {"Échap, un rapport seulement", [this] { appuie(c.get(), SDLK_ESCAPE); }, false},
        {"couplage × 1,1 : l'aiguille tourne", [this] { appuie(c.get(), SDLK_a); }, true},
        {"rien", [] {}, false},
        {"fenêtre exposée",
         [this] {
             // Nothing in the state has changed, but the window may have lost its content, so the
             // frame must be drawn again.
             evenement(SDL_WINDOWEVENT,
                       [](SDL_Event &e) { e.window.event = SDL_WINDOWEVENT_EXPOSED; });
         },
         true},
        {"rien", [] {}, false},
        {"rendu remis à zéro", [this] { evenement(SDL_RENDER_TARGETS_RESET, [](SDL_Event &) {}); },
         true},
        {"molette sur la chaîne",
         [this] {
             place(c.get(), 300, 200);
             tourneMolette(c.get(), 1);
         },
         true},
        {"glissé sur la chaîne",
         [this] {
             place(c.get(), 300, 200);
             // The button is marked as held just for the drag, because a movement without it turns
             // nothing and would not redraw.
             c->appui = 1;
             glisse(c.get(), 25, -10);
             c->appui = 0;
         },
         true},
        {"F8 : support filaire", [this] { appuie(c.get(), SDLK_F8); }, true},
        {"rien", [] {}, false},
        {"Entrée : un cycle en pause", [this] { appuie(c.get(), SDLK_RETURN); }, true},
        {"rotation automatique", [this] { c->projection.rotation = 1; }, true},
        {"elle tourne encore", [] {}, true},
        {"arrêtée : sa lumière s'éteint", [this] { c->projection.rotation = 0; }, true},
        {"rien", [] {}, false},
        {"chargement de aa", [this] { appuie(c.get(), SDLK_a, KMOD_LCTRL); }, true},
        {"rien", [] {}, false},
        {"Espace : la chaîne repart", [this] { appuie(c.get(), SDLK_SPACE); }, true},
        {"elle bouge", [] {}, true},
        {"elle bouge encore", [] {}, true},
    };
    for (const etape &e : ETAPES) {
        SCOPED_TRACE(e.nom);
        // Each action is followed by exactly one tick, whose drawn or skipped result is compared
        // with the row.
        e.action();
        EXPECT_EQ(e.dessine, tic());
    }
}

// Au hasard parmi les commandes, en pause : chaque trame sautée aurait
// montré exactement la dernière trame dessinée.
TEST_F(TramesSautees, AuHasardToujoursLesPixelsDeLaDerniereTrame)
{
    // Two of the thirteen entries do nothing, which makes ticks without any change more frequent.
    const std::vector<std::function<void(controleur *)>> commandes = {
        [](controleur *) {},
        [](controleur *) {},
        [](controleur *k) { appuie(k, SDLK_ESCAPE); },
        [](controleur *k) { appuie(k, SDLK_b); },
        [](controleur *k) { appuie(k, SDLK_q); },
        [](controleur *k) { appuie(k, SDLK_RIGHT); },
        [](controleur *k) { appuie(k, SDLK_F8); },
        [](controleur *k) { appuie(k, SDLK_F2); },
        [](controleur *k) { appuie(k, SDLK_RETURN); },
        [](controleur *k) { appuie(k, SDLK_F11); },
        [](controleur *k) {
            place(k, k->commandes.boutonX, k->commandes.boutonY[BOUTON_GENERATEUR_SINUS]);
            clique(k);
        },
        [](controleur *k) {
            place(k, k->commandes.rotatifX, k->commandes.rotatifY[1]);
            tourneMolette(k, -1);
        },
        [](controleur *k) {
            place(k, 200, 100);
            glisse(k, 3, 2); // sans bouton : rien
        },
    };
    // The seed is fixed, so each run plays the same sequence and a failure at step i can be
    // reproduced.
    unsigned graine = 12345;
    for (int i = 0; i < 150; i++) {
        // The unsigned product wraps around without undefined behaviour. From 12345 the first
        // value is 3554416254; shifted by 16 bits it gives 54236, a multiple of 13, so the first
        // step picks entry 0, which does nothing.
        graine = graine * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat after short
        // cycles.
        const size_t choix = (graine >> 16) % commandes.size();
        SCOPED_TRACE(i);
        consoleDe([&] { commandes[choix](c.get()); });
        tic();
    }
    // Both minimums make sure that the sequence really exercised drawing and skipping.
    EXPECT_GT(dessinees, 10);
    EXPECT_GT(sautees, 10);
}

TEST(Simulation, EvolutionAvanceDeDureePasMemeEnPause)
{
    controleurEssai c = nouveauControleur(), reference = nouveauControleur();
    // Pausing is decided outside controleurEvolution: called directly, it must still advance by
    // seven steps and take one energy sample, exactly as the reference does.
    c->options.modePause = -1;
    c->options.duree = 7;
    reference->options.modePause = -1;
    reference->options.duree = 7;
    consoleDe([&] {
        controleurEvolution(c.get());
        systemeEvolution(&reference->systeme, 7);
        observablesEvolution(&reference->observables, &reference->systeme);
    });
    EXPECT_EQ(empreinte(reference.get()), empreinte(c.get()));
}

// Une chaîne divergée est annoncée une fois, sur la sortie d'erreur ; elle ne
// l'est de nouveau qu'après avoir été ramenée (positions initiales du
// panneau, ou chargement) puis avoir divergé encore.
TEST(Simulation, UneChaineDivergeeEstAnnonceeUneFoisJusquASonRetour)
{
    repertoireTemporaire ici;
    ASSERT_TRUE(ici.pret());
    controleurEssai c = nouveauControleur();
    c->options.duree = 3;
    // The first string is the standard output, which must stay empty; the announcement goes to the
    // error output.
    const console annonce{"", "La chaîne a divergé : ses angles ne sont plus des nombres finis. "
                              "Les positions initiales du panneau (ou un chargement) la "
                              "ramènent.\n"};
    auto evolue = [&] { return consoleDe([&] { controleurEvolution(c.get()); }); };
    // One non-finite angle is enough for the chain to count as diverged.
    auto diverge = [&](double valeur) { c->systeme.chaine.actuel[2] = valeur; };
    // The slot is saved while the chain is still finite, so that loading it later can bring the
    // chain back.
    consoleDe([&] { enregistrementSauvegarde(&c->systeme, "calme"); });

    EXPECT_EQ(console{}, evolue()) << "chaîne calme";
    diverge(NAN);
    EXPECT_EQ(annonce, evolue());
    EXPECT_EQ(1, systemeDiverge(&c->systeme));
    // The chain is still diverged here, so the silence comes from remembering the announcement,
    // not from a recovery.
    EXPECT_EQ(console{}, evolue()) << "annoncée deux fois";

    const struct {
        const char *nom;
        action ramene;
    } retours[] = {
        {"positions initiales", [](controleur *k) { controleurInitialisePosition(k, 1); }},
        {"chargement", [](controleur *k) { controleurChargement(k, "calme"); }},
    };
    // Each way back must re-arm the announcement: silence while the chain is calm, one message on
    // the next divergence, then silence again. An infinity is used this time, so both kinds of
    // non-finite value are covered.
    for (const auto &r : retours) {
        SCOPED_TRACE(r.nom);
        consoleDe([&] { r.ramene(c.get()); });
        EXPECT_EQ(console{}, evolue()) << "chaîne ramenée";
        EXPECT_EQ(console{}, evolue());
        diverge(-INFINITY);
        EXPECT_EQ(annonce, evolue()) << "nouvelle divergence tue";
        EXPECT_EQ(console{}, evolue());
    }
}

// Chaque type d'événement et ce qu'il doit déclencher. Souris sur le bouton
// du retour à 100 ou, pour la molette, sur le repère de vitesse lente.
TEST(Simulation, DistributionDesEvenements)
{
    // A row pairs a raw SDL event with the direct calls that should have the same effect.
    struct cas {
        const char *nom;
        Uint32 type;
        void (*remplit)(SDL_Event &);
        action reference; // vide : ignoré
    };
    // The right and middle buttons expect the same result on purpose: the distribution does not
    // depend on which button is pressed.
    const std::vector<cas> table = {
        {"fermeture", SDL_QUIT, [](SDL_Event &) {}, [](controleur *c) { c->sortie = 1; }},
        {"touche enfoncée", SDL_KEYDOWN, [](SDL_Event &e) { e.key.keysym.sym = SDLK_F11; },
         [](controleur *c) { controleurChangePasParTic(c, 1.1f); }},
        {"touche relâchée", SDL_KEYUP, [](SDL_Event &e) { e.key.keysym.sym = SDLK_F11; }, {}},
        {"bouton droit enfoncé", SDL_MOUSEBUTTONDOWN,
         [](SDL_Event &e) { e.button.button = SDL_BUTTON_RIGHT; },
         [](controleur *c) {
             c->appui = 1;
             controleurChangePasParTic(c, -1);
             observablesInitialise(&c->observables);
         }},
        {"bouton du milieu enfoncé", SDL_MOUSEBUTTONDOWN,
         [](SDL_Event &e) { e.button.button = SDL_BUTTON_MIDDLE; },
         [](controleur *c) {
             c->appui = 1;
             controleurChangePasParTic(c, -1);
             observablesInitialise(&c->observables);
         }},
        {"bouton relâché", SDL_MOUSEBUTTONUP,
         [](SDL_Event &e) { e.button.button = SDL_BUTTON_LEFT; },
         [](controleur *c) { c->appui = 0; }},
        {"molette", SDL_MOUSEWHEEL, [](SDL_Event &e) { e.wheel.y = 1; },
         [](controleur *c) { controleurChangePasParTic(c, 1.1f); }},
        {"tic de l'horloge", SDL_USEREVENT, [](SDL_Event &) {},
         [](controleur *c) {
             systemeEvolution(&c->systeme, c->options.duree);
             observablesEvolution(&c->observables, &c->systeme);
         }},
        {"fenêtre",
         SDL_WINDOWEVENT,
         [](SDL_Event &e) { e.window.event = SDL_WINDOWEVENT_RESIZED; },
         {}},
        {"texte", SDL_TEXTINPUT, [](SDL_Event &e) { e.text.text[0] = 'a'; }, {}},
        {"autre événement utilisateur", SDL_USEREVENT + 1, [](SDL_Event &) {}, {}},
    };
    for (const cas &k : table) {
        SCOPED_TRACE(k.nom);
        const action preparation = [&k](controleur *c) {
            // A duration away from 100 makes both the return to 100 and the multiplication by 1.1
            // visible.
            c->options.duree = 309;
            // The button counts as held beforehand only in the release case, so that there is
            // something for the release to clear.
            c->appui = k.type == SDL_MOUSEBUTTONUP;
            // One step and one sample put something in the histories, which makes their reset by
            // the button click detectable.
            systemeEvolution(&c->systeme, 1);
            observablesEvolution(&c->observables, &c->systeme);
            if (k.type == SDL_MOUSEWHEEL)
                place(c, c->commandes.rotatifBasX[2], c->commandes.rotatifBasY);
            else
                place(c, c->commandes.boutonBasX[BOUTON_BAS_CENT], c->commandes.boutonBasY);
        };
        const action commande = [&k](controleur *c) {
            c->interface.evenement = SDL_Event{};
            c->interface.evenement.type = k.type;
            k.remplit(c->interface.evenement);
            const int rendu = controleurEvenement(c);
            // The value returned must match the exit flag, whether the event asks to quit or not.
            EXPECT_EQ(c->sortie, rendu);
        };
        if (k.reference) {
            verifieCommeReference(preparation, commande, k.reference);
        } else {
            // An ignored event has no reference to follow, so it must print nothing and leave the
            // fingerprint as it was after the preparation.
            controleurEssai c = nouveauControleur();
            consoleDe([&] { preparation(c.get()); });
            const std::string avant = empreinte(c.get());
            EXPECT_EQ(console{}, consoleDe([&] { commande(c.get()); }));
            EXPECT_EQ(avant, empreinte(c.get()));
        }
    }
}

TEST(Simulation, MouvementDistribueVersLeGlisse)
{
    controleurEssai c = nouveauControleur();
    place(c.get(), 300, 200);
    c->appui = 1;
    const double psi = c->projection.pointDeVue.psi;
    c->interface.evenement = SDL_Event{};
    c->interface.evenement.type = SDL_MOUSEMOTION;
    // A movement of 100 pixels to the left must raise psi by 0.31, that is 0.0031 per pixel with
    // the sign reversed. The button has to be held, or the movement would be ignored.
    c->interface.evenement.motion.xrel = -100;
    EXPECT_EQ(0, controleurEvenement(c.get()));
    EXPECT_TRUE(procheDe(psi + 0.31, c->projection.pointDeVue.psi, TOL_FLOAT));
}

// La SDL sans écran, le temps d'un test.
class AvecSdl : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The last argument, 0, keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(0, SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO)) << SDL_GetError();
        // Starting SDL may leave events in the queue; removing them lets the tests count exactly
        // what they push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        SDL_Quit();
    }
    static int enFile(Uint32 type)
    {
        SDL_PumpEvents();
        // With no destination array, this returns the number of queued events of that type and
        // removes none of them.
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type);
    }
};

TEST_F(AvecSdl, RedimensionnementReDisposeUneFoisAuTicSuivant)
{
    controleurEssai c = nouveauControleur();
    ASSERT_EQ(0, interfaceInitialisation(&c->interface));
    SDL_SetWindowSize(c->interface.fenetre, 1000, 700);
    int l = 0, h = 0;
    SDL_GetWindowSize(c->interface.fenetre, &l, &h);
    // The resize is confirmed first; otherwise a failure below could come from the video driver
    // rather than from the layout.
    ASSERT_EQ(1000, l);
    ASSERT_EQ(700, h);

    consoleDe([&] { controleurMiseAJour(c.get()); });
    EXPECT_EQ(1000, c->graphique.fenetreX);
    EXPECT_EQ(700, c->graphique.fenetreY);
    EXPECT_EQ(1000, c->projection.fenetreX);
    EXPECT_EQ(700, c->projection.fenetreY);
    EXPECT_EQ(833, c->commandes.limiteDroite);
    EXPECT_EQ(599, c->commandes.limiteBas);
    // The expected curves are built through their own functions for the new size, then filled from
    // the same observables, so the whole structure can be compared.
    capteurs attendus{};
    capteursInitialise(&attendus);
    capteursChangeFenetre(&attendus, 1000, 700);
    capteursActualise(&c->observables, &attendus);
    EXPECT_EQ(0, std::memcmp(&attendus, &c->capteurs, sizeof attendus));

    // Même taille au tic suivant : rien n'est redisposé.
    c->commandes.limiteDroite = -7;
    // A layout would not produce -7, so finding it again after the next tick proves that the size
    // was not processed twice.
    c->projection.fenetreX = -7;
    consoleDe([&] { controleurMiseAJour(c.get()); });
    EXPECT_EQ(-7, c->commandes.limiteDroite);
    EXPECT_EQ(-7, c->projection.fenetreX);
    // The window must go before TearDown shuts SDL down.
    interfaceSuppression(&c->interface);
}

TEST_F(AvecSdl, LeRappelPousseUneCopieDuModeleEtRedemandeLIntervalle)
{
    // The model event is a global shared with the timer callback, so the test sets it up itself
    // instead of relying on an earlier test.
    evenementHorloge = SDL_Event{};
    evenementHorloge.type = SDL_USEREVENT;
    const SDL_Event modele = evenementHorloge;
    // With the clock surely past zero, a timestamp written into the model would differ from the
    // zero it starts with.
    SDL_Delay(20); // la file date chaque événement poussé, en ms depuis le démarrage
    // SDL uses the returned value as the next delay, so returning the interval received keeps the
    // timer going; returning 0 would stop it.
    EXPECT_EQ(PERIODE_HORLOGE, horlogeRappel(PERIODE_HORLOGE, nullptr));
    EXPECT_EQ(37u, horlogeRappel(37, nullptr));
    EXPECT_EQ(2, enFile(SDL_USEREVENT));
    // Le modèle n'est pas daté par la file.
    EXPECT_EQ(0, std::memcmp(&modele, &evenementHorloge, sizeof modele));
}

TEST_F(AvecSdl, LeMinuteurTicJusquASaSuppression)
{
    horloge h{};
    horlogeCreation(&h);
    EXPECT_EQ(static_cast<Uint32>(SDL_USEREVENT), evenementHorloge.type);
    EXPECT_NE(0, h.minuteur);
    SDL_Event recu{};
    // The wait is bounded so that a timer that never fires fails the test instead of blocking it.
    ASSERT_EQ(1, SDL_WaitEventTimeout(&recu, 5000)) << "aucun tic en 5 s";
    EXPECT_EQ(static_cast<Uint32>(SDL_USEREVENT), recu.type);
    horlogeSuppression(&h);
    // SDL_RemoveTimer returns SDL_FALSE when it finds no such timer, so a second removal shows
    // that the first one worked.
    EXPECT_EQ(SDL_FALSE, SDL_RemoveTimer(h.minuteur)) << "minuteur encore actif";
}

TEST_F(AvecSdl, LaBoucleSArreteALaFermetureSansTraiterLaSuite)
{
    controleurEssai c = nouveauControleur();
    // The queue is first in, first out: the key is handled, then the closing event ends the loop,
    // and the tick behind it must stay queued.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_b;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    const std::string avant = empreinte(c.get());

    int statut = -1;
    const console obtenue = consoleDe([&] { statut = controleurSimulationGraphique(c.get()); });
    EXPECT_EQ(0, statut);
    EXPECT_EQ(1, c->sortie);
    // This message is the trace of the key press, and proves that the event queued before the
    // closing one was handled.
    EXPECT_EQ("Commande désactivée depuis Vorn 1.4.1", obtenue.erreur);
    EXPECT_EQ("", obtenue.sortie);
    // Le tic resté en file n'a pas été joué.
    EXPECT_EQ(1, enFile(SDL_USEREVENT));
    // The exit flag is put back because it is the one change expected; the rest of the state must
    // match the fingerprint taken before the loop.
    c->sortie = 0;
    EXPECT_EQ(avant, empreinte(c.get()));
}

} // namespace
