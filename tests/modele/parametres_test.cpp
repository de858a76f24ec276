// tests/modele/parametres_test.cpp — la table des paramètres face aux nombres
// écrits en toutes lettres (les autres essais lisent la table : une entrée
// fausse n'est prise qu'ici), les modes nommés, et les comparaisons selon
// l'usage : float ou double, bornes comprises ou exclues.
#include "commun.h"

#include "modele/constantes.h"
#include "modele/parametres.h"

#include <cmath> // NAN, INFINITY

namespace
{

bool memes(inclusion a, inclusion b)
{
    return a.minimum == b.minimum && a.maximum == b.maximum;
}

TEST(Parametres, ReelsSelonLesNombresConvenus)
{
    struct Cas {
        const parametreReel *p;
        const char *nom;
        float defaut; // le float le plus proche du décimal
        double defautDecimal, minimum, maximum;
        inclusion accepte, change;
    };
    const Cas cas[] = {
        {&PARAMETRE_DT, "dt", 0.0011f, 0.0011, 0.000299, 0.00301, COMPRISES, COMPRISES},
        {&PARAMETRE_CHRONO, "chrono", 0.0f, 0, -INFINITY, INFINITY, EXCLUES, EXCLUES},
        {&PARAMETRE_AMPLITUDE, "amplitude", 0.77f, 0.77, 0.077, 7.7, COMPRISES, EXCLUES},
        {&PARAMETRE_FREQUENCE, "frequence", 2.4459968f, 2.4459968, 0.077, 77.7, COMPRISES, EXCLUES},
        {&PARAMETRE_PHI, "phi", 0.0f, 0, -307.87608005182, 307.87608005182, COMPRISES, COMPRISES},
        {&PARAMETRE_COURANT, "courantJosephson", 2.4459968f, 2.4459968, 0.077, 77.7, COMPRISES,
         COMPRISES},
        {&PARAMETRE_DELTA_DEPHASAGE, "deltaDephasage", 0.0f, 0, -6.28318530718, 6.28318530718,
         COMPRISES, COMPRISES},
        {&PARAMETRE_DEPHASAGE_INJECTE, "dephasage", 0.0f, 0, -12.56637061436, 12.56637061436,
         EXCLUES, EXCLUES},
        {&PARAMETRE_DEPHASAGE, "dephasage", 0.0f, 0, -307.87608005182, 307.87608005182, COMPRISES,
         EXCLUES},
        {&PARAMETRE_MASSE, "masse", 1.0f, 1, 0.7, 77.7, COMPRISES, EXCLUES},
        {&PARAMETRE_LONGUEUR, "longueur", 1.0f, 1, 1, 1, COMPRISES, COMPRISES},
        {&PARAMETRE_COUPLAGE, "couplage", 3.1448529f, 3.144852937738107, 0.099, 99.9, COMPRISES,
         EXCLUES},
        {&PARAMETRE_GRAVITATION, "gravitation", 9.81f, 9.81, 0.07, 77.7, COMPRISES, EXCLUES},
        {&PARAMETRE_DISSIPATION, "dissipation", 3.316459f, 3.316459, 0.033, 333.3, COMPRISES,
         EXCLUES},
    };
    ASSERT_EQ(sizeof cas / sizeof cas[0], sizeof PARAMETRES_REELS / sizeof PARAMETRES_REELS[0]);
    for (size_t i = 0; i < sizeof cas / sizeof cas[0]; i++) {
        const Cas &c = cas[i];
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.p, PARAMETRES_REELS[i]);
        EXPECT_STREQ(c.nom, c.p->nom);
        EXPECT_EQ(c.defautDecimal, c.p->defaut);
        EXPECT_EQ(c.defaut, parametreDefaut(c.p));
        EXPECT_EQ(c.minimum, c.p->minimum);
        EXPECT_EQ(c.maximum, c.p->maximum);
        EXPECT_TRUE(memes(c.accepte, c.p->accepte));
        EXPECT_TRUE(memes(c.change, c.p->change));
    }
    // Les défauts tels que les floats les rangent.
    EXPECT_TRUE(procheDe(0.7699999809, parametreDefaut(&PARAMETRE_AMPLITUDE), 1e-10));
    EXPECT_TRUE(procheDe(2.4459967613, parametreDefaut(&PARAMETRE_FREQUENCE), 1e-10));
    EXPECT_TRUE(procheDe(9.8100004196, parametreDefaut(&PARAMETRE_GRAVITATION), 1e-10));
    EXPECT_TRUE(procheDe(3.3164589405, parametreDefaut(&PARAMETRE_DISSIPATION), 1e-10));
}

