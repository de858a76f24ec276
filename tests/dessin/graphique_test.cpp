// tests/dessin/graphique_test.cpp — couleurs, chargement des six images et
// leurs messages, ouverture de la SDL, de la fenêtre et du rendu.
#include "dessin/graphique.h"
#include "surface.h"

#include <cstdio>  // snprintf()
#include <cstdlib> // setenv(), unsetenv()
#include <cstring> // memcmp()
#include <regex>
#include <string>
#include <vector>

#include <signal.h>   // kill()
#include <sys/stat.h> // mkfifo(), mkdir()
#include <unistd.h>   // chdir(), getcwd(), rmdir(), unlink(), symlink(), alarm()

namespace
{

// The names follow the order in which the loading messages are expected, vorn.bmp first and
// lumiereOrange.bmp last. ajouteTout walks this table, so a name added here is written by each
// test that fills a directory.
const char *const IMAGES[] = {"vorn.bmp",         "mobile.bmp",       "lumiereVerte.bmp",
                              "lumiereRouge.bmp", "lumiereJaune.bmp", "lumiereOrange.bmp"};

// Un répertoire de travail temporaire, vide ou garni d'images choisies ;
// on y entre à la construction et on en sort à la destruction.
class RepertoireImages
{
  public:
    // The working directory belongs to the whole process, so while this object lives, relative
    // names such as "vorn.bmp" resolve inside the temporary directory. mkdtemp rewrites the X
    // characters in place, which is why modele is a writable array and not a pointer to a literal.
    RepertoireImages()
    {
        char modele[] = "/tmp/vorn2_images_XXXXXX";
        const char *cree = mkdtemp(modele);
        if (cree == nullptr)
            ADD_FAILURE() << "mkdtemp";
        chemin = cree != nullptr ? cree : "/tmp";
        char ici[4096];
        ancien = getcwd(ici, sizeof ici) ? ici : ".";
        if (chdir(chemin.c_str()) != 0)
            ADD_FAILURE() << "chdir " << chemin;
    }
    // The order matters: the recorded names are relative, so they must be unlinked before chdir
    // goes back to the old directory. rmdir only removes an empty directory, so a test that
    // creates an entry without ajoute has to delete it itself.
    ~RepertoireImages()
    {
        for (const std::string &f : fichiers)
            unlink(f.c_str());
        if (chdir(ancien.c_str()) != 0)
            ADD_FAILURE() << "chdir " << ancien;
        rmdir(chemin.c_str());
    }
    // Une petite image unie de 4 × 4.
    void ajoute(const char *fichier)
    {
        SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 90, 120, 150));
        if (SDL_SaveBMP(s, fichier) != 0)
            ADD_FAILURE() << SDL_GetError();
        SDL_FreeSurface(s);
        // Recording the name is what lets the destructor delete the file and then the directory.
        fichiers.push_back(fichier);
    }
    // sauf names the one image to leave out. The default "" equals no entry of IMAGES, so all six
    // are written; "mobile.bmp" leaves the other five.
    void ajouteTout(const char *sauf = "")
    {
        for (const char *f : IMAGES)
            if (std::string(f) != sauf)
                ajoute(f);
    }

  private:
    std::string chemin;
    std::string ancien;
    std::vector<std::string> fichiers;
};

// Builds the regular expression for one image that cannot be loaded: a line for the loading, then
// a line for the texture that could not be made from it. The dot of the name is escaped,
// "vorn.bmp" becoming "vorn\.bmp", so that it matches only a dot. [^\n]* accepts whatever reason
// is given but cannot run over into the next line.
std::string messagesImage(const char *fichier)
{
    std::string nom = std::regex_replace(fichier, std::regex("\\."), "\\.");
    return "ERREUR chargement image, " + nom +
           " : [^\n]*\n"
           "ERREUR grapheInitialisation : Erreur creation texture : [^\n]*\n";
}

// This pattern ends on a literal full stop with no newline, so when another message follows, it
// starts on the same line. Adding a newline here would make the six-image test fail.
const std::string MESSAGE_MELANGE =
    "ERREUR grapheInitialisation : Erreur SDL_SetRenderDrawBlendMode : [^\n]*\\.";

using Images = SurfaceDessin;

