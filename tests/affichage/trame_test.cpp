// tests/affichage/trame_test.cpp — la dernière trame retenue : une trame est
// à dessiner dès que change un seul des membres que le dessin lit, et
// seulement alors ; la souris et ce que le dessin ignore n'y font rien.
#include "affichage/trame.h"
#include "commun.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility> // std::swap()
#include <vector>

namespace
{

// Ce qu'un tic donne à dessiner : les points projetés, le panneau, les
// courbes, la taille de la fenêtre.
struct vue {
    graphe projetes{};
    commandes panneau{};
    capteurs courbes{};
    int largeur = 868, hauteur = 626;

    explicit vue(int n)
    {
        for (int i = 0; i < n; i++) {
            pointGraphe &p = projetes.points[i];
            p.masseX = 10 + i;
            p.masseY = 200 - i;
            p.axeX = 10 + i;
            p.axeY = 100;
            p.sinus = 0.01f * static_cast<float>(i);
        }
        projetes.nombre = n;
        projetes.support = -1;
        for (int i = 0; i < COINS_SUPPORT; i++) {
            projetes.supportX[i] = 30 * i;
            projetes.supportY[i] = 20 * i;
        }
        commandesInitialise(&panneau, largeur, hauteur);
        commandesSouris(&panneau, 100, 100);
        capteursInitialise(&courbes);
        capteursChangeFenetre(&courbes, largeur, hauteur);
    }
    int aFaire(trame *t)
    {
        return trameAFaire(t, &projetes, &panneau, &courbes, largeur, hauteur);
    }
};

TEST(Trame, ChaqueMembreDessineChangeLaTrameLaSourisNon)
{
    struct cas {
        const char *nom;
        std::function<void(vue &)> change;
        int aFaire;
    };
    const std::vector<cas> CAS = {
        {"rien", [](vue &) {}, 0},
        {"souris au-dessus d'un bouton",
         [](vue &v) {
             commandesSouris(&v.panneau, v.panneau.boutonX, v.panneau.boutonY[BOUTON_FIXE_LIBRE]);
         },
         0},
        {"souris hors de la fenêtre", [](vue &v) { commandesSouris(&v.panneau, -50, 9000); }, 0},
        {"largeur", [](vue &v) { v.largeur++; }, 1},
        {"hauteur", [](vue &v) { v.hauteur--; }, 1},
        {"aiguille", [](vue &v) { v.panneau.aiguilleX[2]++; }, 1},
        {"marque", [](vue &v) { v.panneau.lumiere[BOUTON_ANTIKINK] = LUMIERE_ALLUMEE; }, 1},
        {"lumière du bas", [](vue &v) { v.panneau.lumiereBas[BOUTON_BAS_PAUSE] = LUMIERE_ROUGE; },
         1},
        {"curseur", [](vue &v) { v.panneau.curseurX++; }, 1},
        {"disposition", [](vue &v) { commandesInitialise(&v.panneau, 900, 626); }, 1},
        {"courbe", [](vue &v) { v.courbes.capteur[3].courbe[1][127].y--; }, 1},
        {"masse", [](vue &v) { v.projetes.points[77].masseY++; }, 1},
        {"axe", [](vue &v) { v.projetes.points[0].axeX--; }, 1},
        {"sinus",
         [](vue &v) {
             v.projetes.points[149].sinus = std::nextafter(v.projetes.points[149].sinus, 1.0f);
         },
         1},
        {"coin du support", [](vue &v) { v.projetes.supportY[13]++; }, 1},
        {"mode du support", [](vue &v) { v.projetes.support = 1; }, 1},
        {"vue du dessous", [](vue &v) { v.projetes.vueDessous = 1; }, 1},
        {"vue du côté du bloc", [](vue &v) { v.projetes.vueCoteSupport = 1; }, 1},
        {"vue du côté -y", [](vue &v) { v.projetes.vueCoteNegatif = 1; }, 1},
        // L'ordre compte : les pendules proches sont tracés en dernier.
        {"deux points échangés",
         [](vue &v) { std::swap(v.projetes.points[3], v.projetes.points[4]); }, 1},
        {"aucun point projeté", [](vue &v) { v.projetes.nombre = 0; }, 1},
        // Au-delà du nombre, des restes d'une chaîne plus longue : pas dessinés.
        {"point au-delà du dernier", [](vue &v) { v.projetes.points[150].masseX = 7; }, 0},
        {"masse, cosinus et points du modèle : non dessinés",
         [](vue &v) {
             v.projetes.points[9].cosinus = 0.5f;
             v.projetes.points[9].pointMasse.y = 3.0f;
             v.projetes.points[9].pointAxe.x = 2.0f;
         },
         0},
    };
    for (const cas &k : CAS) {
        SCOPED_TRACE(k.nom);
        auto v = std::make_unique<vue>(150);
        auto t = std::make_unique<trame>();
        EXPECT_EQ(1, v->aFaire(t.get())) << "la première trame";
        EXPECT_EQ(0, v->aFaire(t.get())) << "la même, aussitôt";
        k.change(*v);
        EXPECT_EQ(k.aFaire, v->aFaire(t.get()));
        EXPECT_EQ(0, v->aFaire(t.get())) << "retenue";
    }
}

TEST(Trame, UnPointDeMoinsOuDePlusEtSinusNaN)
{
    auto t = std::make_unique<trame>();
    auto court = std::make_unique<vue>(150), long_ = std::make_unique<vue>(151);
    EXPECT_EQ(1, court->aFaire(t.get()));
    EXPECT_EQ(1, long_->aFaire(t.get())) << "un point de plus";
    EXPECT_EQ(1, court->aFaire(t.get())) << "un point de moins";
    // Un angle emballé donne un sinus NaN : il se compare à lui-même.
    court->projetes.points[5].sinus = std::nanf("");
    EXPECT_EQ(1, court->aFaire(t.get()));
    EXPECT_EQ(0, court->aFaire(t.get()));
}

TEST(Trame, OublieeLaTrameSuivanteEstDessinee)
{
    auto v = std::make_unique<vue>(150);
    auto t = std::make_unique<trame>();
    v->aFaire(t.get());
    trameOublie(t.get());
    EXPECT_EQ(1, v->aFaire(t.get()));
    EXPECT_EQ(0, v->aFaire(t.get()));
}

// La plus longue chaîne tient toute dans la trame : retenue, et son dernier
// point compte comme les autres.
TEST(Trame, LaPlusLongueChaineEstRetenueJusquASonDernierPoint)
{
    auto v = std::make_unique<vue>(POINTS_GRAPHE);
    auto t = std::make_unique<trame>();
    EXPECT_EQ(1, v->aFaire(t.get()));
    EXPECT_EQ(0, v->aFaire(t.get()));
    v->projetes.points[POINTS_GRAPHE - 1].axeY++;
    EXPECT_EQ(1, v->aFaire(t.get()));
    EXPECT_EQ(0, v->aFaire(t.get()));
}

} // namespace
