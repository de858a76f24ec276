// tests/modele/parametres_test.cpp — la table des paramètres face aux nombres
// écrits en toutes lettres (les autres essais lisent la table : une entrée
// fausse n'est prise qu'ici), les modes nommés, et les comparaisons selon
// l'usage : float ou double, bornes comprises ou exclues ; l'accesseur
// validant écrit une fois pour tous, selon le genre de chaque paramètre, face
// aux messages historiques.
#include "commun.h"

#include "modele/constantes.h"
#include "modele/parametres.h"
#include "modele/systeme.h" // l'accesseur commun et les membres décrits

#include <cmath> // NAN, INFINITY, nextafter()
#include <string>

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
        genreBornes bornes;
    };
    const Cas cas[] = {
        {&PARAMETRE_DT, "dt", 0.0011f, 0.0011, 0.000299, 0.00301, COMPRISES, COMPRISES,
         BORNES_VALEUR},
        {&PARAMETRE_CHRONO, "chrono", 0.0f, 0, -INFINITY, INFINITY, EXCLUES, EXCLUES,
         BORNES_VALEUR},
        {&PARAMETRE_AMPLITUDE, "amplitude", 0.77f, 0.77, 0.077, 7.7, COMPRISES, EXCLUES,
         BORNES_VALEUR},
        {&PARAMETRE_FREQUENCE, "frequence", 2.4459968f, 2.4459968, 0.077, 77.7, COMPRISES, EXCLUES,
         BORNES_VALEUR},
        {&PARAMETRE_PHI, "phi", 0.0f, 0, -307.87608005182, 307.87608005182, COMPRISES, COMPRISES,
         BORNES_VALEUR},
        {&PARAMETRE_COURANT, "courantJosephson", 2.4459968f, 2.4459968, 0.077, 77.7, COMPRISES,
         COMPRISES, BORNES_VALEUR_ABSOLUE},
        {&PARAMETRE_DELTA_DEPHASAGE, "deltaDephasage", 0.0f, 0, -6.28318530718, 6.28318530718,
         COMPRISES, COMPRISES, BORNES_VALEUR},
        {&PARAMETRE_DEPHASAGE_INJECTE, "dephasage", 0.0f, 0, -12.56637061436, 12.56637061436,
         EXCLUES, EXCLUES, BORNES_VALEUR},
        {&PARAMETRE_DEPHASAGE, "dephasage", 0.0f, 0, -307.87608005182, 307.87608005182, COMPRISES,
         EXCLUES, BORNES_VALEUR},
        {&PARAMETRE_MASSE, "masse", 1.0f, 1, 0.7, 77.7, COMPRISES, EXCLUES, BORNES_VALEUR},
        {&PARAMETRE_LONGUEUR, "longueur", 1.0f, 1, 1, 1, COMPRISES, COMPRISES, BORNES_VALEUR},
        {&PARAMETRE_COUPLAGE, "couplage", 3.1448529f, 3.144852937738107, 0.099, 99.9, COMPRISES,
         EXCLUES, BORNES_PAR_PENDULE},
        {&PARAMETRE_GRAVITATION, "gravitation", 9.81f, 9.81, 0.07, 77.7, COMPRISES, EXCLUES,
         BORNES_VALEUR},
        {&PARAMETRE_DISSIPATION, "dissipation", 3.316459f, 3.316459, 0.033, 333.3, COMPRISES,
         EXCLUES, BORNES_VALEUR},
        {&PARAMETRE_TORSION, "torsion", 0.0f, 0, -307.87608005182, 307.87608005182, EXCLUES,
         EXCLUES, BORNES_CHANGEMENT},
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
        EXPECT_EQ(c.bornes, c.p->bornes);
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
        genreEntier genre;
    };
    const Cas cas[] = {
        {&PARAMETRE_GENERATEUR, "generateur", 0, 0, 3, ENTIER_BORNES},
        {&PARAMETRE_ETAT_JOSEPHSON, "etatJosephson", 0, 0, 1, ENTIER_INTERRUPTEUR},
        {&PARAMETRE_FLUXON, "fluxon", 0, 0, 1, ENTIER_BORNES},
        {&PARAMETRE_NOMBRE, "nombre", 150, 2, 601, ENTIER_BORNES},
        {&PARAMETRE_EQUATION, "equation", 1, 1, 4, ENTIER_BORNES},
        {&PARAMETRE_LIBRE_FIXE, "libreFixe", 1, 0, 4, ENTIER_BORNES},
        {&PARAMETRE_MODE_DISSIPATION, "modeDissipation", 0, 0, 2, ENTIER_BORNES},
        {&PARAMETRE_MODE_PAUSE, "modePause", 1, -1, 1, ENTIER_EXTREMES},
        {&PARAMETRE_DUREE, "duree", 100, 1, 601, ENTIER_BORNES},
        {&PARAMETRE_SOLITON, "soliton", 0, -48, 48, ENTIER_BORNES},
        {&PARAMETRE_SUPPORT, "support", -1, -1, 1, ENTIER_BORNES},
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
        EXPECT_EQ(c.genre, c.p->genre);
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

// Les 22 lignes du fichier de paramètres, dans l'ordre où un emplacement
// les écrit : un nom de trop, de moins ou déplacé rend les anciens
// emplacements illisibles.
TEST(Parametres, LignesDuFichierDansLOrdre)
{
    const struct {
        const parametreReel *reel;
        const parametreEntier *entier;
    } lignes[] = {
        {&PARAMETRE_DT, nullptr},
        {&PARAMETRE_CHRONO, nullptr},
        {nullptr, &PARAMETRE_GENERATEUR},
        {&PARAMETRE_AMPLITUDE, nullptr},
        {&PARAMETRE_FREQUENCE, nullptr},
        {&PARAMETRE_PHI, nullptr},
        {nullptr, &PARAMETRE_ETAT_JOSEPHSON},
        {&PARAMETRE_COURANT, nullptr},
        {nullptr, &PARAMETRE_FLUXON},
        {&PARAMETRE_DELTA_DEPHASAGE, nullptr},
        {&PARAMETRE_DEPHASAGE_INJECTE, nullptr},
        {nullptr, &PARAMETRE_NOMBRE},
        {nullptr, &PARAMETRE_EQUATION},
        {&PARAMETRE_DEPHASAGE, nullptr},
        {nullptr, &PARAMETRE_LIBRE_FIXE},
        {&PARAMETRE_MASSE, nullptr},
        {&PARAMETRE_LONGUEUR, nullptr},
        {&PARAMETRE_COUPLAGE, nullptr},
        {&PARAMETRE_GRAVITATION, nullptr},
        {nullptr, &PARAMETRE_MODE_DISSIPATION},
        {&PARAMETRE_DISSIPATION, nullptr},
        {&PARAMETRE_TORSION, nullptr},
    };
    ASSERT_EQ(22, LIGNES_FICHIER);
    ASSERT_EQ(sizeof lignes / sizeof lignes[0], static_cast<size_t>(LIGNES_FICHIER));
    for (int i = 0; i < LIGNES_FICHIER; i++) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lignes[i].reel, CHAMPS_FICHIER[i].reel);
        EXPECT_EQ(lignes[i].entier, CHAMPS_FICHIER[i].entier);
    }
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