TEST_F(Images, SansAucuneImageLesMessagesDesSixDansLOrdreEtLeStatut8)
{
    RepertoireImages repertoire;
    // -1 is not an expected status, so a value left untouched by the lambda cannot pass for a
    // result.
    int statut = -1;
    std::string erreurs = erreurDe([&] { statut = graphiqueInitialisationImages(&g); });
    EXPECT_EQ(8, statut);
    // Le message du mode de mélange suit celui de la texture de mobile.bmp,
    // sans fin de ligne.
    std::string attendu = messagesImage("vorn.bmp") + messagesImage("mobile.bmp") +
                          MESSAGE_MELANGE + messagesImage("lumiereVerte.bmp") +
                          messagesImage("lumiereRouge.bmp") + messagesImage("lumiereJaune.bmp") +
                          messagesImage("lumiereOrange.bmp");
    // regex_match has to consume the whole text: an extra message, a missing one or two in another
    // order all fail, which a search would let through.
    EXPECT_TRUE(std::regex_match(erreurs, std::regex(attendu))) << erreurs;
    EXPECT_EQ(nullptr, g.imageFond);
    EXPECT_EQ(nullptr, g.mobile);
    EXPECT_EQ(nullptr, g.lumiereOrange);
}

TEST_F(Images, UneImageManquanteSeuleSesMessagesEtSonStatut)
{
    struct cas {
        const char *manquante;
        int statut;
    };
    // The status tells the stage that failed: 2 for the background, 4 for the mobile, 6 for the
    // green light, and 8 shared by the three last lights. With all six missing the test above also
    // expects 8, so the statuses are neither summed nor fixed by the first failure.
    const cas CAS[] = {{"vorn.bmp", 2},         {"mobile.bmp", 4},       {"lumiereVerte.bmp", 6},
                       {"lumiereRouge.bmp", 8}, {"lumiereJaune.bmp", 8}, {"lumiereOrange.bmp", 8}};
    for (const cas &k : CAS) {
        SCOPED_TRACE(k.manquante);
        RepertoireImages repertoire;
        repertoire.ajouteTout(k.manquante);
        // g belongs to the fixture and lasts through the whole loop. Without this reset, a texture
        // from the previous case could stand in for the missing one and absentes would count 0.
        // The old textures still belong to the renderer, which frees them in TearDown.
        g.imageFond = g.mobile = g.lumiereVerte = g.lumiereRouge = nullptr;
        g.lumiereJaune = g.lumiereOrange = nullptr;
        int statut = -1;
        std::string erreurs = erreurDe([&] { statut = graphiqueInitialisationImages(&g); });
        EXPECT_EQ(k.statut, statut);
        std::string attendu = messagesImage(k.manquante);
        // Only the mobile is given a blend mode, so only its absence adds this third message.
        if (std::string(k.manquante) == "mobile.bmp")
            attendu += MESSAGE_MELANGE;
        EXPECT_TRUE(std::regex_match(erreurs, std::regex(attendu))) << erreurs;
        // Together with the status, a count of exactly 1 shows that loading goes on after a
        // failure: the five images that are present must still give textures.
        int absentes = 0;
        for (SDL_Texture *t : {g.imageFond, g.mobile, g.lumiereVerte, g.lumiereRouge,
                               g.lumiereJaune, g.lumiereOrange})
            absentes += (t == nullptr);
        EXPECT_EQ(1, absentes);
    }
}

TEST_F(Images, PlanteesAuNomDeLImageNiAttenteNiLectureDuDehors)
{
    // Un tube, un répertoire, un lien vers un périphérique ou vers un
    // fichier du système au nom de l'image de fond : la lecture sûre ne
    // l'attend pas (l'alarme arrêterait l'essai), le message dit la cause,
    // le fond manque seul.
    struct cas {
        const char *nom;
        // Lambdas without captures convert to this plain function pointer. Each returns the result
        // of its system call, 0 on success, which the ASSERT_EQ below relies on.
        int (*plante)(const char *chemin);
        const char *cause; // dans le message ; "" : celle de la SDL
    };
    const cas CAS[] = {
        {"tube", [](const char *c) { return mkfifo(c, 0644); }, "pas un fichier régulier"},
        {"répertoire", [](const char *c) { return mkdir(c, 0755); }, "pas un fichier régulier"},
        {"lien vers /dev/zero", [](const char *c) { return symlink("/dev/zero", c); },
         "pas un fichier régulier"},
        {"lien vers /etc/passwd", [](const char *c) { return symlink("/etc/passwd", c); }, ""},
    };
    // The default action of SIGALRM ends the process, so a blocking read of the pipe or an endless
    // read of /dev/zero becomes a failure instead of a hang. The 60 seconds cover the four cases
    // together.
    alarm(60);
    for (const cas &k : CAS) {
        SCOPED_TRACE(k.nom);
        RepertoireImages repertoire;
        // vorn.bmp is left out because mkfifo, mkdir and symlink all fail when the name already
        // exists.
        repertoire.ajouteTout("vorn.bmp");
        ASSERT_EQ(0, k.plante("vorn.bmp"));
        g.imageFond = nullptr;
        int statut = -1;
        const std::string erreurs = erreurDe([&] { statut = graphiqueInitialisationImages(&g); });
        EXPECT_EQ(2, statut);
        EXPECT_EQ(nullptr, g.imageFond);
        EXPECT_NE(nullptr, g.mobile);
        // A position of 0 requires the message to be the very first thing written, not merely
        // present somewhere.
        EXPECT_EQ(0u, erreurs.find("ERREUR chargement image, vorn.bmp : ")) << erreurs;
        // Searching for "" succeeds at position 0, so the row with an empty cause passes this line
        // whatever SDL says; its other expectations still apply.
        EXPECT_NE(std::string::npos, erreurs.find(k.cause)) << erreurs;
        EXPECT_EQ(std::string::npos, erreurs.find("root:")) << "rien du fichier lu n'est dit";
        // The planted entry is not in the list kept by RepertoireImages, so it must go here or
        // rmdir would find the directory occupied. remove serves all four cases: it deletes an
        // empty directory as well as a pipe, and for a link it deletes the link and not its
        // target.
        remove("vorn.bmp");
    }
    // Cancels the pending alarm, which would otherwise strike whichever test is running when the
    // 60 seconds are up.
    alarm(0);
}

