// tests/affichage/graphe_test.cpp — l'anneau des points projetés et le cycle
// du mode de dessin du support.
#include "affichage/graphe.h"
#include "commun.h"

#include <string>

namespace
{

// Vérifie les liens de l'anneau et sa longueur, parcourue dans les deux sens.
void verifieAnneau(const pointGraphe *premier, int attendu)
{
    // ASSERT_ macros return only from this helper, not from the calling test, so a caller carries
    // on after a broken ring. The caller must pass a non-null first point.
    int avant = 0;
    const pointGraphe *p = premier;
    // A do/while is needed because the stop condition already holds at the start. With one point
    // it still runs once and counts 1. The bound is checked inside the loop, so a ring that never
    // comes back to premier stops at attendu + 1 steps instead of looping forever.
    do {
        ASSERT_EQ(p, p->suivant->precedent);
        ASSERT_EQ(p, p->precedent->suivant);
        p = p->suivant;
        avant++;
        ASSERT_LE(avant, attendu) << "l'anneau ne revient pas au premier";
    } while (p != premier);
    int arriere = 0;
    p = premier;
    do {
        p = p->precedent;
        arriere++;
        ASSERT_LE(arriere, attendu);
    } while (p != premier);
    EXPECT_EQ(attendu, avant);
    EXPECT_EQ(attendu, arriere);
}

TEST(GrapheAnneau, LongueurEtLiensDansLesDeuxSens)
{
    // One point is its own neighbour on both sides, and with two points suivant and precedent are
    // the same point. From three on, the two directions differ.
    for (int nombre : {1, 2, 3, 150, 601}) {
        SCOPED_TRACE(nombre);
        pointGraphe *premier = pointCreationGraphe(nombre);
        ASSERT_NE(nullptr, premier);
        verifieAnneau(premier, nombre);
        suppressionGraphe(&premier);
        EXPECT_EQ(nullptr, premier);
    }
}

TEST(GrapheAnneau, UnPointBoucleSurLuiMeme)
{
    pointGraphe *premier = pointCreationGraphe(1);
    ASSERT_NE(nullptr, premier);
    EXPECT_EQ(premier, premier->suivant);
    EXPECT_EQ(premier, premier->precedent);
    suppressionGraphe(&premier);
}

TEST(GrapheAnneau, InsertionJusteApresLePoint)
{
    pointGraphe *premier = pointCreationGraphe(3);
    // Read before the insertion, which overwrites premier->suivant. It is the only way to check
    // afterwards that the new point sits between the two old neighbours.
    pointGraphe *ancienSuivant = premier->suivant;
    pointGraphe *nouveau = creationSuivantGraphe(premier);
    ASSERT_NE(nullptr, nouveau);
    EXPECT_EQ(nouveau, premier->suivant);
    EXPECT_EQ(premier, nouveau->precedent);
    EXPECT_EQ(ancienSuivant, nouveau->suivant);
    EXPECT_EQ(nouveau, ancienSuivant->precedent);
    verifieAnneau(premier, 4);
    suppressionGraphe(&premier);
}

TEST(GrapheAnneau, SuppressionDesSuivantsGardeLePremier)
{
    pointGraphe *premier = pointCreationGraphe(5);
    // The pointer is passed by value, so premier stays valid. The remaining point loops on itself
    // and must still be freed below.
    suppressionSuivantsGraphe(premier);
    verifieAnneau(premier, 1);
    suppressionGraphe(&premier);
}

TEST(GrapheCreation, MessagesEtSuppression)
{
    graphe g{};
    g.premier = reinterpret_cast<pointGraphe *>(&g); // valeur quelconque, écrasée
    EXPECT_EQ("Graphe créé\n", erreurDe([&] { EXPECT_EQ(0, grapheCreation(&g, 150)); }));
    ASSERT_NE(nullptr, g.premier);
    verifieAnneau(g.premier, 150);
    EXPECT_EQ("Graphe supprimé\n", sortieDe([&] { EXPECT_EQ(0, grapheSuppression(&g)); }));
    EXPECT_EQ(nullptr, g.premier);
    // Sans anneau, la suppression ne libère rien mais annonce toujours.
    EXPECT_EQ("Graphe supprimé\n", sortieDe([&] { grapheSuppression(&g); }));
    EXPECT_EQ(nullptr, g.premier);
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
