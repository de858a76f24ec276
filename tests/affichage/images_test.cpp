// tests/affichage/images_test.cpp — les six images produites par vorn2images
// dans le répertoire de travail, lues à la place où le programme les pose
// dans la fenêtre initiale (le fond y est réduit de moitié).
#include "affichage/capteurs.h"
#include "affichage/commandes.h"
#include "affichage/fenetre.h"
#include "commun.h"
#include "modele/numerique.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int FENETRE_X = FENETRE_LARGEUR;
constexpr int FENETRE_Y = FENETRE_HAUTEUR;
constexpr int TOL_OCTET = 2; // arrondi des teintes sur un octet

struct pixel {
    int r, g, b;
};

struct image {
    int largeur = 0, hauteur = 0;
    std::vector<pixel> pixels; // ligne du haut d'abord
    const pixel &at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(largeur) +
                      static_cast<size_t>(x)];
    }
};

uint32_t mot(const std::vector<unsigned char> &o, size_t i)
{
    return o[i] | (o[i + 1] << 8) | (o[i + 2] << 16) | (static_cast<uint32_t>(o[i + 3]) << 24);
}

// Lecture d'un BMP de 24 bits non compressé, tel que SDL_SaveBMP l'écrit.
::testing::AssertionResult lit(const std::string &nom, image &im)
{
    const std::string chemin = std::string(VORN2_TRAVAIL) + "/" + nom;
    std::ifstream f(chemin, std::ios::binary);
    if (!f)
        return ::testing::AssertionFailure() << chemin << " absente : construire la cible images";
    std::vector<unsigned char> o((std::istreambuf_iterator<char>(f)),
                                 std::istreambuf_iterator<char>());
    if (o.size() < 54 || o[0] != 'B' || o[1] != 'M')
        return ::testing::AssertionFailure() << chemin << " n'est pas un BMP";
    const uint32_t debut = mot(o, 10);
    const int largeur = static_cast<int>(mot(o, 18));
    const int hauteur = static_cast<int>(mot(o, 22));
    const int bits = o[28] | (o[29] << 8);
    if (bits != 24 || mot(o, 30) != 0 || largeur <= 0 || hauteur == 0)
        return ::testing::AssertionFailure()
               << chemin << " : format inattendu, " << bits << " bits";
    const bool basEnHaut = hauteur > 0; // lignes rangées de bas en haut
    im.largeur = largeur;
    im.hauteur = basEnHaut ? hauteur : -hauteur;
    const size_t pas = (static_cast<size_t>(largeur) * 3 + 3) & ~static_cast<size_t>(3);
    if (o.size() < debut + pas * static_cast<size_t>(im.hauteur))
        return ::testing::AssertionFailure() << chemin << " tronquée";
    im.pixels.resize(static_cast<size_t>(largeur) * static_cast<size_t>(im.hauteur));
    for (int y = 0; y < im.hauteur; y++) {
        const size_t ligne = debut + pas * static_cast<size_t>(basEnHaut ? im.hauteur - 1 - y : y);
        for (int x = 0; x < largeur; x++) {
            const size_t i = ligne + 3 * static_cast<size_t>(x);
            im.pixels[static_cast<size_t>(y) * static_cast<size_t>(largeur) +
                      static_cast<size_t>(x)] = {o[i + 2], o[i + 1], o[i]};
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult memeTeinte(const pixel &attendu, const pixel &obtenu, int tolerance,
                                      const std::string &ou)
{
    if (std::abs(attendu.r - obtenu.r) <= tolerance &&
        std::abs(attendu.g - obtenu.g) <= tolerance && std::abs(attendu.b - obtenu.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ou << " : attendu (" << attendu.r << ", " << attendu.g << ", " << attendu.b
           << "), obtenu (" << obtenu.r << ", " << obtenu.g << ", " << obtenu.b << "), tolérance "
           << tolerance;
}

// Pixel de la fenêtre (x, y) : moyenne du carré de 2 × 2 du fond qu'il réduit.
pixel pixelFenetre(const image &fond, int x, int y)
{
    int r = 0, g = 0, b = 0;
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) {
            const pixel &p = fond.at(2 * x + i, 2 * y + j);
            r += p.r;
            g += p.g;
            b += p.b;
        }
    return {(r + 2) / 4, (g + 2) / 4, (b + 2) / 4};
}

int luminance(const pixel &p)
{
    return (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
}

commandes panneauInitial()
{
    commandes c{};
    commandesInitialise(&c, FENETRE_X, FENETRE_Y);
    return c;
}

TEST(Images, SixImagesAuxTaillesAttendues)
{
    struct cas {
        const char *nom;
        int largeur, hauteur;
    };
    // Le fond est le double de la fenêtre initiale ; la masse et les lumières,
    // dessinées en 8 × 8, 10 × 10 et 12 × 12, le double de leur plus grand usage.
    const cas tableau[] = {{"vorn.bmp", 2 * FENETRE_X, 2 * FENETRE_Y},
                           {"mobile.bmp", 20, 20},
                           {"lumiereVerte.bmp", 24, 24},
                           {"lumiereRouge.bmp", 24, 24},
                           {"lumiereJaune.bmp", 24, 24},
                           {"lumiereOrange.bmp", 24, 24}};
    for (const cas &c : tableau) {
        image im;
        ASSERT_TRUE(lit(c.nom, im));
        EXPECT_EQ(c.largeur, im.largeur) << c.nom;
        EXPECT_EQ(c.hauteur, im.hauteur) << c.nom;
    }
}

// Copiée en mode MOD, la masse multiplie le fond : hors de la perle, le blanc
// exact le laisse intact ; la perle elle-même doit l'assombrir nettement.
TEST(Images, LaMasseNeTouchePasLeFondHorsDeLaPerle)
{
    image m;
    ASSERT_TRUE(lit("mobile.bmp", m));
    const pixel blanc = {255, 255, 255};
    for (int x : {0, m.largeur - 1})
        for (int y : {0, m.hauteur - 1})
            EXPECT_TRUE(memeTeinte(blanc, m.at(x, y), 0, "coin de mobile.bmp"));
    EXPECT_LT(luminance(m.at(m.largeur / 2, m.hauteur / 2 + 2)), 150);
}

// Les lumières sont copiées opaques : leur bord doit avoir la teinte du fond
// qui les entoure, à chaque place où le programme les pose, curseur compris.
TEST(Images, LesLumieresSeFondentDansLeursDouilles)
{
    image fond;
    ASSERT_TRUE(lit("vorn.bmp", fond));
    const char *noms[4] = {"lumiereVerte.bmp", "lumiereRouge.bmp", "lumiereJaune.bmp",
                           "lumiereOrange.bmp"};
    image lumieres[4];
    for (int k = 0; k < 4; k++)
        ASSERT_TRUE(lit(noms[k], lumieres[k]));
    const pixel douille = lumieres[0].at(0, 0);
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 24; i++)
            for (int e : {0, 23}) {
                EXPECT_TRUE(memeTeinte(douille, lumieres[k].at(i, e), 0, noms[k]));
                EXPECT_TRUE(memeTeinte(douille, lumieres[k].at(e, i), 0, noms[k]));
            }

    const commandes c = panneauInitial();
    // Coins haut-gauche des carrés de 12 × 12 où une lumière peut paraître.
    struct place {
        int x, y;
        std::string quoi;
    };
    std::vector<place> places;
    const int haut = c.lumiereBasY - 6;
    for (int j : {0, 1, 3, 4, 7, 8})
        places.push_back({c.boutonBasX[j] - 6, haut, "lumière du bouton " + std::to_string(j)});
    for (int pasParTic = 1; pasParTic <= 601; pasParTic++) {
        if (pasParTic == 100)
            continue;
        const double x =
            pasParTic <= 99
                ? pasParTic * static_cast<double>(c.curseurPenteBas) + c.curseurOrigineBas
                : pasParTic * static_cast<double>(c.curseurPenteHaut) + c.curseurOrigineHaut;
        places.push_back(
            {numeriqueTronque(x), haut, "curseur à pasParTic " + std::to_string(pasParTic)});
    }
    // Le pourtour de la copie, coins exclus : les pixels de la fenêtre qui la bordent.
    for (const place &p : places)
        for (int i = 0; i < 12; i++) {
            EXPECT_TRUE(
                memeTeinte(douille, pixelFenetre(fond, p.x + i, p.y - 1), TOL_OCTET, p.quoi));
            EXPECT_TRUE(
                memeTeinte(douille, pixelFenetre(fond, p.x + i, p.y + 12), TOL_OCTET, p.quoi));
            EXPECT_TRUE(
                memeTeinte(douille, pixelFenetre(fond, p.x - 1, p.y + i), TOL_OCTET, p.quoi));
            EXPECT_TRUE(
                memeTeinte(douille, pixelFenetre(fond, p.x + 12, p.y + i), TOL_OCTET, p.quoi));
        }
}

// La marque des boutons de droite est la masse multipliée par le fond : sous
// elle, la douille doit être claire pour qu'elle se voie.
TEST(Images, LesDouillesDeDroiteSontClairesSousLaMarque)
{
    image fond;
    ASSERT_TRUE(lit("vorn.bmp", fond));
    const commandes c = panneauInitial();
    for (int i = 0; i < BOUTONS_DROITE; i++)
        for (int dy = -3; dy <= 2; dy++)
            for (int dx = -3; dx <= 2; dx++) {
                const pixel p = pixelFenetre(fond, c.boutonX + dx, c.boutonY[i] + dy);
                EXPECT_GE(std::min({p.r, p.g, p.b}), 170)
                    << "bouton " << i << " en (" << dx << ", " << dy << ")";
            }
}

// La légende d'une boîte de courbes s'écrit sous elle, sans déborder vers la
// boîte voisine ni vers le panneau : au-delà du bord droit de la boîte, la
// bande de la légende reste du fond clair.
TEST(Images, LaLegendeDeChaqueBoiteTientSousSaBoite)
{
    image fond;
    ASSERT_TRUE(lit("vorn.bmp", fond));
    const commandes c = panneauInitial();
    auto k = std::make_unique<capteurs>();
    capteursInitialise(k.get());
    capteursChangeFenetre(k.get(), FENETRE_X, FENETRE_Y);
    const capteur &gauche = k->capteur[0], &droite = k->capteur[3];
    const int milieu = gauche.origineY + (c.limiteBas - gauche.origineY) / 2;
    struct bande {
        const capteur *boite;
        int finLibre; // premier pixel où autre chose peut paraître
        const char *nom;
    };
    // Les chiffres de la boîte de droite et l'ombre du panneau commencent là.
    const bande bandes[] = {{&gauche, droite.origineX - 16, "légende de gauche"},
                            {&droite, c.limiteDroite - 10, "légende de droite"}};
    for (const bande &b : bandes) {
        const int x0 = b.boite->origineX, x1 = b.boite->origineX + b.boite->largeur;
        int encre = 0, debord = 0;
        for (int y = milieu - 4; y <= milieu + 4; y++) {
            for (int x = x0; x < x1; x++)
                encre += luminance(pixelFenetre(fond, x, y)) < 150;
            for (int x = x1 + 1; x < b.finLibre; x++)
                debord += luminance(pixelFenetre(fond, x, y)) < 200;
        }
        EXPECT_GT(encre, 50) << b.nom << " absente";
        EXPECT_EQ(0, debord) << b.nom << " déborde de sa boîte";
    }
}

// La chaîne, ses tiges bleu sombre et jaunes, ses faces grises et ses traits
// presque noirs, se dessine au-dessus des courbes sur un fond clair et calme.
TEST(Images, LaZoneDeLaChaineEstClaireEtCalme)
{
    image fond;
    ASSERT_TRUE(lit("vorn.bmp", fond));
    const commandes c = panneauInitial();
    auto k = std::make_unique<capteurs>();
    capteursInitialise(k.get());
    capteursChangeFenetre(k.get(), FENETRE_X, FENETRE_Y);
    const int basChaine = k->capteur[0].origineY - k->capteur[0].hauteur - 4;
    int plusSombre = 255, plusClair = 0;
    for (int y = 0; y < basChaine; y++)
        for (int x = 0; x < c.limiteDroite - 4; x++) {
            const int l = luminance(pixelFenetre(fond, x, y));
            plusSombre = std::min(plusSombre, l);
            plusClair = std::max(plusClair, l);
        }
    EXPECT_GE(plusSombre, 200);
    EXPECT_LE(plusClair - plusSombre, 30);
}

} // namespace