TEST_F(Images, ToutesPresentesStatut0MobileMultiplieFondFiltre)
{
    RepertoireImages repertoire;
    repertoire.ajouteTout();
    // A texture takes its scale mode from this hint when it is created. Setting "nearest" first
    // means the linear mode found on the background below must come from the loading code and not
    // from the surrounding setting.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    int statut = -1;
    std::string erreurs = erreurDe([&] { statut = graphiqueInitialisationImages(&g); });
    EXPECT_EQ(0, statut);
    EXPECT_EQ("", erreurs);
    for (SDL_Texture *t :
         {g.imageFond, g.mobile, g.lumiereVerte, g.lumiereRouge, g.lumiereJaune, g.lumiereOrange})
        EXPECT_NE(nullptr, t);
    SDL_BlendMode melange;
    ASSERT_EQ(0, SDL_GetTextureBlendMode(g.mobile, &melange));
    EXPECT_EQ(SDL_BLENDMODE_MOD, melange);
    // Le fond étiré à la fenêtre est filtré.
    SDL_ScaleMode echelle;
    ASSERT_EQ(0, SDL_GetTextureScaleMode(g.imageFond, &echelle));
    EXPECT_EQ(SDL_ScaleModeLinear, echelle);
}

TEST(Couleurs, CouleurTraitDuFondEtCouleursFixes)
{
    struct cas {
        int fond;
        Uint8 trait;
    };
    // Seul l'octet de poids faible du fond compte.
    const cas CAS[] = {{240, 15}, {0, 255}, {255, 0}, {128, 127}, {256 + 240, 15}, {-1, 0}};
    for (const cas &k : CAS) {
        SCOPED_TRACE(k.fond);
        // Starting from zeros in each case, the colours can only come from the call under test.
        // The extra parentheses around SDL_Color{...} below keep its commas from being read as
        // macro argument separators.
        graphique g{};
        graphiqueInitialisationCouleurs(&g, k.fond);
        EXPECT_EQ((SDL_Color{k.trait, k.trait, k.trait, 255}), g.couleurTrait);
        EXPECT_EQ((SDL_Color{255, 127, 40, 255}), g.couleurAiguille);
        EXPECT_EQ((SDL_Color{255, 0, 0, 255}), g.couleurTrace1);
        EXPECT_EQ((SDL_Color{0, 0, 255, 255}), g.couleurTrace2);
        EXPECT_EQ((SDL_Color{0, 255, 0, 255}), g.couleurTrace3);
        EXPECT_EQ((SDL_Color{127, 127, 127, 255}), g.couleurFace);
        EXPECT_EQ((SDL_Color{27, 27, 27, 255}), g.couleurFinale);
    }
}