TEST(Parametres, EntiersEtModesSelonLesNombresConvenus)
{
    struct Cas {
        const parametreEntier *p;
        const char *nom;
        int defaut, minimum, maximum;
    };
    const Cas cas[] = {
        {&PARAMETRE_GENERATEUR, "generateur", 0, 0, 3},
        {&PARAMETRE_ETAT_JOSEPHSON, "etatJosephson", 0, 0, 1},
        {&PARAMETRE_FLUXON, "fluxon", 0, 0, 1},
        {&PARAMETRE_NOMBRE, "nombre", 150, 2, 601},
        {&PARAMETRE_EQUATION, "equation", 1, 1, 4},
        {&PARAMETRE_LIBRE_FIXE, "libreFixe", 1, 0, 4},
        {&PARAMETRE_MODE_DISSIPATION, "modeDissipation", 0, 0, 2},
        {&PARAMETRE_MODE_PAUSE, "modePause", 1, -1, 1},
        {&PARAMETRE_DUREE, "duree", 100, 1, 601},
        {&PARAMETRE_SOLITON, "soliton", 0, -48, 48},
        {&PARAMETRE_SUPPORT, "support", -1, -1, 1},
    };
    ASSERT_EQ(sizeof cas / sizeof cas[0], sizeof PARAMETRES_ENTIERS / sizeof PARAMETRES_ENTIERS[0]);
    for (size_t i = 0; i < sizeof cas / sizeof cas[0]; i++) {
        const Cas &c = cas[i];
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.p, PARAMETRES_ENTIERS[i]);
        EXPECT_STREQ(c.nom, c.p->nom);
        EXPECT_EQ(c.defaut, c.p->defaut);
        EXPECT_EQ(c.minimum, c.p->minimum);
        EXPECT_EQ(c.maximum, c.p->maximum);
    }
    EXPECT_EQ(240, FOND_DEFAUT);

    // Les modes, tels que les fichiers et les enregistrements les rangent.
    const int modes[][2] = {
        {0, LIMITES_PERIODIQUES},
        {1, EXTREMITES_LIBRES},
        {2, EXTREMITES_FIXES},
        {3, PREMIER_LIBRE_DERNIER_FIXE},
        {4, PREMIER_FIXE_DERNIER_LIBRE},
        {0, DISSIPATION_NULLE},
        {1, DISSIPATION_UNIFORME},
        {2, DISSIPATION_ABSORBANTE},
        {1, EQUATION_SINUS},
        {2, EQUATION_HARMONIQUE},
        {3, EQUATION_RESSORTS},
        {4, EQUATION_RESSORTS_BIS},
        {0, GENERATEUR_ETEINT},
        {1, GENERATEUR_SINUS},
        {2, GENERATEUR_CARRE},
        {3, GENERATEUR_IMPULSION},
        {-1, GENERATEUR_BASCULE},
    };
    for (const auto &m : modes)
        EXPECT_EQ(m[0], m[1]);

    // Les constantes dont les résultats dépendent, à leur décimale près.
    EXPECT_EQ(6.28318530718, DEUXPI);
    EXPECT_EQ(3.14159265359, PI);
    EXPECT_EQ(307.87608005182, DEPHASAGE_MAX);
}

// Chaque défaut est une valeur que son accesseur accepte : un chargement
// qui le relit le garde.
TEST(Parametres, DefautsDansLeursBornes)
{
    for (const parametreReel *p : PARAMETRES_REELS) {
        SCOPED_TRACE(p->nom);
        EXPECT_TRUE(parametreAccepte(p, parametreDefaut(p)));
        EXPECT_TRUE(parametreAccepteDouble(p, p->defaut));
        EXPECT_LE(p->minimum, p->maximum);
    }
    for (const parametreEntier *p : PARAMETRES_ENTIERS) {
        SCOPED_TRACE(p->nom);
        EXPECT_TRUE(parametreEntierAccepte(p, p->defaut));
    }
}

