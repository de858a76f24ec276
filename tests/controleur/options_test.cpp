// tests/controleur/options_test.cpp — défauts, lecture de la ligne de
// commande, messages des validateurs, arrêt sur l'aide et texte d'aide.
#include "controleur/options.h"

#include "modele/parametres.h"

#include <algorithm> // min(), max()
#include <cstdio>    // sscanf()
#include <sstream>
#include <string>
#include <vector>

#include "aide_attendue.h"
#include "commun.h"

namespace
{

// Ce que rend optionsTraitement et ce qu'il écrit sur la sortie standard.
struct lecture {
    statutOptions statut;
    std::string sortie;
};

// Lance optionsTraitement sur les mots donnés (le nom du programme en tête).
lecture traite(options *o, std::vector<std::string> mots)
{
    std::vector<char *> opt;
    for (std::string &m : mots)
        opt.push_back(m.data());
    opt.push_back(nullptr);
    lecture l{};
    l.sortie = sortieDe(
        [&] { l.statut = optionsTraitement(o, static_cast<int>(mots.size()), opt.data()); });
    return l;
}

options defauts()
{
    options o;
    donneesOptions(&o);
    return o;
}

} // namespace

TEST(Options, ValeursParDefaut)
{
    options o = defauts();
    EXPECT_EQ(o.fond, FOND_DEFAUT);
    EXPECT_EQ(o.modePause, PARAMETRE_MODE_PAUSE.defaut);
    EXPECT_EQ(o.duree, PARAMETRE_DUREE.defaut);
    EXPECT_EQ(o.dt, parametreDefaut(&PARAMETRE_DT));
    EXPECT_EQ(o.nombre, PARAMETRE_NOMBRE.defaut);
    EXPECT_EQ(o.equation, PARAMETRE_EQUATION.defaut);
    EXPECT_EQ(o.soliton, PARAMETRE_SOLITON.defaut);
    EXPECT_EQ(o.support, PARAMETRE_SUPPORT.defaut);
}

struct CasLigne {
    std::vector<std::string> mots; // sans le nom du programme
    std::string sortie;
    options attendu; // fond, modePause, duree, dt, nombre, equation, soliton, support
    statutOptions statut = OPTIONS_LUES;
};