TEST(Fenetre, SdlFenetreEtRenduAvecLePiloteFactice)
{
    // The final 0 leaves a value already in the environment as it is.
    setenv("SDL_VIDEODRIVER", "dummy", 0); // CTest le donne déjà
    RepertoireImages repertoire;
    repertoire.ajouteTout();

    // The three initialisations build on one another: SDL, then the window, then the renderer
    // attached to that window. The end of the test undoes them in reverse, the renderer going
    // before its window and SDL last.
    ASSERT_EQ(0, sdlInitialisation());
    interface fenetre
    {
    };
    ASSERT_EQ(0, interfaceInitialisation(&fenetre));
    ASSERT_NE(nullptr, fenetre.fenetre);
    int w = 0, h = 0;
    SDL_GetWindowSize(fenetre.fenetre, &w, &h);
    EXPECT_EQ(FENETRE_LARGEUR, w);
    EXPECT_EQ(FENETRE_HAUTEUR, h);
    EXPECT_NE(0u, SDL_GetWindowFlags(fenetre.fenetre) & SDL_WINDOW_RESIZABLE);
    EXPECT_STREQ("Vorn2", SDL_GetWindowTitle(fenetre.fenetre));

    // Le pilote factice n'a pas de rendu accéléré : le repli logiciel sert.
    graphique g{};
    std::string erreurs;
    int statut = -1;
    erreurs = erreurDe([&] { statut = graphiqueInitialisation(&g, &fenetre, 240); });
    EXPECT_EQ(0, statut);
    EXPECT_EQ("", erreurs);
    ASSERT_NE(nullptr, g.rendu);
    EXPECT_EQ(FENETRE_LARGEUR, g.fenetreX);
    EXPECT_EQ(FENETRE_HAUTEUR, g.fenetreY);
    EXPECT_EQ((SDL_Color{15, 15, 15, 255}), g.couleurTrait);
    EXPECT_NE(nullptr, g.imageFond);
    graphiquePresente(&g);

    graphiqueSuppression(&g);
    // The pointers must be null after the teardown, so that later code can tell that nothing is
    // left to destroy.
    EXPECT_EQ(nullptr, g.rendu);
    EXPECT_EQ(nullptr, g.imageFond);
    interfaceSuppression(&fenetre);
    EXPECT_EQ(nullptr, fenetre.fenetre);
    sdlSortie();
}

TEST(Fenetre, SansRenduLeMessageEtLeStatut1SansCouleursNiImages)
{
    RepertoireImages repertoire; // vide : aucune image ne doit être cherchée
    // Never given to interfaceInitialisation, this object has no window to offer, which makes the
    // creation of the renderer fail. The pattern below allows a single line, so messages about the
    // images missing from the empty directory would break the match, and a line colour still at
    // zero shows that the colours were not set either.
    interface sansFenetre
    {
    };
    graphique g{};
    int statut = -1;
    std::string erreurs =
        erreurDe([&] { statut = graphiqueInitialisation(&g, &sansFenetre, 240); });
    EXPECT_EQ(1, statut);
    EXPECT_TRUE(std::regex_match(
        erreurs,
        std::regex("ERREUR interfaceInitialisation : Erreur SDL_CreateRenderer : [^\n]* \n")))
        << erreurs;
    EXPECT_EQ(nullptr, g.rendu);
    EXPECT_EQ((SDL_Color{0, 0, 0, 0}), g.couleurTrait);
}

// --- Choix du rendu : un rastériseur logiciel ne compte pas comme accéléré ---

TEST(ChoixDuRendu, RasteriseurLogicielReconnuDansLaChaineGL)
{
    struct cas {
        const char *chaine;
        int logiciel;
    };
    // Two limits are held here. Case does not count, since "LLVMPIPE" is recognised like
    // "llvmpipe"; and "LLVM" alone is not enough, since the AMD string contains it and must give
    // 0. An empty or null string is not a software rasteriser.
    const cas CAS[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1},
        {"softpipe", 1},
        {"Software Rasterizer", 1},
        {"Google SwiftShader", 1},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)))", 1},
        {"LLVMPIPE (LLVM 12.0.0, 128 bits)", 1},
        // Des cartes réelles, dont une que Mesa compile avec LLVM.
        {"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", 0},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 0},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", 0},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const cas &k : CAS) {
        SCOPED_TRACE(k.chaine ? k.chaine : "(nullptr)");
        EXPECT_EQ(k.logiciel, graphiqueRasteriseurLogiciel(k.chaine));
    }
}

