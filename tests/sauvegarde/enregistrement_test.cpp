// tests/sauvegarde/enregistrement_test.cpp — sauvegarde et chargement d'un
// état : aller-retour, autre nombre de pendules, étapes du chargement et
// leurs statuts, fichiers absents, noms longs, fichiers abîmés, écritures
// ratées, sauvegardes interrompues, liens, tubes et répertoires plantés dans
// le répertoire des états.
#include "sauvegarde/enregistrement.h"

#include <cerrno> // EISDIR
#include <chrono>
#include <cmath>
#include <csignal> // signal(), SIGXFSZ
#include <cstdlib> // strtod()
#include <cstring> // strlen()
#include <fcntl.h> // open()
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <sys/file.h>     // flock()
#include <sys/resource.h> // setrlimit(RLIMIT_FSIZE)
#include <sys/stat.h>     // mkfifo()
#include <thread>
#include <unistd.h> // alarm(), close()
#include <vector>

#include "commun.h"
#include "disque_plein.h"
#include "modele/chaine.h"
#include "modele/changement.h"
#include "modele/parametres.h" // les plages des réels du fichier
#include "modele/systeme.h"
#include "repertoire_essai.h"

namespace fs = std::filesystem;

namespace
{

using essaiEmplacement::ecris;
using essaiEmplacement::lis;
using essaiEmplacement::repertoire;

constexpr double TOL_SIX_DECIMALES = 5.1e-7; // arrondi de "%f"
constexpr double TOL_ANGLE = 1e-6;           // six décimales puis un float

const char *const ERREUR = "Erreur d'ouverture du fichier d'enregistrement\n"
                           "\tVérifier le répertoire donnees/enregistrement\n";
// La cause qui suit les deux lignes quand l'écriture elle-même échoue.
const char *const CAUSE_TROP_GRAND = "\tCause : fichier trop grand\n";
const char *const CAUSE_DISQUE_PLEIN = "\tCause : disque plein\n";

::testing::AssertionResult finitPar(const std::string &texte, const std::string &fin)
{
    if (texte.size() >= fin.size() &&
        texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ne finit pas par « " << fin << " » : " << texte;
}

int nombreDeLignes(const std::string &texte)
{
    int n = 0;
    for (char c : texte)
        n += (c == '\n');
    return n;
}

// Les angles et les coefficients d'un pendule, relevés dans les colonnes.
struct penduleLu {
    double ancien;
    double actuel;
    double nouveau;
    float dephasage;
    float kapa;
    float alpha;
    float gamma;
};

std::vector<penduleLu> pendules(const systeme &s)
{
    std::vector<penduleLu> v;
    const chaine &c = s.chaine;
    for (int i = 0; i < c.nombre; i++)
        v.push_back({c.ancien[i], c.actuel[i], c.nouveau[i], c.dephasage[i], c.kapa[i], c.alpha[i],
                     c.gamma[i]});
    return v;
}

// Tolérance des six décimales, relative pour les grandes valeurs.
::testing::AssertionResult sixDecimales(double attendu, double obtenu)
{
    return procheDe(attendu, obtenu, TOL_SIX_DECIMALES + 1e-7 * std::fabs(attendu));
}

const char *nomStatut(statutEnregistrement statut)
{
    switch (statut) {
    case ENREGISTREMENT_FAIT:
        return "FAIT";
    case ENREGISTREMENT_FICHIER:
        return "FICHIER";
    case ENREGISTREMENT_REFUSE:
        return "REFUSE";
    case ENREGISTREMENT_MEMOIRE:
        return "MEMOIRE";
    case ENREGISTREMENT_NON_FINI:
        return "NON_FINI";
    }
    return "?";
}

// Les étapes d'un chargement : le statut des paramètres, et toutes les
// étapes faites dans leur ordre, avec leur statut.
struct etapes {
    statutEnregistrement parametres = ENREGISTREMENT_FAIT;
    std::string ordre;
};

// Un chargement complet, la chaîne refaite au nombre lu.
const char *const TOUT_LU = "parametres FAIT, suppression, creation FAIT, positions FAIT";

// Le chargement en étapes, mené comme le mène le contrôleur : la chaîne
// n'est refaite que si les paramètres se sont lus, et rien ne suit une
// création ratée. Ce que l'appelant placerait autour de la chaîne se
// signale à sa place sur la sortie d'erreur : « [suppression] » après la
// suppression, « [creation N] » après la création d'une chaîne de N
// pendules.
etapes chargeParEtapes(systeme *s, const char *nom, std::string *sortie, std::string *erreur)
{
    etapes e;
    captureConsole capture;
    chargement ch;
    enregistrementOuverture(&ch, nom);
    e.parametres = enregistrementLectureParametres(&ch, s);
    e.ordre = std::string("parametres ") + nomStatut(e.parametres);
    bool lirePositions = true;
    if (e.parametres != ENREGISTREMENT_FICHIER) {
        enregistrementSuppression(s);
        consoleErreur("[suppression]\n");
        const statutEnregistrement creation = enregistrementCreation(&ch, s);
        e.ordre += std::string(", suppression, creation ") + nomStatut(creation);
        if (creation == ENREGISTREMENT_FAIT)
            consoleErreur("[creation %d]\n", s->chaine.nombre);
        lirePositions = creation == ENREGISTREMENT_FAIT;
    }
    if (lirePositions)
        e.ordre += std::string(", positions ") + nomStatut(enregistrementLecturePositions(&ch, s));
    *sortie = capture.sortie();
    *erreur = capture.erreur();
    return e;
}

// La sortie d'erreur sans les repères de chargeParEtapes.
std::string sansReperes(const std::string &texte)
{
    std::string reste;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        fin = fin == std::string::npos ? texte.size() : fin + 1;
        if (texte[debut] != '[')
            reste += texte.substr(debut, fin - debut);
        debut = fin;
    }
    return reste;
}

// Un répertoire de travail neuf, avec donnees/enregistrement, et un système
// construit comme au démarrage.
class Enregistrement : public essaiEmplacement::RepertoireDeTravail
{
  protected:
    void SetUp() override
    {
        RepertoireDeTravail::SetUp();
        if (!HasFatalFailure())
            construit(&sys, 150);
    }

    void TearDown() override
    {
        detruit(&sys);
        RepertoireDeTravail::TearDown();
    }

    // Les paramètres du programme démarré sans option, nombre choisi.
    static void construit(systeme *s, int nombre)
    {
        *s = systeme{};
        sortieDe([&] {
            erreurDe([&] {
                systemeInitialise(s, parametreDefaut(&PARAMETRE_DT), nombre,
                                  PARAMETRE_EQUATION.defaut, PARAMETRE_SOLITON.defaut);
                EXPECT_EQ(systemeCreation(s), 0);
                changeModeDissipation(s, DISSIPATION_UNIFORME);
                changeModeDissipation(s, DISSIPATION_NULLE);
                changeCouplageDernier(s);
                systemeInitialisePosition(s, 9);
            });
        });
    }

    static void detruit(systeme *s)
    {
        sortieDe([&] {
            if (s->chaine.nombre != 0)
                systemeSuppression(s);
        });
    }

    static fs::path parametres(const std::string &nom)
    {
        return essaiEmplacement::ETATS / ("parametre_" + nom + ".vorn");
    }
    static fs::path positions(const std::string &nom)
    {
        return essaiEmplacement::ETATS / ("position_" + nom + ".vorn");
    }

    // Sauvegarde silencieuse ; rend la sortie standard, et le statut dans
    // statut_ : FAIT exactement quand la sortie ne dit rien.
    std::string sauve(const systeme *s, const char *nom)
    {
        std::string sortie;
        erreurDe([&] { sortie = sortieDe([&] { statut_ = enregistrementSauvegarde(s, nom); }); });
        EXPECT_STREQ(nomStatut(statut_),
                     nomStatut(sortie.empty() ? ENREGISTREMENT_FAIT : ENREGISTREMENT_FICHIER))
            << "sauvegarde de " << nom << " : " << sortie;
        return sortie;
    }

    // Chargement de sys par étapes (etapes_) ; rend la sortie standard. Une
    // chaîne refaite l'est toujours au nombre de pendules lu.
    std::string charge(const char *nom, std::string *erreur = nullptr)
    {
        std::string sortie;
        std::string e;
        etapes_ = chargeParEtapes(&sys, nom, &sortie, &e);
        if (etapes_.parametres != ENREGISTREMENT_FICHIER && sys.chaine.nombre != 0) {
            EXPECT_EQ(sys.chaine.nombre, sys.nombre) << nom;
        }
        if (erreur != nullptr)
            *erreur = e;
        return sortie;
    }