TEST(Options, LigneDeCommande)
{
    const options D = defauts();
    auto avec = [&](auto modif) {
        options o = D;
        modif(o);
        return o;
    };
    const std::string indiceDuree = "\toption duree : 0 < duree < 601\n";
    const std::string indiceNombre = "\toption nombre : 0.0 < nombre < 601\n";
    const std::string indiceSoliton = "\toption soliton : -49 < soliton < 49\n";
    const std::string indiceDt = "\toption dt : 0.000299 < dt <  0.003\n";
    const std::string indicePause = "\toption modePause : modePause = + ou - 1\n";
    const std::string indiceSupport = "\toption support = -1, +1 ou 0 : support plein, support "
                                      "transparent, sans support\n";
    const std::string indiceEquation = "\toption equation : 1 < equation < 5\n";

    const std::vector<CasLigne> cas = {
        {{}, "", D},
        {{"duree", "601"}, "Option duree valide, duree = 601\n", avec([](options &o) {
             o.duree = 601;
         })},
        {{"duree", "0"}, "Option duree non valide, duree = 100\n" + indiceDuree, D},
        {{"nombre", "1"}, "Option nombre non valide, nombre = 150\n" + indiceNombre, D},
        {{"nombre", "2"}, "Option nombre valide, nombre = 2\n", avec([](options &o) {
             o.nombre = 2;
         })},
        {{"nombre", "601"}, "Option nombre valide, nombre = 601\n", avec([](options &o) {
             o.nombre = 601;
         })},
        {{"nombre", "602"}, "Option nombre non valide, nombre = 150\n" + indiceNombre, D},
        {{"soliton", "48"}, "Option soliton valide, soliton = 48\n", avec([](options &o) {
             o.soliton = 48;
         })},
        {{"soliton", "-48"}, "Option soliton valide, soliton = -48\n", avec([](options &o) {
             o.soliton = -48;
         })},
        {{"soliton", "49"}, "Option soliton non valide, soliton = 0\n" + indiceSoliton, D},
        {{"soliton", "-49"}, "Option soliton non valide, soliton = 0\n" + indiceSoliton, D},
        {{"dt", "0.0011"}, "Option dt valide, dt = 0.001100\n", D},
        {{"dt", "0.000299"}, "Option dt valide, dt = 0.000299\n", avec([](options &o) {
             o.dt = 0.000299f;
         })},
        {{"dt", "0.00301"}, "Option dt non valide, dt = 0.001100\n" + indiceDt, D},
        {{"dt", "0.003"}, "Option dt valide, dt = 0.003000\n", avec([](options &o) {
             o.dt = 0.003f;
         })},
        {{"dt", "abc"}, "Option dt non valide, dt = 0.001100\n" + indiceDt, D},
        {{"dt", "nan"}, "Option dt non valide, dt = 0.001100\n" + indiceDt, D},
        {{"dt", "1e300"}, "Option dt non valide, dt = 0.001100\n" + indiceDt, D},
        {{"modePause", "0"}, "Option modePause non valide, modePause = 1\n" + indicePause, D},
        {{"modePause", "-1"}, "Option modePause valide, modePause = -1\n", avec([](options &o) {
             o.modePause = -1;
         })},
        {{"support", "2"}, "Option support non valide, support = -1\n" + indiceSupport, D},
        {{"support", "0"}, "Option support valide, support = 0\n", avec([](options &o) {
             o.support = 0;
         })},
        {{"support", "1"}, "Option support valide, support = 1\n", avec([](options &o) {
             o.support = 1;
         })},
        {{"equation", "2"}, "Option equation valide, equation = 2\n", avec([](options &o) {
             o.equation = 2;
         })},
        {{"equation", "4"}, "Option equation valide, equation = 4\n", avec([](options &o) {
             o.equation = 4;
         })},
        {{"equation", "5"}, "Option equation non valide, equation = 1\n" + indiceEquation, D},
        {{"equation", "0"}, "Option equation non valide, equation = 1\n" + indiceEquation, D},
        // La dernière valeur valide l'emporte ; chaque occurrence parle.
        {{"duree", "50", "duree", "700"},
         "Option duree valide, duree = 50\nOption duree non valide, duree = 50\n" + indiceDuree,
         avec([](options &o) { o.duree = 50; })},
        {{"duree"}, "", D},
        {{"duree=50", "DUREE", "50", "Nombre", "3"}, "", D},
        // Lecture à la manière d'atoi : blancs, signe, chiffres de tête.
        {{"nombre", "12abc"}, "Option nombre valide, nombre = 12\n", avec([](options &o) {
             o.nombre = 12;
         })},
        {{"nombre", "  +7"}, "Option nombre valide, nombre = 7\n", avec([](options &o) {
             o.nombre = 7;
         })},
        {{"nombre", "abc"}, "Option nombre non valide, nombre = 150\n" + indiceNombre, D},
        // Au-delà de l'int : saturé, donc refusé (et non un 2 venu d'un débordement).
        {{"nombre", "4294967298"}, "Option nombre non valide, nombre = 150\n" + indiceNombre, D},
        {{"soliton", "-99999999999999999999"},
         "Option soliton non valide, soliton = 0\n" + indiceSoliton,
         D},
        // Le mot de valeur est comparé à son tour : « duree nombre 5 ».
        {{"duree", "nombre", "5"},
         "Option duree non valide, duree = 100\n" + indiceDuree +
             "Option nombre valide, nombre = 5\n",
         avec([](options &o) { o.nombre = 5; })},
        {{"support", "support", "0"},
         "Option support valide, support = 0\nOption support valide, support = 0\n",
         avec([](options &o) { o.support = 0; })},
        // « aide » ou « help » arrête la lecture sans rien écrire : les mots
        // d'avant ont parlé, ceux d'après ne sont pas lus. Le programme affiche
        // ensuite l'aide et sort (options_cli_test.cpp).
        {{"help"}, "", D, OPTIONS_AIDE},
        {{"aide"}, "", D, OPTIONS_AIDE},
        {{"aide", "help"}, "", D, OPTIONS_AIDE},
        {{"nombre", "300", "help", "duree", "7"},
         "Option nombre valide, nombre = 300\n",
         avec([](options &o) { o.nombre = 300; }),
         OPTIONS_AIDE},
        // Le mot d'aide lu d'abord comme valeur, puis comme mot.
        {{"duree", "help", "nombre", "5"},
         "Option duree non valide, duree = 100\n" + indiceDuree,
         D,
         OPTIONS_AIDE},
        {{"nombre", "aide"},
         "Option nombre non valide, nombre = 150\n" + indiceNombre,
         D,
         OPTIONS_AIDE},
        // Le mot entier, à la casse près.
        {{"Help", "AIDE", "--help", "aide=1", "aides", "duree", "7"},
         "Option duree valide, duree = 7\n",
         avec([](options &o) { o.duree = 7; })},
    };

    for (const CasLigne &c : cas) {
        std::vector<std::string> mots = {"vorn2"};
        mots.insert(mots.end(), c.mots.begin(), c.mots.end());
        std::string ligne;
        for (const std::string &m : c.mots)
            ligne += m + " ";
        SCOPED_TRACE("ligne : " + ligne);
        options o = defauts();
        const lecture l = traite(&o, mots);
        EXPECT_EQ(c.statut, l.statut);
        EXPECT_EQ(l.sortie, c.sortie);
        EXPECT_EQ(o.fond, c.attendu.fond);
        EXPECT_EQ(o.modePause, c.attendu.modePause);
        EXPECT_EQ(o.duree, c.attendu.duree);
        EXPECT_EQ(o.dt, c.attendu.dt);
        EXPECT_EQ(o.nombre, c.attendu.nombre);
        EXPECT_EQ(o.equation, c.attendu.equation);
        EXPECT_EQ(o.soliton, c.attendu.soliton);
        EXPECT_EQ(o.support, c.attendu.support);
    }
}