// Les indications du choix, remises à zéro autour de chaque cas ; une
// variable d'environnement de l'essai ne s'en mêle pas.
class IndicationsRendu : public ::testing::Test
{
  protected:
    // The variables must go before remet: SDL_ResetHint gives a hint back the value of its
    // environment variable, so a variable still set would come straight back as the hint.
    void SetUp() override
    {
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        remet();
    }
    // Hints and environment are shared by the whole process, so what a test sets has to be cleared
    // for those that follow, including tests outside this fixture.
    void TearDown() override
    {
        unsetenv("SDL_RENDER_DRIVER");
        remet();
    }
    static void remet()
    {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    // SDL_GetHint returns null when nothing is set, and a std::string cannot be built from null.
    // The word "(aucune)" makes that state comparable and readable in a failure.
    static std::string indication(const char *nom)
    {
        const char *v = SDL_GetHint(nom);
        return v ? v : "(aucune)";
    }
};

TEST_F(IndicationsRendu, LaSondeImposeLeRenduLogicielSansRenduAccelereVrai)
{
    struct cas {
        const char *nom, *chaine;
        int logiciel;
    };
    // The renderer name and the GL string decide together. An empty string with "direct3d11" keeps
    // acceleration, while the same empty string with "" or "software" imposes the software
    // renderer.
    const cas CAS[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", 1},
        {"opengles2", "Google SwiftShader", 1},
        {"", "", 1},         // aucun rendu accéléré
        {"software", "", 1}, // ne peut venir que d'un pilote imposé
        {"opengl", "NVIDIA GeForce GTX 1080/PCIe/SSE2", 0},
        {"opengl", "AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49)", 0},
        {"direct3d11", "", 0}, // accéléré hors OpenGL : gardé
    };
    for (const cas &k : CAS) {
        SCOPED_TRACE(std::string(k.nom) + " / " + k.chaine);
        // A row that expects 1 leaves both hints set; without this reset the next row expecting
        // "(aucune)" would see them.
        remet();
        sondeRendu reponse = {};
        std::snprintf(reponse.nom, sizeof reponse.nom, "%s", k.nom);
        std::snprintf(reponse.chaineGL, sizeof reponse.chaineGL, "%s", k.chaine);
        EXPECT_EQ(k.logiciel, graphiqueChoixRendu(&reponse));
        EXPECT_EQ(k.logiciel ? "software" : "(aucune)", indication(SDL_HINT_RENDER_DRIVER));
        EXPECT_EQ(k.logiciel ? "0" : "(aucune)", indication(SDL_HINT_FRAMEBUFFER_ACCELERATION));
    }
}

TEST_F(IndicationsRendu, SDL_RENDER_DRIVERDonneDecideSeul)
{
    // The probe answer used here would impose the software renderer without this variable, as the
    // first row of the test above shows. With it the function returns 0 and sets nothing: the
    // "opengl" read below is the environment value seen through SDL_GetHint.
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    sondeRendu reponse = {};
    std::snprintf(reponse.nom, sizeof reponse.nom, "opengl");
    std::snprintf(reponse.chaineGL, sizeof reponse.chaineGL, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(0, graphiqueChoixRendu(&reponse));
    EXPECT_EQ("opengl", indication(SDL_HINT_RENDER_DRIVER));
    EXPECT_EQ("(aucune)", indication(SDL_HINT_FRAMEBUFFER_ACCELERATION));
}

// Des appels simulés : un rendu « accéléré » dont on choisit la chaîne GL,
// sans carte graphique ni affichage. Les rendus obtenus sont des adresses de
// repère, jamais déréférencées.
struct simulation {
    // The simulated calls are plain function pointers with no context argument, so their settings
    // and their journal have to be static. They outlive a case, and the loop must set them all
    // again before each call.
    static const char *chaine;
    static bool accelereRefuse, logicielRefuse;
    static std::vector<std::string> journal;
    // Only the addresses of these two characters are used, as two distinct identities for the
    // renderers.
    static char accelere, logiciel;

    static SDL_Renderer *creation(SDL_Window *, Uint32 drapeaux)
    {
        const bool demandeLogiciel = (drapeaux & SDL_RENDERER_SOFTWARE) != 0;
        journal.push_back(demandeLogiciel ? "création logiciel" : "création accéléré");
        if (demandeLogiciel)
            return logicielRefuse ? nullptr : reinterpret_cast<SDL_Renderer *>(&logiciel);
        // L'indication de la surface ne vaut que pour le repli logiciel.
        const char *surface = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        // This extra entry appears in no expected journal, so setting the hint before the
        // accelerated attempt makes the comparison fail.
        if (surface != nullptr)
            journal.push_back(std::string("indication déjà posée : ") + surface);
        return accelereRefuse ? nullptr : reinterpret_cast<SDL_Renderer *>(&accelere);
    }
    static const char *chaineGL(SDL_Renderer *rendu)
    {
        return rendu == reinterpret_cast<SDL_Renderer *>(&accelere) ? chaine : nullptr;
    }
    static void destruction(SDL_Renderer *rendu)
    {
        // "destruction ?" stands for destroying anything but the accelerated renderer; since no
        // case expects it, such a call fails the journal comparison.
        journal.push_back(rendu == reinterpret_cast<SDL_Renderer *>(&accelere)
                              ? "destruction accéléré"
                              : "destruction ?");
    }
};
const char *simulation::chaine = nullptr;
bool simulation::accelereRefuse = false, simulation::logicielRefuse = false;
std::vector<std::string> simulation::journal;
char simulation::accelere, simulation::logiciel;

// The initialisation is by position: creation, reading of the GL string, destruction. The order
// must stay that of the fields of appelsRendu.
const appelsRendu APPELS_SIMULES = {simulation::creation, simulation::chaineGL,
                                    simulation::destruction};

TEST_F(IndicationsRendu, CreationGardeLeVraiAccelereEtRemplaceLeRasteriseur)
{
    struct cas {
        const char *nom;
        const char *chaine;
        bool accelereRefuse, logicielRefuse, pilote;
        const char *obtenu;  // "accéléré", "logiciel" ou "aucun"
        const char *journal; // les appels, dans l'ordre
        const char *surface; // l'indication SDL_FRAMEBUFFER_ACCELERATION après
    };
    const char *const NVIDIA = "NVIDIA GeForce GTX 1080/PCIe/SSE2";
    const char *const LLVMPIPE = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // For llvmpipe the accelerated renderer is created, recognised, destroyed and only then
    // replaced, leaving the hint at "0". With a driver imposed the same string is accepted and
    // nothing is replaced. When both creations are refused the result is null, yet the hint stays
    // at "0" because the software attempt took place.
    const cas CAS[] = {
        {"carte réelle", NVIDIA, false, false, false, "accéléré", "création accéléré", "(aucune)"},
        {"llvmpipe", LLVMPIPE, false, false, false, "logiciel",
         "création accéléré, destruction accéléré, création logiciel", "0"},
        {"llvmpipe imposé", LLVMPIPE, false, false, true, "accéléré", "création accéléré",
         "(aucune)"},
        {"accéléré hors OpenGL", nullptr, false, false, false, "accéléré", "création accéléré",
         "(aucune)"},
        {"pas d'accéléré", nullptr, true, false, false, "logiciel",
         "création accéléré, création logiciel", "0"},
        {"aucun rendu", nullptr, true, true, false, "aucun", "création accéléré, création logiciel",
         "0"},
    };
    for (const cas &k : CAS) {
        SCOPED_TRACE(k.nom);
        remet();
        if (k.pilote)
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        simulation::chaine = k.chaine;
        simulation::accelereRefuse = k.accelereRefuse;
        simulation::logicielRefuse = k.logicielRefuse;
        simulation::journal.clear();
        SDL_Renderer *rendu = nullptr;
        // The null window is acceptable here because simulation::creation ignores it.
        const std::string erreurs =
            erreurDe([&] { rendu = graphiqueCreationRendu(nullptr, &APPELS_SIMULES); });
        // Any non-null address other than accelere is reported as "logiciel"; creation can return
        // no third one.
        const char *obtenu = rendu == reinterpret_cast<SDL_Renderer *>(&simulation::accelere)
                                 ? "accéléré"
                                 : (rendu == nullptr ? "aucun" : "logiciel");
        EXPECT_STREQ(k.obtenu, obtenu);
        std::string journal;
        for (const std::string &appel : simulation::journal)
            journal += (journal.empty() ? "" : ", ") + appel;
        EXPECT_EQ(k.journal, journal);
        EXPECT_EQ(k.surface, indication(SDL_HINT_FRAMEBUFFER_ACCELERATION));
        EXPECT_EQ("", erreurs) << "le choix du rendu ne dit rien";
    }
}

// La vraie sonde, sous le pilote factice : son fils n'a pas de rendu
// accéléré, le rendu logiciel est imposé et c'est lui que la fenêtre reçoit.
TEST_F(IndicationsRendu, SondeSousLePiloteFactice)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    RepertoireImages repertoire;
    repertoire.ajouteTout();
    sondeRendu reponse;
    // Filled beforehand so that the empty name expected below proves that the probe wrote its
    // answer.
    std::snprintf(reponse.nom, sizeof reponse.nom, "rien");
    sondeFils fils;
    ASSERT_EQ(0, graphiqueSondeRendu(&reponse, &fils));
    EXPECT_STREQ("", reponse.nom);
    EXPECT_STREQ("", reponse.chaineGL);
    // Le fils attend d'être libéré, puis sort.
    EXPECT_GT(fils.processus, 0);
    // Signal 0 delivers nothing and only checks that the process exists.
    EXPECT_EQ(0, kill(fils.processus, 0)) << "le fils n'attend pas";
    // The number is copied because graphiqueSondeLibere sets fils.processus to -1, and the next
    // check still needs it.
    const int processus = fils.processus;
    graphiqueSondeLibere(&fils);
    // A child that has exited but has not been waited for still answers signal 0, so -1 here
    // requires the release to have collected it as well.
    EXPECT_EQ(-1, kill(processus, 0)) << "le fils n'est pas sorti";
    EXPECT_EQ(-1, fils.processus);

    std::string erreurs = erreurDe([&] { EXPECT_EQ(0, sdlInitialisation()); });
    EXPECT_EQ("", erreurs);
    // SetUp cleared both hints, so these values were set by the calls made in this test.
    EXPECT_EQ("software", indication(SDL_HINT_RENDER_DRIVER));
    EXPECT_EQ("0", indication(SDL_HINT_FRAMEBUFFER_ACCELERATION));
    interface fenetre
    {
    };
    ASSERT_EQ(0, interfaceInitialisation(&fenetre));
    graphique g{};
    erreurs = erreurDe([&] { EXPECT_EQ(0, graphiqueInitialisation(&g, &fenetre, 240)); });
    EXPECT_EQ("", erreurs);
    SDL_RendererInfo info;
    // SDL itself is asked for the name of the renderer obtained, since the hint alone only shows
    // what was requested.
    ASSERT_EQ(0, SDL_GetRendererInfo(g.rendu, &info));
    EXPECT_STREQ("software", info.name);
    graphiqueSuppression(&g);
    interfaceSuppression(&fenetre);
    sdlSortie();
}

// --- Images réduites une fois : les pixels des copies étirées d'avant ---

// Deux rendus logiciels jumeaux sur des surfaces du même format et du même
// fond varié : l'un copie les vraies images du programme en les étirant à
// chaque copie (le dessin d'avant), l'autre leur réduction gardée.
struct jumeaux {
    // Each renderer draws straight into its surface, so the surface has to outlive it. The
    // textures belong to their renderer and are freed with it, which is why the destructor never
    // touches images.
    SDL_Surface *surface[2] = {nullptr, nullptr};
    graphique g[2] = {};
    SDL_Texture *images[2][5] = {};