    systeme sys{};
    statutEnregistrement statut_ = ENREGISTREMENT_FAIT; // de la dernière sauvegarde
    etapes etapes_;                                     // du dernier chargement
};

// Un fichier de paramètres valide, 22 lignes, pour 150 pendules.
std::vector<std::string> lignesValides()
{
    return {"0.001100", "0.000000", "0",        "0.770000", "2.445997", "0.000000",
            "0",        "2.445997", "0",        "0.000000", "0.000000", "150",
            "1",        "0.000000", "1",        "1.000000", "1.000000", "471.727936",
            "9.810000", "0",        "3.316459", "0.000000"};
}

std::string joint(const std::vector<std::string> &lignes)
{
    std::string t;
    for (const std::string &l : lignes)
        t += l + "\n";
    return t;
}

} // namespace

TEST_F(Enregistrement, AllerRetourDeLEmplacementA)
{
    // Un système loin des défauts, reconstruit avec ses paramètres, qui a
    // évolué ; les moteurs sont fixés après l'évolution, qui les avance.
    systeme s{};
    construit(&s, 40);
    s.moteurs.dt = 0.0015f;
    s.equation = EQUATION_HARMONIQUE;
    s.dephasage = 6.2831855f;
    s.libreFixe = LIMITES_PERIODIQUES;
    s.masse = 2.5f;
    s.couplage = 500.125f;
    s.gravitation = 4.4f;
    s.modeDissipation = DISSIPATION_ABSORBANTE;
    s.dissipation = 10.5f;
    sortieDe([&] {
        systemeSuppression(&s);
        systemeCreation(&s);
        changeModeDissipation(&s, DISSIPATION_ABSORBANTE);
        changeCouplageDernier(&s);
        systemeInitialisePosition(&s, 5);
        systemeEvolution(&s, 37);
    });
    moteurs &m = s.moteurs;
    m.chrono = 12.3456789f;
    m.generateur = GENERATEUR_SINUS;
    m.amplitude = 1.25f;
    m.frequence = 3.1f;
    m.phi = -0.7f;
    m.etatJosephson = 1;
    m.courantJosephson = -5.5f;
    m.fluxon = 1;
    m.deltaDephasage = 0.0123f;
    m.dephasage = 1.5f;
    s.chaine.dephasage[0] = -12.566371f;

    std::string erreur;
    std::string sortie;
    statutEnregistrement statut = ENREGISTREMENT_FICHIER;
    erreur =
        erreurDe([&] { sortie = sortieDe([&] { statut = enregistrementSauvegarde(&s, "a"); }); });
    EXPECT_EQ(statut, ENREGISTREMENT_FAIT);
    EXPECT_EQ(sortie, "");
    EXPECT_EQ(erreur, "Ecriture des paramètres a\nEcriture des positions a\n");
    EXPECT_EQ(lis(parametres("a")), "0.001500\n12.345679\n1\n1.250000\n3.100000\n-0.700000\n1\n"
                                    "-5.500000\n1\n0.012300\n1.500000\n40\n2\n6.283185\n0\n"
                                    "2.500000\n1.000000\n500.125000\n4.400000\n2\n10.500000\n"
                                    "-12.566371\n");
    const std::string textePositions = lis(positions("a"));
    EXPECT_EQ(nombreDeLignes(textePositions), 40);
    const std::vector<penduleLu> avant = pendules(s);
    char ligne[128];
    std::snprintf(ligne, sizeof ligne, "%f %f\n", avant[0].ancien, avant[0].actuel);
    EXPECT_EQ(textePositions.substr(0, std::strlen(ligne)), ligne);
    EXPECT_FALSE(fs::exists(parametres("a").string() + ".tmp"));

    // Chargement dans le système de 150 pendules : la chaîne est rendue puis
    // refaite au nombre lu, entre les paramètres et les positions.
    sortie = charge("a", &erreur);
    EXPECT_EQ(etapes_.ordre, TOUT_LU);
    EXPECT_EQ(erreur, "Réinitialisation du système\n"
                      "Initialisation des paramètres a\n"
                      "Suppression du système\n"
                      "[suppression]\n"
                      " Création du système\n"
                      "[creation 40]\n"
                      "Initialisation des positions a\n");
    // Les messages des accesseurs, dans l'ordre du fichier, puis les suppressions.
    const char *ordre[] = {"(*moteurs).dt = 0.001500\n",
                           "(*moteurs).chrono = 12.345679\n",
                           "(*moteurs).generateur = 1\n",
                           "(*moteurs).amplitude = 1.250000\n",
                           "(*moteurs).frequence = 3.100000\n",
                           "(*moteurs).phi = -0.700000\n",
                           "(*moteurs).etatJosephson = 1\n",
                           "(*moteurs).courantJosephson = -5.500000\n",
                           "(*moteurs).fluxon = 1\n",
                           "(*moteurs).deltaDephasage = 0.012300\n",
                           "(*moteurs).dephasage = 1.500000\n",
                           "(*systeme).nombre = 40\n",
                           "(*systeme).equation = 2\n",
                           "(*systeme).dephasage = 6.283185\n",
                           "(*systeme).libreFixe = 0\n",
                           "(*systeme).masse = 2.500000\n",
                           "(*systeme).longueur = 1.000000\n",
                           "(*systeme).couplage = 500.125000\n",
                           "(*systeme).gravitation = 4.400000\n",
                           "(*systeme).modeDissipation = 2\n",
                           "(*systeme).dissipation = 10.500000\n",
                           "Système supprimé\n"};
    size_t position = 0;
    for (const char *attendu : ordre) {
        size_t trouve = sortie.find(attendu, position);
        EXPECT_NE(trouve, std::string::npos) << attendu << " après la position " << position;
        if (trouve != std::string::npos)
            position = trouve + std::strlen(attendu);
    }
    EXPECT_EQ(sortie.find("ERREUR"), std::string::npos) << sortie;

    const moteurs &l = sys.moteurs;
    EXPECT_TRUE(sixDecimales(m.dt, l.dt));
    EXPECT_TRUE(sixDecimales(m.chrono, l.chrono));
    EXPECT_EQ(l.generateur, 1);
    EXPECT_TRUE(sixDecimales(m.amplitude, l.amplitude));
    EXPECT_TRUE(sixDecimales(m.frequence, l.frequence));
    EXPECT_TRUE(sixDecimales(m.phi, l.phi));
    EXPECT_EQ(l.etatJosephson, 1);
    EXPECT_TRUE(sixDecimales(m.courantJosephson, l.courantJosephson));
    EXPECT_EQ(l.fluxon, 1);
    EXPECT_TRUE(sixDecimales(m.deltaDephasage, l.deltaDephasage));
    EXPECT_TRUE(sixDecimales(m.dephasage, l.dephasage));
    EXPECT_EQ(sys.nombre, 40);
    EXPECT_EQ(sys.equation, 2);
    EXPECT_TRUE(sixDecimales(s.dephasage, sys.dephasage));
    EXPECT_EQ(sys.libreFixe, 0);
    EXPECT_TRUE(sixDecimales(s.masse, sys.masse));
    EXPECT_TRUE(sixDecimales(s.couplage, sys.couplage));
    EXPECT_TRUE(sixDecimales(s.gravitation, sys.gravitation));
    EXPECT_EQ(sys.modeDissipation, 2);
    EXPECT_TRUE(sixDecimales(s.dissipation, sys.dissipation));

    // Chaîne refaite à 40 ; torsion, coefficients et angles repris.
    EXPECT_EQ(sys.chaine.nombre, 40);
    const std::vector<penduleLu> apres = pendules(sys);
    ASSERT_EQ(apres.size(), 40u);
    EXPECT_TRUE(sixDecimales(s.chaine.dephasage[0], apres[0].dephasage));
    EXPECT_EQ(apres[1].dephasage, 0.0f);
    for (size_t i = 0; i < apres.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(procheDe(avant[i].ancien, apres[i].ancien, TOL_ANGLE));
        EXPECT_TRUE(procheDe(avant[i].actuel, apres[i].actuel, TOL_ANGLE));
        EXPECT_EQ(apres[i].nouveau,
                  2.0 * static_cast<float>(apres[i].actuel) - static_cast<float>(apres[i].ancien));
        EXPECT_TRUE(sixDecimales(avant[i].kapa, apres[i].kapa));
        EXPECT_TRUE(sixDecimales(avant[i].alpha, apres[i].alpha)); // mode 2 recalculé
        EXPECT_TRUE(sixDecimales(avant[i].gamma, apres[i].gamma));
    }

    // La chaîne repart des angles enregistrés.
    sortieDe([&] {
        systemeEvolution(&s, 5);
        systemeEvolution(&sys, 5);
    });
    EXPECT_TRUE(procheDe(s.chaine.actuel[39], sys.chaine.actuel[39], 1e-4));
    detruit(&s);
}

