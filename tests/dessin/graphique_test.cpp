// tests/dessin/graphique_test.cpp — couleurs, chargement des six images et
// leurs messages, ouverture de la SDL, de la fenêtre et du rendu.
#include "dessin/graphique.h"
#include "surface.h"

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h> // chdir(), getcwd(), rmdir(), unlink()

namespace {

const char *const IMAGES[] = {"vorn.bmp",         "mobile.bmp",       "lumiereVerte.bmp",
                              "lumiereRouge.bmp", "lumiereJaune.bmp", "lumiereOrange.bmp"};

// Un répertoire de travail temporaire, vide ou garni d'images choisies ;
// on y entre à la construction et on en sort à la destruction.
class RepertoireImages {
public:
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
        fichiers.push_back(fichier);
    }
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

std::string messagesImage(const char *fichier)
{
    std::string nom = std::regex_replace(fichier, std::regex("\\."), "\\.");
    return "ERREUR chargement image, " + nom + " : [^\n]*\n"
           "ERREUR grapheInitialisation : Erreur creation texture : [^\n]*\n";
}

const std::string MESSAGE_MELANGE =
    "ERREUR grapheInitialisation : Erreur SDL_SetRenderDrawBlendMode : [^\n]*\\.";

using Images = SurfaceDessin;

TEST_F(Images, SansAucuneImageLesMessagesDesSixDansLOrdreEtLeStatut8)
{
    RepertoireImages repertoire;
    int statut = -1;
    std::string erreurs = erreurDe([&] { statut = grapheInitialisationImages(&g); });
    EXPECT_EQ(8, statut);
    // Le message du mode de mélange suit celui de la texture de mobile.bmp,
    // sans fin de ligne.
    std::string attendu = messagesImage("vorn.bmp") + messagesImage("mobile.bmp") +
                          MESSAGE_MELANGE + messagesImage("lumiereVerte.bmp") +
                          messagesImage("lumiereRouge.bmp") + messagesImage("lumiereJaune.bmp") +
                          messagesImage("lumiereOrange.bmp");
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
    const cas CAS[] = {{"vorn.bmp", 2},         {"mobile.bmp", 4},       {"lumiereVerte.bmp", 6},
                       {"lumiereRouge.bmp", 8}, {"lumiereJaune.bmp", 8}, {"lumiereOrange.bmp", 8}};
    for (const cas &k : CAS) {
        SCOPED_TRACE(k.manquante);
        RepertoireImages repertoire;
        repertoire.ajouteTout(k.manquante);
        g.imageFond = g.mobile = g.lumiereVerte = g.lumiereRouge = nullptr;
        g.lumiereJaune = g.lumiereOrange = nullptr;
        int statut = -1;
        std::string erreurs = erreurDe([&] { statut = grapheInitialisationImages(&g); });
        EXPECT_EQ(k.statut, statut);
        std::string attendu = messagesImage(k.manquante);
        if (std::string(k.manquante) == "mobile.bmp")
            attendu += MESSAGE_MELANGE;
        EXPECT_TRUE(std::regex_match(erreurs, std::regex(attendu))) << erreurs;
        int absentes = 0;
        for (SDL_Texture *t : {g.imageFond, g.mobile, g.lumiereVerte, g.lumiereRouge,
                               g.lumiereJaune, g.lumiereOrange})
            absentes += (t == nullptr);
        EXPECT_EQ(1, absentes);
    }
}

TEST_F(Images, ToutesPresentesStatut0MobileMultiplieFondFiltre)
{
    RepertoireImages repertoire;
    repertoire.ajouteTout();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    int statut = -1;
    std::string erreurs = erreurDe([&] { statut = grapheInitialisationImages(&g); });
    EXPECT_EQ(0, statut);
    EXPECT_EQ("", erreurs);
    for (SDL_Texture *t : {g.imageFond, g.mobile, g.lumiereVerte, g.lumiereRouge, g.lumiereJaune,
                           g.lumiereOrange})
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
        graphique g{};
        grapheInitialisationCouleurs(&g, k.fond);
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
    setenv("SDL_VIDEODRIVER", "dummy", 0); // CTest le donne déjà
    RepertoireImages repertoire;
    repertoire.ajouteTout();

    ASSERT_EQ(0, sdlInitialisation());
    interface fenetre{};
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
    erreurs = erreurDe([&] { statut = grapheInitialisation(&g, &fenetre, 240); });
    EXPECT_EQ(0, statut);
    EXPECT_EQ("", erreurs);
    ASSERT_NE(nullptr, g.rendu);
    EXPECT_EQ(FENETRE_LARGEUR, g.fenetreX);
    EXPECT_EQ(FENETRE_HAUTEUR, g.fenetreY);
    EXPECT_EQ((SDL_Color{15, 15, 15, 255}), g.couleurTrait);
    EXPECT_NE(nullptr, g.imageFond);
    EXPECT_EQ(0, graphePresente(&g));

    EXPECT_EQ(0, renduSuppression(&g));
    EXPECT_EQ(0, fenetreSuppression(&fenetre));
    EXPECT_EQ(0, sdlSortie());
}

TEST(Fenetre, SansRenduLeMessageEtLeStatut1SansCouleursNiImages)
{
    RepertoireImages repertoire; // vide : aucune image ne doit être cherchée
    interface sansFenetre{};
    graphique g{};
    int statut = -1;
    std::string erreurs = erreurDe([&] { statut = grapheInitialisation(&g, &sansFenetre, 240); });
    EXPECT_EQ(1, statut);
    EXPECT_TRUE(std::regex_match(
        erreurs, std::regex("ERREUR interfaceInitialisation : Erreur SDL_CreateRenderer : [^\n]* \n")))
        << erreurs;
    EXPECT_EQ(nullptr, g.rendu);
    EXPECT_EQ((SDL_Color{0, 0, 0, 0}), g.couleurTrait);
}

} // namespace