// Les trois façons de comparer : le float aux bornes arrondies au float
// (accesseurs), le double aux bornes décimales (option dt, couplage par
// pendule) et le produit en double selon l'inclusion du changement.
TEST(Parametres, ComparaisonsSelonLUsage)
{
    struct Cas {
        const char *nom;
        const parametreReel *p;
        float x;
        bool accepte, accepteDouble, change;
    };
    const Cas cas[] = {
        // 0.00301f est un peu au-dessus de 0.00301 : pris en float seulement.
        {"dt 0.00301f", &PARAMETRE_DT, 0.00301f, true, false, false},
        {"dt 0.000299f", &PARAMETRE_DT, 0.000299f, true, true, true},
        {"dt 0.0031", &PARAMETRE_DT, 0.0031f, false, false, false},
        // 0.7f est un peu au-dessous de 0.7 ; le changement exclut la borne.
        {"masse 0.7f", &PARAMETRE_MASSE, 0.7f, true, false, false},
        {"masse 77.7f", &PARAMETRE_MASSE, 77.7f, true, true, true},
        {"masse 1", &PARAMETRE_MASSE, 1.0f, true, true, true},
        {"masse 78", &PARAMETRE_MASSE, 78.0f, false, false, false},
        {"masse NaN", &PARAMETRE_MASSE, NAN, false, false, false},
        // Le courant garde ses bornes dans le changement.
        {"courant 77.7f", &PARAMETRE_COURANT, 77.7f, true, true, true},
        {"courant 0.077f", &PARAMETRE_COURANT, 0.077f, true, false, false},
        {"amplitude 7.7f", &PARAMETRE_AMPLITUDE, 7.7f, true, true, true}, // 7.7f < 7.7
        {"longueur 1", &PARAMETRE_LONGUEUR, 1.0f, true, true, true},
        {"longueur 1 + ulp", &PARAMETRE_LONGUEUR, 1.0000001f, false, false, false},
        // Bornes exclues partout : l'injection reste sous deux tours.
        {"injection 4π", &PARAMETRE_DEPHASAGE_INJECTE, static_cast<float>(12.56637061436), false,
         false, false},
        {"injection 12.5", &PARAMETRE_DEPHASAGE_INJECTE, 12.5f, true, true, true},
        {"chrono immense", &PARAMETRE_CHRONO, 1e30f, true, true, true},
        {"chrono infini", &PARAMETRE_CHRONO, INFINITY, false, false, false},
        {"chrono -infini", &PARAMETRE_CHRONO, -INFINITY, false, false, false},
        {"chrono NaN", &PARAMETRE_CHRONO, NAN, false, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.accepte, parametreAccepte(c.p, c.x));
        EXPECT_EQ(c.accepteDouble, parametreAccepteDouble(c.p, c.x));
        EXPECT_EQ(c.change, parametreChange(c.p, c.x));
    }
    // Les produits aux bornes exactes, en double.
    EXPECT_FALSE(parametreChange(&PARAMETRE_AMPLITUDE, 7.7));
    EXPECT_TRUE(parametreAccepteDouble(&PARAMETRE_AMPLITUDE, 7.7));
    EXPECT_FALSE(parametreChange(&PARAMETRE_MASSE, 77.7));
    EXPECT_TRUE(parametreChange(&PARAMETRE_MASSE, 77.69999999));
    EXPECT_TRUE(parametreChange(&PARAMETRE_COURANT, 0.077));

    const struct {
        int x;
        bool pris;
    } entiers[] = {{-1, false}, {0, true}, {4, true}, {5, false}};
    for (const auto &e : entiers)
        EXPECT_EQ(e.pris, parametreEntierAccepte(&PARAMETRE_LIBRE_FIXE, e.x)) << e.x;
}

} // namespace
