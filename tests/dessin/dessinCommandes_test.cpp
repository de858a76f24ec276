// tests/dessin/dessinCommandes_test.cpp — le panneau dessiné sur un rendu
// logiciel : fond, marques, aiguilles, lumières du bas, curseur de vitesse.
#include "dessin/dessinCommandes.h"
#include "surface.h"

namespace
{

const SDL_Color MOBILE = {100, 150, 200, 255};
const SDL_Color VERTE = {0, 200, 0, 255};
const SDL_Color ROUGE = {200, 0, 0, 255};
const SDL_Color JAUNE = {230, 230, 0, 255};
const SDL_Color ORANGE = {255, 140, 0, 255};
const SDL_Color AIGUILLE = {255, 127, 40, 255};

class DessinCommandes : public SurfaceDessin
{
  protected:
    commandes c{};

    void SetUp() override
    {
        SurfaceDessin::SetUp();
        // De petites images unies : les sondes ne dépendent pas des vraies.
        g.imageFond = texturePleine(BLANC);
        g.mobile = texturePleine(MOBILE, 10);
        SDL_SetTextureBlendMode(g.mobile, SDL_BLENDMODE_MOD);
        g.lumiereVerte = texturePleine(VERTE);
        g.lumiereRouge = texturePleine(ROUGE);
        g.lumiereJaune = texturePleine(JAUNE);
        g.lumiereOrange = texturePleine(ORANGE);

        // Quelques positions du panneau d'une fenêtre de 868 × 626.
        c.rotatifX = 775;
        const int rotatifY[ROTATIFS] = {71, 183, 297, 407, 489};
        for (int k = 0; k < ROTATIFS; k++)
            c.rotatifY[k] = rotatifY[k];
        c.boutonX = 837;
        for (int i = 0; i < BOUTONS_DROITE; i++)
            c.boutonY[i] = 30 + 30 * i;
        c.lumiereBasY = 601;
        for (int j = 0; j < BOUTONS_BAS; j++)
            c.boutonBasX[j] = 40 + 30 * j;
        c.curseurX = 500;
    }
};

TEST_F(DessinCommandes, LeFondCouvreToutEtEffaceLaTramePrecedente)
{
    efface(ROUGE);
    graphiqueCommandes(&g, &c);
    EXPECT_EQ(BLANC, pixel(0, 0));
    EXPECT_EQ(BLANC, pixel(LARGEUR - 1, HAUTEUR - 1));
    EXPECT_EQ(BLANC, pixel(400, 300));
}

TEST_F(DessinCommandes, LeFondSuitLaTailleDeLaFenetreEtLImage)
{
    // Deux trames de suite à la même taille, puis une fenêtre plus étroite,
    // puis une autre image : chaque trame montre le fond du moment.
    graphiqueCommandes(&g, &c);
    efface(ROUGE);
    graphiqueCommandes(&g, &c);
    EXPECT_EQ(BLANC, pixel(LARGEUR - 1, 300));

    efface(ROUGE);
    g.fenetreX = 434;
    graphiqueCommandes(&g, &c);
    EXPECT_EQ(BLANC, pixel(433, 300));
    EXPECT_EQ(ROUGE, pixel(434, 300));

    g.fenetreX = LARGEUR;
    g.imageFond = texturePleine(VERTE);
    graphiqueCommandes(&g, &c);
    EXPECT_EQ(VERTE, pixel(0, 0));
    EXPECT_EQ(VERTE, pixel(LARGEUR - 1, HAUTEUR - 1));
}

TEST_F(DessinCommandes, MarqueDeDixPixelsAuxBoutonsActifsSeulement)
{
    c.lumiere[BOUTON_FIXE_LIBRE] = LUMIERE_ALLUMEE;
    c.lumiere[BOUTON_ANTIKINK] = LUMIERE_ALLUMEE;
    graphiqueCommandes(&g, &c);
    // Le bouton fixe – libre : centre (837, 120), carré de (832, 115) à (841, 124).
    EXPECT_EQ(MOBILE, pixel(832, 115));
    EXPECT_EQ(MOBILE, pixel(841, 124));
    EXPECT_EQ(BLANC, pixel(831, 115));
    EXPECT_EQ(BLANC, pixel(842, 125));
    EXPECT_EQ(MOBILE, pixel(837, 510));
    EXPECT_EQ(BLANC, pixel(837, 150)); // la dissipation uniforme, éteinte
}

TEST_F(DessinCommandes, AiguillesDeTroisPixelsEnCouleurAiguille)
{
    c.aiguilleX[0] = 0; // droit vers le haut
    c.aiguilleY[0] = -20;
    c.aiguilleX[2] = 15; // vers la droite
    c.aiguilleY[2] = 0;
    graphiqueCommandes(&g, &c);
    for (int x : {774, 775, 776})
        EXPECT_EQ(AIGUILLE, pixel(x, 61)) << x;
    EXPECT_EQ(AIGUILLE, pixel(775, 71));
    EXPECT_EQ(AIGUILLE, pixel(775, 51)); // pointe décalée vers le haut
    EXPECT_EQ(BLANC, pixel(773, 61));
    EXPECT_EQ(BLANC, pixel(777, 61));
    for (int y : {296, 297, 298})
        EXPECT_EQ(AIGUILLE, pixel(785, y)) << y;
    EXPECT_EQ(BLANC, pixel(785, 295));
    EXPECT_EQ(BLANC, pixel(785, 299));
    EXPECT_EQ(AIGUILLE, couleurDeTrace());
}

TEST_F(DessinCommandes, LumieresDuBasVerteEtRouge)
{
    c.lumiereBas[BOUTON_BAS_ROTATION_0] = LUMIERE_ALLUMEE;
    c.lumiereBas[BOUTON_BAS_PAUSE] = LUMIERE_ROUGE;
    c.lumiereBas[BOUTON_BAS_MOTIF_2] = LUMIERE_REPERE_VITESSE; // pas une lumière
    graphiqueCommandes(&g, &c);
    // Le bouton de la rotation 0 en x 100 : carré de (94, 595) à (105, 606).
    EXPECT_EQ(VERTE, pixel(94, 595));
    EXPECT_EQ(VERTE, pixel(105, 606));
    EXPECT_EQ(BLANC, pixel(106, 607));
    EXPECT_EQ(BLANC, pixel(93, 594));
    EXPECT_EQ(ROUGE, pixel(250, 601));
    EXPECT_EQ(BLANC, pixel(400, 601));
    EXPECT_EQ(BLANC, pixel(130, 601)); // la rotation -1, éteinte
}

TEST_F(DessinCommandes, CurseurDeVitesseOrangeAuxBoutsJauneEntre)
{
    struct cas {
        const char *nom;
        int repere; // le bouton qui porte le repère de vitesse, ou -1 : aucun
        bool visible;
        SDL_Color couleur;
    };
    const cas CAS[] = {
        {"1 pas par tic", BOUTON_BAS_FOIS_032, true, ORANGE},
        {"601 pas par tic", BOUTON_BAS_FOIS_31, true, ORANGE},
        {"50 pas par tic", BOUTON_BAS_FOIS_091, true, JAUNE},
        {"300 pas par tic", BOUTON_BAS_FOIS_11, true, JAUNE},
        {"100 pas par tic", -1, false, BLANC},
    };
    for (const cas &k : CAS) {
        SCOPED_TRACE(k.nom);
        for (int j = 0; j < BOUTONS_BAS; j++)
            c.lumiereBas[j] = LUMIERE_ETEINTE;
        if (k.repere >= 0)
            c.lumiereBas[k.repere] = LUMIERE_REPERE_VITESSE;
        graphiqueCommandes(&g, &c);
        EXPECT_EQ(k.couleur, pixel(500, 595));
        EXPECT_EQ(k.couleur, pixel(511, 606));
        EXPECT_EQ(BLANC, pixel(512, 607));
        EXPECT_EQ(BLANC, pixel(499, 601));
    }
}

TEST_F(DessinCommandes, SansImagesLesAiguillesSeules)
{
    // Des textures absentes ne dessinent rien ; le reste est dessiné.
    g.imageFond = g.mobile = g.lumiereVerte = g.lumiereRouge = nullptr;
    g.lumiereJaune = g.lumiereOrange = nullptr;
    c.lumiere[BOUTON_PERIODIQUE] = LUMIERE_ALLUMEE;
    c.lumiereBas[BOUTON_BAS_ROTATION_3] = LUMIERE_ALLUMEE;
    c.lumiereBas[BOUTON_BAS_FOIS_032] = LUMIERE_REPERE_VITESSE;
    c.aiguilleY[1] = 20;
    graphiqueCommandes(&g, &c);
    EXPECT_EQ(FOND_TEST, pixel(837, 30));
    EXPECT_EQ(FOND_TEST, pixel(40, 601));
    EXPECT_EQ(FOND_TEST, pixel(505, 601));
    EXPECT_EQ(AIGUILLE, pixel(775, 193));
}

} // namespace