    explicit jumeaux(Uint32 format)
    {
        const char *fichiers[5] = {"mobile.bmp", "lumiereVerte.bmp", "lumiereRouge.bmp",
                                   "lumiereJaune.bmp", "lumiereOrange.bmp"};
        // The hint is read when a texture is created, so it must be set before the loop; it is
        // reset afterwards so that other tests do not inherit it.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); // comme graphiqueInitialisationImages
        for (int k = 0; k < 2; k++) {
            surface[k] = SDL_CreateRGBSurfaceWithFormat(0, 868, 626, 32, format);
            g[k].rendu = SDL_CreateSoftwareRenderer(surface[k]);
            g[k].fenetreX = 868;
            g[k].fenetreY = 626;
            // Un fond où chaque pixel diffère de ses voisins : le mélange se voit.
            Uint32 *p = static_cast<Uint32 *>(surface[k]->pixels);
            // The pitch is in bytes and a pixel takes 4, hence the division. Values wrap modulo
            // 256: pixel (0, 0) gets (0, 0, 0), (1, 0) gets (7, 3, 1) and (0, 1) gets (1, 5, 1).
            for (int y = 0; y < 626; y++)
                for (int x = 0; x < 868; x++)
                    p[y * surface[k]->pitch / 4 + x] = SDL_MapRGB(
                        surface[k]->format, Uint8(x * 7 + y), Uint8(y * 5 + x * 3), Uint8(x ^ y));
            for (int i = 0; i < 5; i++) {
                SDL_Surface *bmp =
                    SDL_LoadBMP((std::string(VORN2_TRAVAIL) + "/" + fichiers[i]).c_str());
                // If the file could not be read, bmp is null and so is the texture. The
                // constructor reports nothing, so a test has to check prets before drawing.
                images[k][i] = SDL_CreateTextureFromSurface(g[k].rendu, bmp);
                SDL_FreeSurface(bmp);
            }
            // Index 0 is mobile.bmp, the only image that multiplies what lies under it; the four
            // lights keep their default mode.
            SDL_SetTextureBlendMode(images[k][0], SDL_BLENDMODE_MOD);
        }
        SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    }
    ~jumeaux()
    {
        for (int k = 0; k < 2; k++) {
            // graphiqueSuppression may already have destroyed this renderer and set it to null, as
            // the last test does. The surface is freed afterwards in either case.
            if (g[k].rendu != nullptr)
                SDL_DestroyRenderer(g[k].rendu);
            SDL_FreeSurface(surface[k]);
        }
    }
    bool prets() const
    {
        for (int k = 0; k < 2; k++)
            for (SDL_Texture *t : images[k])
                if (t == nullptr)
                    return false;
        return g[0].rendu != nullptr && g[1].rendu != nullptr;
    }
    // Rangées de pixels différentes entre les deux surfaces.
    int rangeesDifferentes()
    {
        // SDL may hold drawing commands back in a queue; without the flush the pixels read below
        // could predate the last copies.
        SDL_RenderFlush(g[0].rendu);
        SDL_RenderFlush(g[1].rendu);
        int n = 0;
        // Only 868 × 4 bytes of each row are compared, so any padding up to the pitch does not
        // count. The result runs from 0, identical, to 626.
        for (int y = 0; y < 626; y++)
            n += std::memcmp(static_cast<Uint8 *>(surface[0]->pixels) + y * surface[0]->pitch,
                             static_cast<Uint8 *>(surface[1]->pixels) + y * surface[1]->pitch,
                             868 * 4) != 0;
        return n;
    }
};

TEST(ImagesReduites, MemesPixelsQueLesCopiesEtireesJusquAuxBords)
{
    struct format {
        const char *nom;
        Uint32 valeur;
    };
    // Celui d'une fenêtre X de profondeur 24, et deux autres.
    const format FORMATS[] = {{"RGB888", SDL_PIXELFORMAT_RGB888},
                              {"RGBA8888", SDL_PIXELFORMAT_RGBA8888},
                              {"ARGB8888", SDL_PIXELFORMAT_ARGB8888}};
    // Le mobile en masse (8) et en marque (10), les lumières en 12 ; des
    // places dedans, à cheval sur chaque bord, dans un coin, dehors.
    const int COTES[5] = {8, 12, 12, 12, 12};
    // On the 868 × 626 surface, a side of 8 at x = 864 keeps 4 columns inside, and at y = 621 it
    // keeps 5 rows. At (-20, 300) even a side of 12 ends before column 0, and (400, 700) lies
    // wholly below.
    const SDL_Point PLACES[] = {{100, 100}, {-3, 200},  {300, -5},  {864, 50},  {200, 621},
                                {-4, -4},   {862, 620}, {-20, 300}, {400, 700}, {433, 217}};
    for (const format &f : FORMATS) {
        SCOPED_TRACE(f.nom);
        jumeaux j(f.valeur);
        ASSERT_TRUE(j.prets()) << "images de " << VORN2_TRAVAIL << " : " << SDL_GetError();
        for (int i = 0; i < 5; i++)
            for (int cote : {COTES[i], 10}) {
                // The side of 10 concerns only the mobile, so it is drawn at 8 and 10 and each
                // light once, at 12.
                if (i > 0 && cote == 10)
                    continue;
                // The copies pile up on both surfaces without clearing. As the mobile multiplies
                // what it covers, both sides must go through the same sequence for the final
                // comparison to mean anything.
                for (const SDL_Point &p : PLACES) {
                    SDL_Rect carre = {p.x, p.y, cote, cote};
                    SDL_RenderCopy(j.g[0].rendu, j.images[0][i], nullptr, &carre);
                    SDL_Texture *reduite = graphiqueImageReduite(&j.g[1], j.images[1][i], cote);
                    // If the source itself came back, both sides would stretch the same image and
                    // the pixels would agree without any reduction having been tested.
                    ASSERT_NE(j.images[1][i], reduite) << "image " << i << " non réduite";
                    SDL_RenderCopy(j.g[1].rendu, reduite, nullptr, &carre);
                }
            }
        EXPECT_EQ(0, j.rangeesDifferentes());
    }
}

TEST(ImagesReduites, UneReductionParImageEtParTaille)
{
    jumeaux j(SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(j.prets()) << SDL_GetError();
    graphique *g = &j.g[1];
    SDL_Texture *mobile = j.images[1][0];
    // A reduction is kept per image and per size: 8 and 10 give two textures, and asking for 8
    // again must return the same pointer even after 10 was requested.
    SDL_Texture *huit = graphiqueImageReduite(g, mobile, 8);
    SDL_Texture *dix = graphiqueImageReduite(g, mobile, 10);
    EXPECT_NE(huit, dix);
    EXPECT_EQ(huit, graphiqueImageReduite(g, mobile, 8)) << "réduite de nouveau";
    int w = 0, h = 0;
    SDL_QueryTexture(dix, nullptr, nullptr, &w, &h);
    EXPECT_EQ(10, w);
    EXPECT_EQ(10, h);
    SDL_BlendMode melange;
    // The reduced copy has to carry the blend mode of its source, otherwise the mobile would cover
    // the background instead of multiplying it.
    SDL_GetTextureBlendMode(huit, &melange);
    EXPECT_EQ(SDL_BLENDMODE_MOD, melange);
    SDL_GetTextureBlendMode(mobile, &melange);
    EXPECT_EQ(SDL_BLENDMODE_MOD, melange) << "la source garde son mélange";
    // Déjà à la taille, ou absente : rien à réduire.
    EXPECT_EQ(mobile, graphiqueImageReduite(g, mobile, 20));
    EXPECT_EQ(nullptr, graphiqueImageReduite(g, nullptr, 8));
    // Le démontage du rendu emporte les réductions (le jumeau n'a plus de rendu).
    graphiqueSuppression(g);
    // The reductions die with the renderer that owns them, so a pointer kept here would designate
    // a freed texture and could be returned by a later request.
    for (const imageReduite &r : g->reduites)
        EXPECT_EQ(nullptr, r.texture);
}

} // namespace