// L'accesseur validant commun, appelé par le descripteur, selon le genre
// des bornes : la valeur prise et annoncée, ou le défaut et le refus, avec
// le message historique de chaque paramètre ; relu par le même descripteur.
TEST(Parametres, AccesseurCommunDesReels)
{
    const float couplageDefaut = static_cast<float>(PARAMETRE_COUPLAGE.defaut * 150);
    struct Cas {
        const char *nom;
        const parametreReel *p;
        float x;
        int nombre; // pendules du système, pour les bornes par pendule
        statutValeur statut;
        float valeur;
        const char *message;
    };
    const Cas cas[] = {
        // Bornes de la valeur, arrondies au float.
        {"masse 77.7", &PARAMETRE_MASSE, 77.7f, 150, VALEUR_PRISE, 77.7f,
         "(*systeme).masse = 77.699997\n"},
        {"masse 0.69", &PARAMETRE_MASSE, 0.69f, 150, VALEUR_REFUSEE, 1.0f,
         "ERREUR systemeInitialiseMasse(0.690000) (*systeme).masse = 1.000000\n"},
        {"dt 0.0031", &PARAMETRE_DT, 0.0031f, 150, VALEUR_REFUSEE, 0.0011f,
         "ERREUR moteursInitialiseDt(0.003100) (*moteurs).dt = 0.001100\n"},
        {"chrono infini", &PARAMETRE_CHRONO, INFINITY, 150, VALEUR_REFUSEE, 0.0f,
         "ERREUR moteursInitialiseChrono(inf) (*moteurs).chrono = 0.000000\n"},
        {"dephasage NaN", &PARAMETRE_DEPHASAGE, NAN, 150, VALEUR_REFUSEE, 0.0f,
         "ERREUR systemeInitialise(nan) (*systeme).dephasage = 0.000000\n"},
        // La fréquence refusée ne dit pas la valeur reçue.
        {"frequence 0.07", &PARAMETRE_FREQUENCE, 0.07f, 150, VALEUR_REFUSEE, 2.4459968f,
         "ERREUR (*moteurs).frequence = 2.445997\n"},
        {"frequence 2", &PARAMETRE_FREQUENCE, 2.0f, 150, VALEUR_PRISE, 2.0f,
         "(*moteurs).frequence = 2.000000\n"},
        // Bornes de la valeur absolue : le courant garde son signe.
        {"courant -77.7", &PARAMETRE_COURANT, -77.7f, 150, VALEUR_PRISE, -77.7f,
         "(*moteurs).courantJosephson = -77.699997\n"},
        {"courant -78", &PARAMETRE_COURANT, -78.0f, 150, VALEUR_REFUSEE, 2.4459968f,
         "ERREUR moteursInitialiseCourant(-78.000000) (*moteurs).courantJosephson = 2.445997\n"},
        // Bornes par pendule : un nombre invalide est signalé, 150 sert à sa place.
        {"couplage 0.2 pour 2", &PARAMETRE_COUPLAGE, 0.2f, 2, VALEUR_PRISE, 0.2f,
         "(*systeme).couplage = 0.200000\n"},
        {"couplage 0.2 pour 1", &PARAMETRE_COUPLAGE, 0.2f, 1, VALEUR_REFUSEE, couplageDefaut,
         "ERREUR systemeInitialise() (*systeme).nombre = 1\n"
         "ERREUR systemeInitialiseCouplage(0.200000) (*systeme).couplage = 471.727936\n"},
        {"couplage 300 pour 0", &PARAMETRE_COUPLAGE, 300.0f, 0, VALEUR_PRISE, 300.0f,
         "ERREUR systemeInitialise() (*systeme).nombre = 0\n"
         "(*systeme).couplage = 300.000000\n"},
        {"couplage 14986 pour 602", &PARAMETRE_COUPLAGE, 14986.0f, 602, VALEUR_REFUSEE,
         couplageDefaut,
         "ERREUR systemeInitialise() (*systeme).nombre = 602\n"
         "ERREUR systemeInitialiseCouplage(14986.000000) (*systeme).couplage = 471.727936\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        systeme s{};
        systemeInitialise(&s, 0.002f, PARAMETRE_NOMBRE.defaut, EQUATION_SINUS, 0);
        // Un état différent des défauts, pour voir le défaut rangé au refus.
        *systemeMembreReel(&s, c.p) = 5.5f;
        s.nombre = c.nombre;
        statutValeur statut = VALEUR_REFUSEE;
        const std::string sortie = sortieDe([&] { statut = systemeInitialiseReel(&s, c.p, c.x); });
        EXPECT_EQ(c.statut, statut);
        EXPECT_EQ(c.message, sortie);
        EXPECT_EQ(c.valeur, systemeReel(&s, c.p));
        EXPECT_EQ(c.statut == VALEUR_PRISE, parametreReelPris(c.p, c.x, c.nombre));
    }
}

TEST(Parametres, AccesseurCommunDesEntiers)
{
    struct Cas {
        const char *nom;
        const parametreEntier *p;
        int x;
        statutValeur statut;
        int valeur;
        const char *message;
    };
    const Cas cas[] = {
        {"nombre 601", &PARAMETRE_NOMBRE, 601, VALEUR_PRISE, 601, "(*systeme).nombre = 601\n"},
        {"nombre 602", &PARAMETRE_NOMBRE, 602, VALEUR_REFUSEE, 150,
         "ERREUR systemeInitialiseNombre(602) (*systeme).nombre = 150\n"},
        {"generateur 4", &PARAMETRE_GENERATEUR, 4, VALEUR_REFUSEE, 0,
         "ERREUR moteursInitialiseGenerateur(4) (*moteurs).generateur = 0\n"},
        {"libreFixe 0", &PARAMETRE_LIBRE_FIXE, 0, VALEUR_PRISE, 0, "(*systeme).libreFixe = 0\n"},
        // Un interrupteur n'est jamais refusé : le maximum allume, le reste éteint.
        {"etatJosephson 1", &PARAMETRE_ETAT_JOSEPHSON, 1, VALEUR_PRISE, 1,
         "(*moteurs).etatJosephson = 1\n"},
        {"etatJosephson 2", &PARAMETRE_ETAT_JOSEPHSON, 2, VALEUR_PRISE, 0,
         "(*moteurs).etatJosephson = 0\n"},
        {"etatJosephson -7", &PARAMETRE_ETAT_JOSEPHSON, -7, VALEUR_PRISE, 0,
         "(*moteurs).etatJosephson = 0\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        systeme s{};
        systemeInitialise(&s, 0.002f, PARAMETRE_NOMBRE.defaut, EQUATION_SINUS, 0);
        *systemeMembreEntier(&s, c.p) = 3;
        statutValeur statut = VALEUR_REFUSEE;
        const std::string sortie =
            sortieDe([&] { statut = systemeInitialiseEntier(&s, c.p, c.x); });
        EXPECT_EQ(c.statut, statut);
        EXPECT_EQ(c.message, sortie);
        EXPECT_EQ(c.valeur, systemeEntier(&s, c.p));
        EXPECT_EQ(c.statut == VALEUR_PRISE, parametreEntierPris(c.p, c.x));
    }

    // Les deux extrêmes seuls (modePause), les bornes comprises (support).
    const struct {
        const parametreEntier *p;
        int x;
        bool pris;
    } pris[] = {{&PARAMETRE_MODE_PAUSE, -1, true},  {&PARAMETRE_MODE_PAUSE, 0, false},
                {&PARAMETRE_MODE_PAUSE, 1, true},   {&PARAMETRE_MODE_PAUSE, 2, false},
                {&PARAMETRE_MODE_PAUSE, -2, false}, {&PARAMETRE_SUPPORT, 0, true},
                {&PARAMETRE_SUPPORT, 2, false},     {&PARAMETRE_ETAT_JOSEPHSON, 42, true}};
    for (const auto &c : pris)
        EXPECT_EQ(c.pris, parametreEntierPris(c.p, c.x)) << c.p->nom << " " << c.x;
}

// Le membre que décrit chaque paramètre : une ligne du fichier ou une
// valeur donnée au descripteur ne va que là.
TEST(Parametres, MembresDuSysteme)
{
    systeme s{};
    systemeInitialise(&s, 0.002f, 12, EQUATION_SINUS, 0);
    ASSERT_EQ(0, systemeCreation(&s));
    moteurs &m = s.moteurs;
    const struct {
        const parametreReel *p;
        const float *membre;
    } reels[] = {
        {&PARAMETRE_DT, &m.dt},
        {&PARAMETRE_CHRONO, &m.chrono},
        {&PARAMETRE_AMPLITUDE, &m.amplitude},
        {&PARAMETRE_FREQUENCE, &m.frequence},
        {&PARAMETRE_PHI, &m.phi},
        {&PARAMETRE_COURANT, &m.courantJosephson},
        {&PARAMETRE_DELTA_DEPHASAGE, &m.deltaDephasage},
        {&PARAMETRE_DEPHASAGE_INJECTE, &m.dephasage},
        {&PARAMETRE_DEPHASAGE, &s.dephasage},
        {&PARAMETRE_MASSE, &s.masse},
        {&PARAMETRE_LONGUEUR, &s.longueur},
        {&PARAMETRE_COUPLAGE, &s.couplage},
        {&PARAMETRE_GRAVITATION, &s.gravitation},
        {&PARAMETRE_DISSIPATION, &s.dissipation},
        {&PARAMETRE_TORSION, &s.chaine.dephasage[0]},
    };
    ASSERT_EQ(sizeof reels / sizeof reels[0], sizeof PARAMETRES_REELS / sizeof PARAMETRES_REELS[0]);
    for (const auto &r : reels)
        EXPECT_EQ(r.membre, systemeMembreReel(&s, r.p)) << r.p->nom;
    const struct {
        const parametreEntier *p;
        const int *membre;
    } entiers[] = {
        {&PARAMETRE_GENERATEUR, &m.generateur},
        {&PARAMETRE_ETAT_JOSEPHSON, &m.etatJosephson},
        {&PARAMETRE_FLUXON, &m.fluxon},
        {&PARAMETRE_NOMBRE, &s.nombre},
        {&PARAMETRE_EQUATION, &s.equation},
        {&PARAMETRE_LIBRE_FIXE, &s.libreFixe},
        {&PARAMETRE_MODE_DISSIPATION, &s.modeDissipation},
        // Les options du programme ne sont pas des membres du système.
        {&PARAMETRE_MODE_PAUSE, nullptr},
        {&PARAMETRE_DUREE, nullptr},
        {&PARAMETRE_SOLITON, nullptr},
        {&PARAMETRE_SUPPORT, nullptr},
    };
    ASSERT_EQ(sizeof entiers / sizeof entiers[0],
              sizeof PARAMETRES_ENTIERS / sizeof PARAMETRES_ENTIERS[0]);
    for (const auto &e : entiers)
        EXPECT_EQ(e.membre, systemeMembreEntier(&s, e.p)) << e.p->nom;
    sortieDe([&] { systemeSuppression(&s); });
}

// La torsion du premier lien : strictement dans ses bornes, comparée en
// double, lue dans la chaîne (0 sans chaîne, où rien ne se range) ; une
// option n'est lue ni rangée, sans un mot.
TEST(Parametres, TorsionEtParametresSansMembre)
{
    const float borne = static_cast<float>(DEPHASAGE_MAX); // un peu sous la borne décimale
    const struct {
        float x;
        bool pris;
    } cas[] = {{0.0f, true},
               {borne, true},
               {-borne, true},
               {std::nextafter(borne, INFINITY), false},
               {std::nextafter(-borne, -INFINITY), false},
               {NAN, false},
               {INFINITY, false}};
    for (const auto &c : cas)
        EXPECT_EQ(c.pris, parametreReelPris(&PARAMETRE_TORSION, c.x, PARAMETRE_NOMBRE.defaut))
            << c.x;

    systeme s{};
    systemeInitialise(&s, 0.002f, 12, EQUATION_SINUS, 3);
    EXPECT_EQ(nullptr, systemeMembreReel(&s, &PARAMETRE_TORSION));
    EXPECT_EQ(0.0f, systemeReel(&s, &PARAMETRE_TORSION));
    statutValeur statut = VALEUR_PRISE;
    EXPECT_EQ("", sortieDe([&] { statut = systemeInitialiseReel(&s, &PARAMETRE_TORSION, 1.0f); }));
    EXPECT_EQ(VALEUR_REFUSEE, statut);
    ASSERT_EQ(0, systemeCreation(&s));
    EXPECT_EQ(static_cast<float>(2.0 * 3 * PI), systemeReel(&s, &PARAMETRE_TORSION));
    s.chaine.dephasage[0] = -1.5f;
    EXPECT_EQ(-1.5f, systemeReel(&s, &PARAMETRE_TORSION));
    sortieDe([&] { systemeSuppression(&s); });
    EXPECT_EQ(0.0f, systemeReel(&s, &PARAMETRE_TORSION));

    for (const parametreEntier *p :
         {&PARAMETRE_MODE_PAUSE, &PARAMETRE_DUREE, &PARAMETRE_SOLITON, &PARAMETRE_SUPPORT}) {
        SCOPED_TRACE(p->nom);
        EXPECT_EQ(0, systemeEntier(&s, p));
        statut = VALEUR_PRISE;
        EXPECT_EQ("", sortieDe([&] { statut = systemeInitialiseEntier(&s, p, p->defaut); }));
        EXPECT_EQ(VALEUR_REFUSEE, statut);
    }
}

// Le changement interactif commun : le produit en double, selon le genre
// des bornes et l'inclusion du changement ; refusé, la valeur reste et la
// limite s'annonce ; la valeur rangée suit toujours.
TEST(Parametres, ChangementCommun)
{
    struct Cas {
        const char *nom;
        const parametreReel *p;
        float avant, facteur;
        int nombre;
        statutValeur statut;
        float apres;
        const char *message;
    };
    const Cas cas[] = {
        {"masse", &PARAMETRE_MASSE, 1.0f, 1.7f, 150, VALEUR_PRISE, 1.7f, "Masse =  1.700\n"},
        {"masse au-dessus du maximum", &PARAMETRE_MASSE, 60.0f, 1.3f, 150, VALEUR_REFUSEE, 60.0f,
         "Masse limite atteinte. Masse = 60.000\n"},
        {"courant au maximum compris", &PARAMETRE_COURANT, -77.7f, 1.0f, 150, VALEUR_PRISE, -77.7f,
         "Courant Josephson = -77.700\n"},
        {"courant négatif trop faible", &PARAMETRE_COURANT, -0.08f, 0.91f, 150, VALEUR_REFUSEE,
         -0.08f, "Courant Josephson limite atteint. Courant Josephson = -0.080\n"},
        // Par pendule : le nombre donné, non celui des bornes par défaut.
        {"couplage pour 2", &PARAMETRE_COUPLAGE, 0.5f, 0.39f, 2, VALEUR_REFUSEE, 0.5f,
         "Limite du couplage. Couplage =  0.500\n"},
        {"couplage pour 1", &PARAMETRE_COUPLAGE, 0.5f, 0.39f, 1, VALEUR_PRISE,
         static_cast<float>(0.39f * 0.5), "Couplage =  0.195\n"},
        {"frequence", &PARAMETRE_FREQUENCE, 71.0f, 1.1f, 150, VALEUR_REFUSEE, 71.0f,
         "Fréquence limite atteinte. Fréquence générateur = 71.000\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        float membre = c.avant;
        statutValeur statut = VALEUR_REFUSEE;
        const std::string sortie =
            sortieDe([&] { statut = parametreChangeReel(c.p, &membre, c.facteur, c.nombre); });
        EXPECT_EQ(c.statut, statut);
        EXPECT_EQ(c.message, sortie);
        EXPECT_EQ(c.apres, membre);
    }
}

} // namespace