TEST(Options, NomDuProgrammeCompare)
{
    // opt[0] est comparé comme les autres mots.
    options o = defauts();
    EXPECT_EQ(traite(&o, {"duree", "7"}).sortie, "Option duree valide, duree = 7\n");
    EXPECT_EQ(o.duree, 7);
    // L'aide aussi, et la suite n'est pas lue.
    o = defauts();
    const lecture aide = traite(&o, {"help", "duree", "7"});
    EXPECT_EQ(OPTIONS_AIDE, aide.statut);
    EXPECT_EQ("", aide.sortie);
    EXPECT_EQ(PARAMETRE_DUREE.defaut, o.duree);
}

// L'aide, octet pour octet, sur la sortie standard seule ; elle rend la main.
TEST(OptionsAide, TexteExact)
{
    captureConsole capture;
    optionsAide();
    EXPECT_EQ(AIDE_ATTENDUE, capture.sortie());
    EXPECT_EQ("", capture.erreur());
}

// Les bornes que l'aide annonce, lues dans son texte, sont celles de la
// table ; celles du soliton un cran au-delà, comme l'aide l'a toujours dit.
TEST(OptionsAide, BornesAnnonceesSelonLaTable)
{
    std::istringstream aide(AIDE_ATTENDUE);
    std::string ligne;
    int lues = 0;
    while (std::getline(aide, ligne)) {
        int a = 0, b = 0, c = 0;
        double x = 0, y = 0;
        if (std::sscanf(ligne.c_str(), "duree\t\t%d <= duree <= %d", &a, &b) == 2) {
            EXPECT_EQ(PARAMETRE_DUREE.minimum, a);
            EXPECT_EQ(PARAMETRE_DUREE.maximum, b);
            lues++;
        } else if (std::sscanf(ligne.c_str(), "nombre\t\t%d <= nombre <= %d", &a, &b) == 2) {
            EXPECT_EQ(PARAMETRE_NOMBRE.minimum, a);
            EXPECT_EQ(PARAMETRE_NOMBRE.maximum, b);
            lues++;
        } else if (std::sscanf(ligne.c_str(), "soliton\t\t%d <= soliton <= %d", &a, &b) == 2) {
            EXPECT_EQ(PARAMETRE_SOLITON.minimum - 1, a);
            EXPECT_EQ(PARAMETRE_SOLITON.maximum + 1, b);
            lues++;
        } else if (std::sscanf(ligne.c_str(), "dt\t\t%lf <= dt <= %lf", &x, &y) == 2) {
            // Écrites à quatre et trois décimales.
            EXPECT_TRUE(procheDe(PARAMETRE_DT.minimum, x, 0.5e-4));
            EXPECT_TRUE(procheDe(PARAMETRE_DT.maximum, y, 0.5e-3));
            lues++;
        } else if (std::sscanf(ligne.c_str(), "support\t\t%d, %d ou %d", &a, &b, &c) == 3) {
            // « 0, 1 ou -1 » : toutes les valeurs de la plage, rien d'autre.
            EXPECT_EQ(PARAMETRE_SUPPORT.minimum, std::min({a, b, c}));
            EXPECT_EQ(PARAMETRE_SUPPORT.maximum, std::max({a, b, c}));
            EXPECT_EQ(2, PARAMETRE_SUPPORT.maximum - PARAMETRE_SUPPORT.minimum);
            EXPECT_TRUE(a != b && b != c && a != c);
            lues++;
        } else if (std::sscanf(ligne.c_str(), "modePause\t %d ou %d", &a, &b) == 2) {
            // « -1 ou 1 » : les deux bornes seules.
            EXPECT_EQ(PARAMETRE_MODE_PAUSE.minimum, a);
            EXPECT_EQ(PARAMETRE_MODE_PAUSE.maximum, b);
            lues++;
        }
    }
    EXPECT_EQ(6, lues);
}
