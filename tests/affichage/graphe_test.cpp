// tests/affichage/graphe_test.cpp — les points projetés retirés et remis
// avec la chaîne, et le cycle du mode de dessin du support.
#include "affichage/graphe.h"
#include "commun.h"

#include <memory>
#include <string>

namespace
{

// Le graphe a une place par pendule de la plus longue chaîne.
static_assert(POINTS_GRAPHE == PARAMETRE_NOMBRE.maximum, "un point par pendule");

// Création et suppression annoncent chacune sur son canal, et ne laissent
// aucun point projeté d'avant : le dessin ne montrerait pas une chaîne
// disparue. Le reste du graphe (support, coins, vue) est laissé.
TEST(GrapheCreation, MessagesEtPlusAucunPointProjete)
{
    auto g = std::make_unique<graphe>();
    g->support = 1;
    g->supportX[3] = 77;
    g->vueDessous = 1;

    g->nombre = POINTS_GRAPHE; // des points d'une projection passée
    {
        captureConsole creation;
        grapheCreation(g.get());
        EXPECT_EQ("Graphe créé\n", creation.erreur());
        EXPECT_EQ("", creation.sortie());
    }
    EXPECT_EQ(0, g->nombre);

    for (int avant : {150, 0}) {
        SCOPED_TRACE(avant);
        g->nombre = avant;
        // Sans point, la suppression annonce quand même.
        const std::string sortie = sortieDe([&] { grapheSuppression(g.get()); });
        EXPECT_EQ("Graphe supprimé\n", sortie);
        EXPECT_EQ(0, g->nombre);
    }
    EXPECT_EQ("", erreurDe([&] { grapheSuppression(g.get()); }));
    EXPECT_EQ(1, g->support);
    EXPECT_EQ(77, g->supportX[3]);
    EXPECT_EQ(1, g->vueDessous);
}

TEST(GrapheSupport, CycleDeQuatreDepuisTransparent)
{
    graphe g{};
    // From -1 the four calls give 1, 0, -1 and 1 again. The cycle has three modes, and the fourth
    // call shows that it closes.
    g.support = -1;
    std::string sortie = sortieDe([&] {
        for (int i = 0; i < 4; i++)
            grapheChangeSupport(&g);
    });
    EXPECT_EQ("Support plein\nSupport invisible\nSupport transparent\nSupport plein\n", sortie);
    EXPECT_EQ(1, g.support);
}

TEST(GrapheSupport, ToutAutreModeRevientAuPlein)
{
    // The first three rows are the cycle itself. The values 7 and -5 lie outside it and must join
    // it at 1 rather than being decremented.
    struct {
        int avant, apres;
        const char *message;
    } const cas[] = {{1, 0, "Support invisible\n"},
                     {0, -1, "Support transparent\n"},
                     {-1, 1, "Support plein\n"},
                     {7, 1, "Support plein\n"},
                     {-5, 1, "Support plein\n"}};
    for (const auto &c : cas) {
        graphe g{};
        g.support = c.avant;
        EXPECT_EQ(c.message, sortieDe([&] { grapheChangeSupport(&g); })) << c.avant;
        EXPECT_EQ(c.apres, g.support) << c.avant;
    }
}

} // namespace