TEST_F(Enregistrement, PositionsFideles)
{
    // Juste après une remise en position, nouveau a un pas d'avance :
    // le fichier garde ancien et actuel.
    std::string texte;
    for (int i = 0; i < 150; i++)
        texte += "0.100000 0.300000\n";
    ecris(parametres("p"), joint(lignesValides()));
    ecris(positions("p"), texte);
    charge("p");
    EXPECT_EQ(sys.chaine.nouveau[0], 2.0 * 0.3f - 0.1f);
    EXPECT_EQ(sauve(&sys, "q"), "");
    EXPECT_EQ(lis(positions("q")), texte);
}

TEST_F(Enregistrement, ParametresAbsents)
{
    // Le système et sa chaîne restent, ni rendue ni refaite ; les positions
    // de l'emplacement sont lues quand même.
    std::string texte;
    for (int i = 0; i < 150; i++)
        texte += i == 0 ? "0.5 0.625\n" : "0.25 0.25\n";
    ecris(positions("c"), texte);
    const void *bloc = sys.chaine.bloc;
    const std::vector<penduleLu> avant = pendules(sys);
    const float couplage = sys.couplage;
    std::string erreur;
    EXPECT_EQ(charge("c", &erreur), ERREUR);
    EXPECT_EQ(etapes_.ordre, "parametres FICHIER, positions FAIT");
    EXPECT_EQ(erreur, "Réinitialisation du système\nInitialisation des paramètres c\n"
                      "Initialisation des positions c\n");
    EXPECT_EQ(sys.chaine.bloc, bloc);
    EXPECT_EQ(sys.chaine.nombre, 150);
    EXPECT_EQ(sys.couplage, couplage);
    const std::vector<penduleLu> apres = pendules(sys);
    for (size_t i = 0; i < apres.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(apres[i].dephasage, avant[i].dephasage);
        EXPECT_EQ(apres[i].kapa, avant[i].kapa);
        EXPECT_EQ(apres[i].alpha, avant[i].alpha);
        EXPECT_EQ(apres[i].gamma, avant[i].gamma);
    }
    EXPECT_EQ(sys.chaine.ancien[0], 0.5);
    EXPECT_EQ(sys.chaine.actuel[0], 0.625);
    EXPECT_EQ(sys.chaine.nouveau[0], 0.75);
    EXPECT_EQ(sys.chaine.actuel[sys.chaine.nombre - 1], 0.25);

    // Ni l'un ni l'autre : deux fois les deux lignes, rien ne change.
    EXPECT_EQ(charge("x"), std::string(ERREUR) + ERREUR);
    EXPECT_EQ(etapes_.ordre, "parametres FICHIER, positions FICHIER");
    EXPECT_EQ(sys.chaine.bloc, bloc);
    EXPECT_EQ(sys.chaine.actuel[0], 0.625);
}

TEST_F(Enregistrement, PositionsAbsentesOuCourtes)
{
    ecris(parametres("e"), joint(lignesValides()));
    EXPECT_NE(charge("e").find(ERREUR), std::string::npos);
    EXPECT_EQ(etapes_.ordre, "parametres FAIT, suppression, creation FAIT, positions FICHIER");
    for (const penduleLu &p : pendules(sys)) {
        EXPECT_EQ(p.ancien, 0.0);
        EXPECT_EQ(p.actuel, 0.0);
    }
    // Moins de lignes que de pendules : les autres au repos à 0 ; une ligne
    // de trop est ignorée.
    ecris(positions("e"), "1 2\n3 4\n");
    charge("e");
    EXPECT_EQ(etapes_.ordre, TOUT_LU);
    std::vector<penduleLu> v = pendules(sys);
    EXPECT_EQ(v[1].ancien, 3.0);
    EXPECT_EQ(v[1].actuel, 4.0);
    EXPECT_EQ(v[2].actuel, 0.0);
    EXPECT_EQ(v[149].ancien, 0.0);
}

TEST_F(Enregistrement, NomLimiteAVingtCaracteres)
{
    statutEnregistrement statut = ENREGISTREMENT_FICHIER;
    std::string erreur = erreurDe([&] {
        sortieDe([&] { statut = enregistrementSauvegarde(&sys, "abcdefghijklmnopqrstuvwxyz"); });
    });
    EXPECT_EQ(statut, ENREGISTREMENT_FAIT);
    EXPECT_EQ(erreur, "Ecriture des paramètres abcdefghijklmnopqrstuvwxyz\n"
                      "Ecriture des positions abcdefghijklmnopqrstuvwxyz\n");
    EXPECT_TRUE(fs::exists(parametres("abcdefghijklmnopqrst")));
    EXPECT_TRUE(fs::exists(positions("abcdefghijklmnopqrst")));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(essaiEmplacement::ETATS), fs::directory_iterator()),
        2);
    const std::string sortie = charge("abcdefghijklmnopqrst_autre");
    EXPECT_EQ(sortie.find("Erreur"), std::string::npos);
    EXPECT_EQ(etapes_.ordre, TOUT_LU);
}

TEST_F(Enregistrement, RepertoireAbsent)
{
    fs::remove_all("donnees");
    std::string sortie;
    statutEnregistrement statut = ENREGISTREMENT_FAIT;
    std::string erreur =
        erreurDe([&] { sortie = sortieDe([&] { statut = enregistrementSauvegarde(&sys, "a"); }); });
    EXPECT_EQ(statut, ENREGISTREMENT_FICHIER);
    EXPECT_EQ(sortie, std::string(ERREUR) + ERREUR);
    EXPECT_EQ(erreur, "Ecriture des paramètres a\nEcriture des positions a\n");

    // Un seul des deux fichiers : les deux lignes une fois.
    for (auto ecrit : {enregistrementEcritureParametres, enregistrementEcriturePositions}) {
        statut = ENREGISTREMENT_FAIT;
        erreur = erreurDe([&] { sortie = sortieDe([&] { statut = ecrit(&sys, "a"); }); });
        EXPECT_EQ(statut, ENREGISTREMENT_FICHIER);
        EXPECT_EQ(sortie, ERREUR);
        EXPECT_EQ(erreur, "");
    }

    // Le chargement ne lit rien et garde la chaîne.
    const void *bloc = sys.chaine.bloc;
    EXPECT_EQ(charge("a"), std::string(ERREUR) + ERREUR);
    EXPECT_EQ(etapes_.ordre, "parametres FICHIER, positions FICHIER");
    EXPECT_EQ(sys.chaine.bloc, bloc);
    EXPECT_FALSE(fs::exists("donnees"));
}

namespace
{

// Un état de l'emplacement « d » et un autre, tous deux enregistrés (le
// second sous « n ») : chaque essai part de l'ancien sur le disque.
class EnregistrementSur : public Enregistrement
{
  protected:
    void SetUp() override
    {
        Enregistrement::SetUp();
        ASSERT_EQ(sauve(&sys, "d"), "");
        ancienParametres = lis(parametres("d"));
        anciennesPositions = lis(positions("d"));
        sortieDe([&] {
            systemeInitialiseMasse(&sys, 3.0f);
            systemeInitialisePosition(&sys, 4);
            systemeEvolution(&sys, 20);
        });
        ASSERT_EQ(sauve(&sys, "n"), "");
        nouveauxParametres = lis(parametres("n"));
        nouvellesPositions = lis(positions("n"));
        fs::remove(parametres("n"));
        fs::remove(positions("n"));
        ASSERT_NE(ancienParametres, nouveauxParametres);
        ASSERT_NE(anciennesPositions, nouvellesPositions);
    }

    // Le répertoire ne tient que l'emplacement, dans l'un de ses deux états,
    // et ce qu'on y a planté.
    std::map<std::string, std::string> attendu(bool nouveau,
                                               std::map<std::string, std::string> plante = {})
    {
        plante["parametre_d.vorn"] = nouveau ? nouveauxParametres : ancienParametres;
        plante["position_d.vorn"] = nouveau ? nouvellesPositions : anciennesPositions;
        return plante;
    }

    std::string ancienParametres;
    std::string anciennesPositions;
    std::string nouveauxParametres;
    std::string nouvellesPositions;
};

// Taille de fichier limitée, comme un disque presque plein : une écriture
// au-delà échoue (EFBIG) au lieu de tuer le processus.
class DisquePlein
{
  public:
    explicit DisquePlein(rlim_t octets)
    {
        getrlimit(RLIMIT_FSIZE, &avant_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = avant_;
        limite.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DisquePlein()
    {
        setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, signal_);
    }

  private:
    rlimit avant_;
    void (*signal_)(int);
};

} // namespace

TEST_F(EnregistrementSur, EcritureRateeGardeLAncienEtat)
{
    // Ce qui fait échouer la sauvegarde, posé dans le répertoire ; chaque
    // fois les deux lignes pour chaque fichier non écrit (les positions ne
    // le sont pas quand les paramètres ont raté), l'ancien état entier,
    // aucun reste.
    struct Cas {
        const char *nom;
        std::function<void()> pose;
        rlim_t taille; // limite des fichiers, 0 : aucune
        std::map<std::string, std::string> reste;
        int erreurs; // fichiers non écrits : les paramètres ratés, les positions ne le sont pas
    };
    const std::vector<Cas> cas = {
        // Les paramètres tiennent, pas les positions (le cas d'un disque
        // presque plein) ; puis ni l'un ni l'autre.
        {"disque plein aux positions", [] {}, 1000, {}, 1},
        {"disque plein aux paramètres", [] {}, 100, {}, 2},
        {"répertoire au temporaire des paramètres",
         [] { fs::create_directory("donnees/enregistrement/parametre_d.vorn.tmp"); },
         0,
         {{"parametre_d.vorn.tmp", "<répertoire>"}},
         2},
        {"répertoire au temporaire des positions",
         [] { fs::create_directory("donnees/enregistrement/position_d.vorn.tmp"); },
         0,
         {{"position_d.vorn.tmp", "<répertoire>"}},
         1},
        {"répertoire au journal",
         [] { fs::create_directory("donnees/enregistrement/sauvegarde_d.journal"); },
         0,
         {{"sauvegarde_d.journal", "<répertoire>"}},
         1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        c.pose();
        std::string sortie;
        if (c.taille > 0) {
            DisquePlein plein(c.taille);
            sortie = sauve(&sys, "d");
        } else {
            sortie = sauve(&sys, "d");
        }
        EXPECT_EQ(statut_, ENREGISTREMENT_FICHIER);
        // Une écriture refusée par la taille dit sa cause après les deux lignes.
        const std::string une = ERREUR + std::string(c.taille > 0 ? CAUSE_TROP_GRAND : "");
        EXPECT_EQ(sortie, c.erreurs == 2 ? une + une : une);
        EXPECT_EQ(repertoire(), attendu(false, c.reste));
        for (const auto &r : c.reste)
            fs::remove(fs::path("donnees/enregistrement") / r.first);
    }

    // Une cible qui ne peut être remplacée (un répertoire à la place des
    // positions) : les paramètres ne changent pas non plus.
    fs::remove(positions("d"));
    fs::create_directory(positions("d"));
    EXPECT_EQ(sauve(&sys, "d"), ERREUR);
    EXPECT_EQ(statut_, ENREGISTREMENT_FICHIER);
    std::map<std::string, std::string> vu = repertoire();
    EXPECT_EQ(vu.size(), 2u);
    EXPECT_EQ(vu["parametre_d.vorn"], ancienParametres);
    EXPECT_EQ(vu["position_d.vorn"], "<répertoire>");

    // Rien de tout cela n'empêche la sauvegarde suivante.
    fs::remove(positions("d"));
    EXPECT_EQ(sauve(&sys, "d"), "");
    EXPECT_EQ(statut_, ENREGISTREMENT_FAIT);
    EXPECT_EQ(repertoire(), attendu(true));
}

TEST_F(EnregistrementSur, EcritureDUnSeulFichier)
{
    // Chacune remplace son fichier d'un coup, sans journal ni reste, et ne
    // touche pas l'autre ; sa cible impossible à remplacer (un répertoire),
    // les deux lignes une fois et rien ne change.
    const struct {
        const char *nom;
        statutEnregistrement (*ecrit)(const systeme *, const char *);
        const char *cible;
        const std::string &nouveau;
    } cas[] = {
        {"paramètres", enregistrementEcritureParametres, "parametre_d.vorn", nouveauxParametres},
        {"positions", enregistrementEcriturePositions, "position_d.vorn", nouvellesPositions},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ecris(parametres("d"), ancienParametres);
        ecris(positions("d"), anciennesPositions);
        statutEnregistrement statut = ENREGISTREMENT_FICHIER;
        std::string sortie;
        std::string erreur =
            erreurDe([&] { sortie = sortieDe([&] { statut = c.ecrit(&sys, "d"); }); });
        EXPECT_EQ(statut, ENREGISTREMENT_FAIT);
        EXPECT_EQ(sortie, "");
        EXPECT_EQ(erreur, "");
        std::map<std::string, std::string> vu = attendu(false);
        vu[c.cible] = c.nouveau;
        EXPECT_EQ(repertoire(), vu);

        const fs::path cible = essaiEmplacement::ETATS / c.cible;
        fs::remove(cible);
        fs::create_directory(cible);
        vu[c.cible] = "<répertoire>";
        erreur = erreurDe([&] { sortie = sortieDe([&] { statut = c.ecrit(&sys, "d"); }); });
        EXPECT_EQ(statut, ENREGISTREMENT_FICHIER);
        EXPECT_EQ(sortie, ERREUR);
        EXPECT_EQ(erreur, "");
        EXPECT_EQ(repertoire(), vu);
        fs::remove(cible);
    }
}

TEST_F(EnregistrementSur, SauvegardeInterrompueFinieOuDefaite)
{
    // Ce que laisse un processus tué à chaque étape de la sauvegarde ; le
    // chargement suivant de l'emplacement finit (journal complet) ou défait
    // (sinon), et lit l'état qui en résulte.
    const std::string journal = "parametre " + std::to_string(nouveauxParametres.size()) +
                                "\nposition " + std::to_string(nouvellesPositions.size()) +
                                "\nfin\n";
    const std::string tmpP = "parametre_d.vorn.tmp";
    const std::string tmpQ = "position_d.vorn.tmp";
    const std::string nomJ = "sauvegarde_d.journal";
    struct Cas {
        const char *etape;
        std::map<std::string, std::string> laisse; // par-dessus l'ancien état
        bool nouveau;                              // l'état attendu ensuite
    };
    const std::vector<Cas> cas = {
        {"paramètres à moitié écrits", {{tmpP, nouveauxParametres.substr(0, 40)}}, false},
        {"positions à moitié écrites",
         {{tmpP, nouveauxParametres}, {tmpQ, nouvellesPositions.substr(0, 999)}},
         false},
        {"temporaires complets, sans journal",
         {{tmpP, nouveauxParametres}, {tmpQ, nouvellesPositions}},
         false},
        {"journal à moitié écrit",
         {{tmpP, nouveauxParametres}, {tmpQ, nouvellesPositions}, {nomJ, journal.substr(0, 20)}},
         false},
        {"journal vide",
         {{tmpP, nouveauxParametres}, {tmpQ, nouvellesPositions}, {nomJ, ""}},
         false},
        {"journal complet",
         {{tmpP, nouveauxParametres}, {tmpQ, nouvellesPositions}, {nomJ, journal}},
         true},
        {"paramètres renommés",
         {{"parametre_d.vorn", nouveauxParametres}, {tmpQ, nouvellesPositions}, {nomJ, journal}},
         true},
        {"les deux renommés",
         {{"parametre_d.vorn", nouveauxParametres},
          {"position_d.vorn", nouvellesPositions},
          {nomJ, journal}},
         true},
    };
    for (const bool parLaSauvegarde : {false, true}) {
        for (const Cas &c : cas) {
            SCOPED_TRACE(std::string(c.etape) +
                         (parLaSauvegarde ? ", puis sauvegarde" : ", puis chargement"));
            ecris(parametres("d"), ancienParametres);
            ecris(positions("d"), anciennesPositions);
            for (const auto &f : c.laisse)
                ecris(fs::path("donnees/enregistrement") / f.first, f.second);
            if (parLaSauvegarde) {
                // La sauvegarde d'un autre emplacement n'y touche pas ; celle
                // de « d » range d'abord, puis écrit son état.
                EXPECT_EQ(sauve(&sys, "e"), "");
                fs::remove(parametres("e"));
                fs::remove(positions("e"));
                EXPECT_EQ(repertoire().size(), 2 + c.laisse.size() -
                                                   (c.laisse.count("parametre_d.vorn") +
                                                    c.laisse.count("position_d.vorn")));
                EXPECT_EQ(sauve(&sys, "d"), "");
                EXPECT_EQ(repertoire(), attendu(true));
            } else {
                EXPECT_EQ(charge("d").find("Erreur"), std::string::npos);
                EXPECT_EQ(etapes_.ordre, TOUT_LU);
                EXPECT_EQ(repertoire(), attendu(c.nouveau));
                EXPECT_EQ(sys.masse, c.nouveau ? 3.0f : 1.0f);
                EXPECT_EQ(sys.chaine.actuel[0],
                          c.nouveau ? static_cast<float>(std::strtod(
                                          nouvellesPositions.c_str() + nouvellesPositions.find(' '),
                                          nullptr))
                                    : 3.0f);
            }
        }
    }
}

TEST_F(EnregistrementSur, LiensPlantesRienNEstEcritAuDehors)
{
    // Un fichier hors de donnees/enregistrement, que des liens visent.
    const fs::path dehors = fs::absolute("dehors.txt");
    ecris(dehors, "à garder\n");
    const std::string lien = "<lien vers " + dehors.string() + ">";
    const struct {
        const char *nom; // du lien dans le répertoire
        bool cible;      // un nom de l'emplacement : le lien y est remplacé
    } cas[] = {{"parametre_d.vorn.tmp", false},
               {"position_d.vorn.tmp", false},
               {"sauvegarde_d.journal", false},
               {"parametre_d.vorn", true},
               {"position_d.vorn", true}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const fs::path chemin = fs::path("donnees/enregistrement") / c.nom;
        fs::remove(chemin);
        fs::create_symlink(dehors, chemin);
        EXPECT_EQ(sauve(&sys, "d"), "");
        EXPECT_EQ(lis(dehors), "à garder\n");
        EXPECT_EQ(repertoire(), attendu(true));
        // L'ancien état revient pour le cas suivant.
        ecris(parametres("d"), ancienParametres);
        ecris(positions("d"), anciennesPositions);
    }
    // Un lien pendant vers le dehors : rien n'y est créé.
    fs::create_symlink(fs::absolute("cree.txt"), "donnees/enregistrement/position_d.vorn.tmp");
    EXPECT_EQ(sauve(&sys, "d"), "");
    EXPECT_FALSE(fs::exists(fs::symlink_status("cree.txt")));
    EXPECT_EQ(repertoire(), attendu(true));

    // Un lien à la place d'un fichier de l'emplacement se lit : lire n'écrit rien.
    fs::remove(positions("d"));
    ecris(dehors, anciennesPositions);
    fs::create_symlink(dehors, positions("d"));
    EXPECT_EQ(charge("d").find("Erreur"), std::string::npos);
    EXPECT_EQ(etapes_.ordre, TOUT_LU);
    EXPECT_EQ(sys.chaine.actuel[0], 3.0f);

    // Un nom qui sortirait du répertoire ne s'ouvre pas.
    fs::create_directory("donnees/enregistrement/parametre_x");
    fs::create_directory("donnees/enregistrement/position_x");
    const std::map<std::string, std::string> avant = repertoire();
    EXPECT_EQ(sauve(&sys, "x/../../../f"), std::string(ERREUR) + ERREUR);
    EXPECT_EQ(statut_, ENREGISTREMENT_FICHIER);
    EXPECT_EQ(charge("x/../../../f"), std::string(ERREUR) + ERREUR);
    EXPECT_EQ(etapes_.ordre, "parametres FICHIER, positions FICHIER");
    EXPECT_FALSE(fs::exists("f.vorn"));
    EXPECT_EQ(repertoire(), avant);
}

TEST_F(EnregistrementSur, TubesEtRepertoiresNeSOuvrentPas)
{
    // Un tube, un répertoire ou un périphérique à la place d'un fichier :
    // les deux lignes, rien ne change, sans attendre (un tube bloquerait
    // l'ouverture : l'alarme arrête alors l'essai).
    alarm(30);
    const std::map<std::string, std::function<void(const fs::path &)>> poses = {
        {"tube", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"répertoire", [](const fs::path &p) { fs::create_directory(p); }},
        {"périphérique", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const auto &pose : poses) {
        for (const bool lesParametres : {true, false}) {
            SCOPED_TRACE(pose.first + (lesParametres ? " aux paramètres" : " aux positions"));
            ecris(parametres("d"), nouveauxParametres);
            ecris(positions("d"), nouvellesPositions);
            const fs::path chemin = lesParametres ? parametres("d") : positions("d");
            fs::remove(chemin);
            pose.second(chemin);
            // Le système chargé de l'ancien état, qui ne doit pas changer
            // par le fichier qui ne s'ouvre pas.
            ecris("donnees/enregistrement/parametre_v.vorn", ancienParametres);
            ecris("donnees/enregistrement/position_v.vorn", anciennesPositions);
            charge("v");
            const void *bloc = sys.chaine.bloc;
            std::string erreur;
            const std::string sortie = charge("d", &erreur);
            EXPECT_NE(sortie.find(ERREUR), std::string::npos) << sortie;
            EXPECT_EQ(sortie.find(ERREUR), sortie.rfind(ERREUR)) << sortie;
            if (lesParametres) {
                // Le système et sa chaîne restent, les positions sont lues
                // quand même.
                EXPECT_EQ(sortie, ERREUR);
                EXPECT_EQ(etapes_.ordre, "parametres FICHIER, positions FAIT");
                EXPECT_EQ(sys.chaine.bloc, bloc);
                EXPECT_EQ(sys.masse, 1.0f);
                EXPECT_NE(sys.chaine.actuel[0], 3.0f);
            } else {
                // Les paramètres sont repris, la chaîne reste au repos.
                EXPECT_EQ(etapes_.ordre,
                          "parametres FAIT, suppression, creation FAIT, positions FICHIER");
                EXPECT_EQ(sys.masse, 3.0f);
                EXPECT_EQ(sys.chaine.actuel[0], 0.0f);
            }
            fs::remove(chemin);
        }
    }
    // Un tube au temporaire ne fait pas de l'emplacement un tube.
    ASSERT_EQ(mkfifo("donnees/enregistrement/parametre_d.vorn.tmp", 0644), 0);
    EXPECT_EQ(sauve(&sys, "d"), "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(parametres("d"))));
    alarm(0);
}

TEST_F(EnregistrementSur, UnAutreProcessusTientLeRepertoire)
{
    // Tant qu'un autre tient le verrou (une seconde au plus), l'emplacement
    // ne s'ouvre pas et garde son état, le système le sien ; rendu, il
    // s'ouvre.
    const int fd = open("donnees/enregistrement", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_EQ(sauve(&sys, "d"), std::string(ERREUR) + ERREUR);
    EXPECT_EQ(statut_, ENREGISTREMENT_FICHIER);
    EXPECT_EQ(repertoire(), attendu(false));
    const void *bloc = sys.chaine.bloc;
    EXPECT_EQ(charge("d"), std::string(ERREUR) + ERREUR);
    EXPECT_EQ(etapes_.ordre, "parametres FICHIER, positions FICHIER");
    EXPECT_EQ(sys.chaine.bloc, bloc);
    EXPECT_EQ(sys.masse, 3.0f);
    std::thread rend([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        close(fd);
    });
    EXPECT_EQ(sauve(&sys, "d"), "");
    EXPECT_EQ(statut_, ENREGISTREMENT_FAIT);
    rend.join();
    EXPECT_EQ(repertoire(), attendu(true));
}

TEST_F(Enregistrement, ValeursNonFiniesEtEntiersEnormes)
{
    // Une valeur refusée rend REFUSE, avec le message de son accesseur ;
    // la chaîne est refaite au nombre finalement pris.
    constexpr statutEnregistrement REFUSE = ENREGISTREMENT_REFUSE;
    struct Cas {
        int ligne; // 1..22
        std::string texte;
        std::string message; // attendu dans la sortie standard
        statutEnregistrement statut;
    };
    const std::vector<Cas> cas = {
        {2, "nan", "ERREUR moteursInitialiseChrono(nan) (*moteurs).chrono = 0.000000\n", REFUSE},
        {2, "-inf", "ERREUR moteursInitialiseChrono(-inf) (*moteurs).chrono = 0.000000\n", REFUSE},
        {16, "inf", "ERREUR systemeInitialiseMasse(inf) (*systeme).masse = 1.000000\n", REFUSE},
        {4, "nan", "ERREUR moteursInitialiseAmplitude(nan) (*moteurs).amplitude = 0.770000\n",
         REFUSE},
        {12, "99999999999", "ERREUR systemeInitialiseNombre(2147483647) (*systeme).nombre = 150\n",
         REFUSE},
        {12, "4294967298", "ERREUR systemeInitialiseNombre(2147483647) (*systeme).nombre = 150\n",
         REFUSE},
        {3, "-99999999999999999999999",
         "ERREUR moteursInitialiseGenerateur(-2147483648) (*moteurs).generateur = 0\n", REFUSE},
        {15, "+3", "(*systeme).libreFixe = 3\n", ENREGISTREMENT_FAIT},
        {18, "1e60", "ERREUR systemeInitialiseCouplage(inf) (*systeme).couplage = 471.727936\n",
         REFUSE},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        std::vector<std::string> lignes = lignesValides();
        lignes[static_cast<size_t>(c.ligne - 1)] = c.texte;
        ecris(parametres("f"), joint(lignes));
        const std::string sortie = charge("f");
        EXPECT_NE(sortie.find(c.message), std::string::npos) << sortie;
        EXPECT_EQ(etapes_.ordre, std::string("parametres ") + nomStatut(c.statut) +
                                     ", suppression, creation FAIT, positions FICHIER");
        EXPECT_EQ(sys.chaine.nombre, sys.nombre);
    }

    // Torsion du premier lien : finie et dans ses bornes strictes, sinon 0.
    const struct {
        const char *texte;
        float attendu;
    } torsions[] = {
        {"nan", 0.0f},   {"inf", 0.0f},       {"-inf", 0.0f},  {"400", 0.0f},
        {"307.9", 0.0f}, {"-307.8", -307.8f}, {"12.5", 12.5f}, {"-12.566371", -12.566371f}};
    for (const auto &t : torsions) {
        SCOPED_TRACE(t.texte);
        std::vector<std::string> lignes = lignesValides();
        lignes[21] = t.texte;
        ecris(parametres("f"), joint(lignes));
        charge("f");
        EXPECT_EQ(sys.chaine.dephasage[0], t.attendu);
    }

    // Angles non finis : 0, et la lecture continue sur la ligne suivante ;
    // une ligne les compte (1e50 n'a pas de float), pas les pendules qui
    // manquent au bout du fichier.
    ecris(parametres("f"), joint(lignesValides()));
    ecris(positions("f"), "nan 1.5\ninf -inf\n0.25 nan\n2 3\n1e50 0.5\n");
    EXPECT_TRUE(
        finitPar(charge("f"), "\nPositions f : 5 angles illisibles ou non finis, mis à 0\n"));
    const std::vector<penduleLu> v = pendules(sys);
    const double attendus[][2] = {{0, 1.5}, {0, 0}, {0.25, 0}, {2, 3}, {0, 0.5}, {0, 0}};
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[static_cast<size_t>(i)].ancien, attendus[i][0]);
        EXPECT_EQ(v[static_cast<size_t>(i)].actuel, attendus[i][1]);
    }
}

TEST_F(Enregistrement, FichiersTronquesOuIllisibles)
{
    // Tronqué après trois lignes : chaque ligne manquante reprend la dernière
    // valeur lue de son type.
    ecris(parametres("g"), "0.002\n1.5\n1\n");
    std::string sortie = charge("g");
    EXPECT_EQ(etapes_.parametres, ENREGISTREMENT_REFUSE);
    EXPECT_EQ(sys.moteurs.dt, 0.002f);
    EXPECT_EQ(sys.moteurs.chrono, 1.5f);
    EXPECT_EQ(sys.moteurs.amplitude, 1.5f);
    EXPECT_EQ(sys.moteurs.etatJosephson, 1);
    EXPECT_EQ(sys.nombre, 150); // 1 refusé
    EXPECT_EQ(sys.libreFixe, 1);
    EXPECT_EQ(sys.masse, 1.5f);
    EXPECT_EQ(sys.longueur, 1.0f); // seule la longueur 1 est prise
    EXPECT_EQ(sys.chaine.dephasage[0], 1.5f);
    EXPECT_NE(sortie.find("ERREUR systemeInitialiseNombre(1) (*systeme).nombre = 150\n"),
              std::string::npos);

    // Un mot illisible reste en place : toutes les lectures suivantes
    // échouent, sans boucle, et passent les dernières valeurs lues.
    const std::vector<std::string> illisibles = {"abc", "-", "+x", "--5", ".", "e5"};
    for (const std::string &mauvais : illisibles) {
        SCOPED_TRACE("mot : " + mauvais);
        ecris(parametres("h"), "0.0025\n" + mauvais + "\n3\n0.9\n" + "150\n1\n");
        sortie = charge("h");
        EXPECT_EQ(etapes_.parametres, ENREGISTREMENT_REFUSE);
        EXPECT_EQ(sys.moteurs.dt, 0.0025f);
        EXPECT_EQ(sys.moteurs.chrono, 0.0025f);
        EXPECT_EQ(sys.moteurs.generateur, 0); // l'entier n'a jamais été lu
        EXPECT_EQ(sys.nombre, 150);
        EXPECT_NE(sortie.find("ERREUR systemeInitialiseNombre(0)"), std::string::npos);
    }

    // Des octets quelconques ne mènent à rien d'indéfini.
    std::string bruit;
    for (int i = 0; i < 3000; i++)
        bruit += static_cast<char>((i * 37 + 11) % 256);
    ecris(parametres("i"), bruit);
    ecris(positions("i"), bruit);
    charge("i");
    EXPECT_EQ(sys.chaine.nombre, sys.nombre);

    // Positions : une ligne illisible arrête la lecture des suivantes, qui
    // comptent toutes (le x, puis deux angles pour chacun des 148 suivants).
    ecris(parametres("j"), joint(lignesValides()));
    ecris(positions("j"), "1 2\n3 x\n5 6\n");
    EXPECT_TRUE(
        finitPar(charge("j"), "\nPositions j : 297 angles illisibles ou non finis, mis à 0\n"));
    const std::vector<penduleLu> v = pendules(sys);
    EXPECT_EQ(v[1].ancien, 3.0);
    EXPECT_EQ(v[1].actuel, 0.0);
    EXPECT_EQ(v[2].ancien, 0.0);
    // Un angle seul, et pas un mot de plus sur un emplacement sain.
    ecris(positions("j"), "1 2\n3 1e300\n");
    EXPECT_TRUE(finitPar(charge("j"), "\nPositions j : 1 angle illisible ou non fini, mis à 0\n"));
    ecris(positions("j"), "1 2\n3 4\n");
    EXPECT_EQ(charge("j").find("illisible"), std::string::npos);
}

namespace
{

// Un réel du fichier de paramètres : sa plage (celle du couplage par
// pendule), son accesseur et son membre.
struct reelEnregistre {
    const char *nom;
    const parametreReel *parametre;
    bool parPendule;
    statutValeur (*initialise)(systeme *s, float x);
    float &(*membre)(systeme *s);
};

const reelEnregistre REELS[] = {
    {"dt", &PARAMETRE_DT, false,
     [](systeme *s, float x) { return moteursInitialiseDt(&s->moteurs, x); },
     [](systeme *s) -> float & { return s->moteurs.dt; }},
    {"amplitude", &PARAMETRE_AMPLITUDE, false,
     [](systeme *s, float x) { return moteursInitialiseAmplitude(&s->moteurs, x); },
     [](systeme *s) -> float & { return s->moteurs.amplitude; }},
    {"frequence", &PARAMETRE_FREQUENCE, false,
     [](systeme *s, float x) { return moteursInitialiseFrequence(&s->moteurs, x); },
     [](systeme *s) -> float & { return s->moteurs.frequence; }},
    {"phi", &PARAMETRE_PHI, false,
     [](systeme *s, float x) { return moteursInitialisePhi(&s->moteurs, x); },
     [](systeme *s) -> float & { return s->moteurs.phi; }},
    {"courantJosephson", &PARAMETRE_COURANT, false,
     [](systeme *s, float x) { return moteursInitialiseCourant(&s->moteurs, x); },
     [](systeme *s) -> float & { return s->moteurs.courantJosephson; }},
    {"deltaDephasage", &PARAMETRE_DELTA_DEPHASAGE, false,
     [](systeme *s, float x) { return moteursInitialiseDeltaDephasage(&s->moteurs, x); },
     [](systeme *s) -> float & { return s->moteurs.deltaDephasage; }},
    {"moteurs.dephasage", &PARAMETRE_DEPHASAGE_INJECTE, false,
     [](systeme *s, float x) { return moteursInitialiseDephasage(&s->moteurs, x); },
     [](systeme *s) -> float & { return s->moteurs.dephasage; }},
    {"dephasage", &PARAMETRE_DEPHASAGE, false, systemeInitialiseDephasage,
     [](systeme *s) -> float & { return s->dephasage; }},
    {"masse", &PARAMETRE_MASSE, false, systemeInitialiseMasse,
     [](systeme *s) -> float & { return s->masse; }},
    {"couplage", &PARAMETRE_COUPLAGE, true, systemeInitialiseCouplage,
     [](systeme *s) -> float & { return s->couplage; }},
    {"gravitation", &PARAMETRE_GRAVITATION, false, systemeInitialiseGravitation,
     [](systeme *s) -> float & { return s->gravitation; }},
    {"dissipation", &PARAMETRE_DISSIPATION, false, systemeInitialiseDissipation,
     [](systeme *s) -> float & { return s->dissipation; }},
    // La torsion du premier lien, reprise si changeDephasage l'accepterait.
    {"torsion du premier lien", &PARAMETRE_DEPHASAGE, false,
     [](systeme *, float x) {
         return parametreChange(&PARAMETRE_DEPHASAGE, x) ? VALEUR_PRISE : VALEUR_REFUSEE;
     },
     [](systeme *s) -> float & { return s->chaine.dephasage[0]; }},
};

// Le k-ième float accepté par l'accesseur en partant de la borne vers
// l'intérieur, l'accesseur servant d'oracle.
float accepteDepuisLaBorne(const reelEnregistre &r, int nombre, bool haute, int k)
{
    systeme essai{};
    essai.nombre = nombre;
    auto accepte = [&](float x) {
        statutValeur statut = VALEUR_REFUSEE;
        sortieDe([&] { statut = r.initialise(&essai, x); });
        return statut == VALEUR_PRISE;
    };
    const double borne =
        (haute ? r.parametre->maximum : r.parametre->minimum) * (r.parPendule ? nombre : 1);
    const float dedans = haute ? -INFINITY : INFINITY;
    float x = static_cast<float>(borne);
    while (accepte(x))
        x = std::nextafter(x, -dedans);
    while (!accepte(x))
        x = std::nextafter(x, dedans);
    for (int i = 0; i < k; i++)
        x = std::nextafter(x, dedans);
    return x;
}

} // namespace

TEST_F(Enregistrement, ValeursAccepteesPresDesBornesRevienentTelles)
{
    // Chaque réel aux floats acceptés les plus proches de l'une de ses
    // bornes, tous à la fois, pour 2, 3, 150 et 601 pendules (les bornes du
    // couplage en dépendent) : la sauvegarde puis le chargement rendent
    // chaque valeur à la précision du fichier, sans message d'erreur. Les 40
    // premiers floats couvrent tous ceux qu'une demi-unité de la sixième
    // décimale sépare de la borne (34 au plus, pour le couplage de 2 pendules).
    constexpr int PROCHES = 40;
    for (const int nombre : {2, 3, 150, 601}) {
        systeme s{};
        construit(&s, nombre);
        for (const bool haute : {false, true}) {
            for (int k = 0; k < PROCHES; k++) {
                SCOPED_TRACE(std::to_string(nombre) + " pendules, " + std::to_string(k) +
                             "e float depuis la borne " + (haute ? "haute" : "basse"));
                std::vector<float> valeurs;
                for (const reelEnregistre &r : REELS) {
                    valeurs.push_back(accepteDepuisLaBorne(r, nombre, haute, k));
                    r.membre(&s) = valeurs.back();
                }
                ASSERT_EQ(sauve(&s, "r"), "");
                const std::string sortie = charge("r");
                EXPECT_EQ(sortie.find("ERREUR"), std::string::npos) << sortie;
                EXPECT_EQ(etapes_.ordre, TOUT_LU);
                EXPECT_EQ(sys.nombre, nombre);
                for (size_t i = 0; i < valeurs.size(); i++) {
                    const double v = valeurs[i];
                    EXPECT_TRUE(procheDe(v, REELS[i].membre(&sys), 5e-7 + 1e-7 * std::fabs(v)))
                        << REELS[i].nom;
                }
            }
        }
        detruit(&s);
    }
}

TEST_F(Enregistrement, ValeurJusteHorsDeSaPlage)
{
    // Relue à moins de la précision du fichier hors de sa plage, la valeur
    // est prise à la borne ; plus loin, l'accesseur la refuse avec son
    // message et son défaut, et le chargement rend REFUSE.
    constexpr statutEnregistrement FAIT = ENREGISTREMENT_FAIT;
    constexpr statutEnregistrement REFUSE = ENREGISTREMENT_REFUSE;
    const struct {
        int ligne; // 1..22
        const char *texte;
        const char *nombre;
        const char *message;
        statutEnregistrement statut;
        float attendu;
        float (*lue)(const systeme *s);
    } cas[] = {
        {18, "0.198000", "2", "(*systeme).couplage = 0.198000\n", FAIT, 0.198000014f,
         [](const systeme *s) { return s->couplage; }},
        {18, "0.1979996", "2", "(*systeme).couplage = 0.198000\n", FAIT, 0.198000014f,
         [](const systeme *s) { return s->couplage; }},
        {18, "0.1979993", "2",
         "ERREUR systemeInitialiseCouplage(0.197999) (*systeme).couplage = 6.289706\n", REFUSE,
         6.28970575f, [](const systeme *s) { return s->couplage; }},
        {18, "199.800000", "2", "(*systeme).couplage = 199.799988\n", FAIT, 199.799988f,
         [](const systeme *s) { return s->couplage; }},
        {18, "0.297000", "3", "(*systeme).couplage = 0.297000\n", FAIT, 0.297000021f,
         [](const systeme *s) { return s->couplage; }},
        // Borne exclue : la valeur acceptée la plus proche.
        {11, "12.566371", "150", "(*moteurs).dephasage = 12.566370\n", FAIT, 12.56637001f,
         [](const systeme *s) { return s->moteurs.dephasage; }},
        {11, "12.566372", "150",
         "ERREUR moteursInitialiseDephasage(12.566372) (*moteurs).dephasage = 0.000000\n", REFUSE,
         0.0f, [](const systeme *s) { return s->moteurs.dephasage; }},
        // Le courant : sa valeur absolue, le signe gardé.
        {8, "-0.0769996", "150", "(*moteurs).courantJosephson = -0.077000\n", FAIT, -0.077f,
         [](const systeme *s) { return s->moteurs.courantJosephson; }},
        {17, "0.9999996", "150", "(*systeme).longueur = 1.000000\n", FAIT, 1.0f,
         [](const systeme *s) { return s->longueur; }},
        {17, "1.000001", "150",
         "ERREUR systemeInitialiseLongueur(1.000001) (*systeme).longueur = 1.000000\n", REFUSE,
         1.0f, [](const systeme *s) { return s->longueur; }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(std::string(c.texte) + " ligne " + std::to_string(c.ligne));
        std::vector<std::string> lignes = lignesValides();
        lignes[static_cast<size_t>(c.ligne - 1)] = c.texte;
        lignes[11] = c.nombre;
        ecris(parametres("b"), joint(lignes));
        const std::string sortie = charge("b");
        EXPECT_NE(sortie.find(c.message), std::string::npos) << sortie;
        EXPECT_EQ(etapes_.parametres, c.statut);
        EXPECT_EQ(c.lue(&sys), c.attendu);
    }
}

// Une injection en cours que le fichier décrit près de la borne de la torsion
// l'aurait portée au-delà (le clavier la refuse) : elle est abandonnée au
// chargement, la torsion gardée ; loin de la borne, elle continue.
TEST_F(Enregistrement, InjectionQuiSortiraitDesBornesAbandonnee)
{
    const struct {
        const char *torsion;
        int fluxonAttendu;
    } cas[] = {{"307.8", 0}, {"-300.0", 1}, {"-307.8", 1}};
    for (const auto &k : cas) {
        SCOPED_TRACE(k.torsion);
        std::vector<std::string> lignes = lignesValides();
        lignes[8] = "1";   // fluxon : injection en cours
        lignes[9] = "0.5"; // deltaDephasage : vers +2π
        lignes[10] = "0.000000";
        lignes[21] = k.torsion;
        ecris(parametres("j"), joint(lignes));
        const std::string sortie = charge("j");
        EXPECT_EQ(sys.moteurs.fluxon, k.fluxonAttendu);
        EXPECT_EQ(sortie.find("Injection abandonnée") != std::string::npos, k.fluxonAttendu == 0)
            << sortie;
        EXPECT_FLOAT_EQ(sys.chaine.dephasage[0], std::stof(k.torsion));
    }
}

TEST_F(Enregistrement, MemoireEpuiseeAuChargement)
{
    // Le chargement rend MEMOIRE avec le message, la chaîne vide, sans lire
    // les positions : à l'appelant de s'arrêter.
    ecris(parametres("k"), joint(lignesValides()));
    ecris(positions("k"), "1 2\n");
    statutEnregistrement statut = ENREGISTREMENT_FAIT;
    std::string sortie;
    const std::string erreur = erreurDe([&] {
        sortie = sortieDe([&] {
            chaineEchecAllocation(0);
            statut = enregistrementChargement(&sys, "k");
            chaineEchecAllocation(-1);
        });
    });
    EXPECT_EQ(statut, ENREGISTREMENT_MEMOIRE);
    EXPECT_NE(erreur.find(" Création du système\nerreur de malloc dans systemeCreation"),
              std::string::npos)
        << erreur;
    EXPECT_EQ(erreur.find("Initialisation des positions"), std::string::npos) << erreur;
    EXPECT_EQ(sys.chaine.nombre, 0);
    EXPECT_EQ(sys.chaine.bloc, nullptr);
}

TEST_F(Enregistrement, ChargementEnUnAppelCommeSesEtapes)
{
    // enregistrementChargement fait les étapes à la suite, sans rien autour :
    // même état, même sortie, même sortie d'erreur hors les repères. Son
    // statut dit la mémoire avant un fichier, un fichier avant un refus.
    std::vector<std::string> refusees = lignesValides();
    refusees[15] = "0.5"; // masse sous sa plage
    const std::string valides = joint(lignesValides());
    const std::string refusee = joint(refusees);
    std::string angles;
    for (int i = 0; i < 150; i++)
        angles += "0.5 0.625\n";
    const struct {
        const char *nom;
        std::string parametres; // vide : pas de fichier
        std::string positions;
        bool memoire; // la prochaine création de la chaîne échoue
        statutEnregistrement statut;
        const char *etapes;
    } cas[] = {
        {"tout lu", valides, angles, false, ENREGISTREMENT_FAIT, TOUT_LU},
        {"une valeur refusée", refusee, angles, false, ENREGISTREMENT_REFUSE,
         "parametres REFUSE, suppression, creation FAIT, positions FAIT"},
        {"refusée, positions absentes", refusee, "", false, ENREGISTREMENT_FICHIER,
         "parametres REFUSE, suppression, creation FAIT, positions FICHIER"},
        {"paramètres absents", "", angles, false, ENREGISTREMENT_FICHIER,
         "parametres FICHIER, positions FAIT"},
        {"rien", "", "", false, ENREGISTREMENT_FICHIER, "parametres FICHIER, positions FICHIER"},
        {"mémoire, refusée, positions absentes", refusee, "", true, ENREGISTREMENT_MEMOIRE,
         "parametres REFUSE, suppression, creation MEMOIRE"},
        // Sans paramètres lus, aucune chaîne n'est demandée.
        {"mémoire, paramètres absents", "", angles, true, ENREGISTREMENT_FICHIER,
         "parametres FICHIER, positions FAIT"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove(parametres("m"));
        fs::remove(positions("m"));
        if (!c.parametres.empty())
            ecris(parametres("m"), c.parametres);
        if (!c.positions.empty())
            ecris(positions("m"), c.positions);
        systeme parEtapes{};
        systeme enUnAppel{};
        construit(&parEtapes, 150);
        construit(&enUnAppel, 150);
        const void *bloc = enUnAppel.chaine.bloc;

        std::string sortieEtapes;
        std::string erreurEtapes;
        chaineEchecAllocation(c.memoire ? 0 : -1);
        const std::string ordre =
            chargeParEtapes(&parEtapes, "m", &sortieEtapes, &erreurEtapes).ordre;
        chaineEchecAllocation(-1);
        EXPECT_EQ(ordre, c.etapes);

        statutEnregistrement statut = ENREGISTREMENT_FAIT;
        std::string sortie;
        chaineEchecAllocation(c.memoire ? 0 : -1);
        const std::string erreur = erreurDe([&] {
            sortie = sortieDe([&] { statut = enregistrementChargement(&enUnAppel, "m"); });
        });
        chaineEchecAllocation(-1);
        EXPECT_STREQ(nomStatut(statut), nomStatut(c.statut));
        EXPECT_EQ(sortie, sortieEtapes);
        EXPECT_EQ(erreur, sansReperes(erreurEtapes));

        EXPECT_EQ(enUnAppel.nombre, parEtapes.nombre);
        EXPECT_EQ(enUnAppel.masse, parEtapes.masse);
        EXPECT_EQ(enUnAppel.chaine.nombre, parEtapes.chaine.nombre);
        const std::vector<penduleLu> a = pendules(enUnAppel);
        const std::vector<penduleLu> e = pendules(parEtapes);
        for (size_t i = 0; i < a.size() && i < e.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(a[i].ancien, e[i].ancien);
            EXPECT_EQ(a[i].actuel, e[i].actuel);
            EXPECT_EQ(a[i].dephasage, e[i].dephasage);
            EXPECT_EQ(a[i].kapa, e[i].kapa);
            EXPECT_EQ(a[i].alpha, e[i].alpha);
            EXPECT_EQ(a[i].gamma, e[i].gamma);
        }
        // Sans paramètres lus, la chaîne n'a pas bougé ; sans mémoire, il
        // n'en reste rien.
        if (c.parametres.empty()) {
            EXPECT_EQ(enUnAppel.chaine.bloc, bloc);
        }
        if (c.statut == ENREGISTREMENT_MEMOIRE) {
            EXPECT_EQ(enUnAppel.chaine.nombre, 0);
        }
        detruit(&parEtapes);
        detruit(&enUnAppel);
    }
}

TEST_F(EnregistrementSur, ChaineDivergeeRefuseeSansRienEcrire)
{
    // Des angles qui ne sont plus finis s'écriraient « nan », relus 0 : la
    // sauvegarde le dit et n'écrit rien, par chacune de ses portes.
    sys.chaine.actuel[7] = std::numeric_limits<double>::quiet_NaN();
    const std::string refus = "Sauvegarde refusée : la chaîne a divergé, ses angles ne sont plus "
                              "des nombres finis ; l'emplacement d garde son état\n";
    for (auto ecrit : {enregistrementSauvegarde, enregistrementEcritureParametres,
                       enregistrementEcriturePositions}) {
        statutEnregistrement statut = ENREGISTREMENT_FAIT;
        std::string sortie;
        const std::string erreur =
            erreurDe([&] { sortie = sortieDe([&] { statut = ecrit(&sys, "d"); }); });
        EXPECT_EQ(statut, ENREGISTREMENT_NON_FINI);
        EXPECT_EQ(sortie, refus);
        EXPECT_EQ(erreur, "");
        EXPECT_EQ(repertoire(), attendu(false));
    }
    sauvegardePreparee preparee;
    EXPECT_EQ(enregistrementPreparation(&preparee, &sys, "d"), ENREGISTREMENT_NON_FINI);
    EXPECT_EQ(repertoire(), attendu(false));

    // Un angle infini de l'instant d'avant aussi.
    sys.chaine.actuel[7] = 0.5;
    sys.chaine.ancien[3] = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(sortieDe([&] { erreurDe([&] { enregistrementSauvegarde(&sys, "d"); }); }), refus);
    EXPECT_EQ(repertoire(), attendu(false));
}

TEST_F(EnregistrementSur, SauvegardeEnDeuxTemps)
{
    // Préparée, rien ne change encore (les temporaires attendent) ; engagée,
    // le nouvel état entier. Préparée puis laissée, rien ne reste.
    {
        sauvegardePreparee laissee;
        ASSERT_EQ(enregistrementPreparation(&laissee, &sys, "d"), ENREGISTREMENT_FAIT);
        EXPECT_EQ(repertoire(), attendu(false, {{"parametre_d.vorn.tmp", nouveauxParametres},
                                                {"position_d.vorn.tmp", nouvellesPositions}}));
    }
    EXPECT_EQ(repertoire(), attendu(false));
    sauvegardePreparee preparee;
    ASSERT_EQ(enregistrementPreparation(&preparee, &sys, "d"), ENREGISTREMENT_FAIT);
    EXPECT_EQ(enregistrementEngagement(&preparee), ENREGISTREMENT_FAIT);
    EXPECT_EQ(repertoire(), attendu(true));

    // Une cible impossible à remplacer se voit dès la préparation : l'ancien reste.
    ecris(parametres("d"), ancienParametres);
    fs::remove(positions("d"));
    fs::create_directory(positions("d"));
    sauvegardePreparee bloquee;
    EXPECT_EQ(enregistrementPreparation(&bloquee, &sys, "d"), ENREGISTREMENT_FICHIER);
    EXPECT_EQ(bloquee.cause, EISDIR);
    EXPECT_EQ(enregistrementEngagement(&bloquee), ENREGISTREMENT_FICHIER);
    std::map<std::string, std::string> vu = attendu(false);
    vu["position_d.vorn"] = "<répertoire>";
    EXPECT_EQ(repertoire(), vu);
}

TEST_F(EnregistrementSur, DisquePleinDitSaCause)
{
    // Le répertoire des états sur un petit tmpfs plein : les deux lignes,
    // puis la cause, pour chaque fichier ; l'ancien état entier, aucun reste.
    const fs::path etats = essaiEmplacement::ETATS;
    fs::remove_all(etats);
    disquePlein disque(etats, 64 * 1024);
    DISQUE_PLEIN_OU_PASSE(disque);
    ecris(parametres("d"), ancienParametres);
    ecris(positions("d"), anciennesPositions);
    disque.remplit();
    const std::string une = std::string(ERREUR) + CAUSE_DISQUE_PLEIN;
    statutEnregistrement statut = ENREGISTREMENT_FAIT;
    std::string sortie;
    erreurDe([&] { sortie = sortieDe([&] { statut = enregistrementSauvegarde(&sys, "d"); }); });
    EXPECT_EQ(statut, ENREGISTREMENT_FICHIER);
    EXPECT_EQ(sortie, une + une);
    EXPECT_EQ(repertoire(), attendu(false, {{"bourre", lis(etats / "bourre")}}));

    // La place revenue, la même sauvegarde passe.
    fs::remove(etats / "bourre");
    EXPECT_EQ(sauve(&sys, "d"), "");
    EXPECT_EQ(repertoire(), attendu(true));
}
