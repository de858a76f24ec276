// tests/mesure/mots_test.cpp — les mots des lignes du fichier de
// paramètres : avec etat, un mot fait exactement ce que ferait le fichier de
// l'état portant cette valeur ; sans etat, il change la chaîne de départ ;
// le répertoire de données de l'utilisateur quand l'appel n'en a pas ;
// l'image sans les images du programme.
#include "outil.h"

#include <cctype>  // isdigit()
#include <cstdlib> // atoi()
#include <cstring> // strlen()

#include "mesure/mots.h"       // motsParametres()
#include "modele/parametres.h" // CHAMPS_FICHIER

namespace
{

// Le fichier de paramètres d'un état, la ligne de rang donné remplacée.
std::string avecLigne(const std::string &parametres, int ligne, const std::string &texte)
{
    std::string resultat = parametres;
    size_t debut = 0;
    for (int i = 0; i < ligne; i++)
        debut = resultat.find('\n', debut) + 1;
    resultat.replace(debut, resultat.find('\n', debut) - debut, texte);
    return resultat;
}

int ligneDuMot(const std::string &mot)
{
    for (int i = 0; i < LIGNES_FICHIER; i++)
        if (mot == parametreMot(CHAMPS_FICHIER[i]))
            return i;
    return -1;
}

struct casLigne {
    const char *mot;
    const char *valeur;
};

// Une valeur prise pour chaque ligne, sauf nombre : un kink entraîné (dd) a
// un courant, une dissipation et un générateur éteint à changer.
const casLigne LIGNES[] = {
    {"dt", "0.0009"},
    {"chrono", "0.5"},
    {"generateur", "1"},
    {"amplitude", "1.3"},
    {"frequence", "3.1"},
    {"phi", "0.25"},
    {"etatJosephson", "0"},
    {"courantJosephson", "-1.5"},
    {"fluxon", "1"},
    {"deltaDephasage", "0.01"},
    {"dephasageInjecte", "0.5"},
    {"equation", "2"},
    {"dephasage", "0.3"},
    {"libreFixe", "2"},
    {"masse", "2.5"},
    {"longueur", "1"},
    {"couplage", "300"},
    {"gravitation", "20"},
    {"modeDissipation", "2"},
    {"dissipation", "10"},
    {"torsion", "6.283185"},
};

// Avec etat, chaque mot rend, octet pour octet, ce que rend l'état dont le
// fichier de paramètres porte la même valeur à sa ligne ; et chaque ligne du
// fichier (nombre à part, que l'état fixe) a son mot.
TEST(MotsDuFichier, CommeSiLeFichierDeLEtatPortaitLaValeur)
{
    travailTemporaire t;
    const std::string parametres = contenuDe(t.enregistrement("parametre_dd.vorn"));
    const std::string positions = contenuDe(t.enregistrement("position_dd.vorn"));
    std::set<int> couvertes;
    for (const casLigne &c : LIGNES) {
        SCOPED_TRACE(c.mot);
        const int ligne = ligneDuMot(c.mot);
        ASSERT_GE(ligne, 0) << "aucune ligne du fichier n'a le mot " << c.mot;
        couvertes.insert(ligne);
        std::ofstream(t.enregistrement("parametre_q.vorn"), std::ios::binary)
            << avecLigne(parametres, ligne, c.valeur);
        std::ofstream(t.enregistrement("position_q.vorn"), std::ios::binary) << positions;
        const processus fichier =
            mesure(t, {"serie", "etat", "q", "temps", "2", "sortie", "fichier.csv"});
        const processus mot =
            mesure(t, {"serie", "etat", "dd", c.mot, c.valeur, "temps", "2", "sortie", "mot.csv"});
        ASSERT_EQ(0, fichier.statut) << fichier.erreur;
        ASSERT_EQ(0, mot.statut) << mot.erreur;
        EXPECT_EQ(contenuDe(t.chemin() / "fichier.csv"), contenuDe(t.chemin() / "mot.csv"));
    }
    couvertes.insert(ligneDuMot("nombre"));
    EXPECT_EQ(static_cast<size_t>(LIGNES_FICHIER), couvertes.size());
}

// Sans etat, les mots changent la chaîne de départ, et seulement ce qu'ils
// disent : une dissipation uniforme fait perdre de l'énergie que la chaîne
// libre garde ; un couplage plus fort ne change presque rien à des pendules
// alignés (motif 9, tous à 3 rad, sauf un écart infime au dernier sixième) ;
// le générateur en marche fournit de l'énergie.
TEST(MotsDuFichier, SansEtatSurLaChaineDeDepart)
{
    travailTemporaire t;
    auto energies = [&](std::vector<std::string> mots) {
        mots.insert(mots.begin(), "serie");
        for (const char *m : {"temps", "3", "sortie", "s.csv"})
            mots.push_back(m);
        const processus p = mesure(t, mots);
        EXPECT_EQ(0, p.statut) << p.erreur;
        const tableau s = litCsv(t.chemin() / "s.csv");
        const size_t colonne = static_cast<size_t>(s.colonne("energie"));
        return std::make_pair(s.lignes.front()[colonne], s.lignes.back()[colonne]);
    };
    const auto libre = energies({});
    EXPECT_TRUE(procheDe(libre.first, libre.second, 1e-3 * std::fabs(libre.first)));
    const auto freinee = energies({"modeDissipation", "1", "dissipation", "5"});
    EXPECT_LT(freinee.second, 0.5 * freinee.first);
    const auto raide = energies({"couplage", "2000"});
    EXPECT_TRUE(procheDe(libre.second, raide.second, 1e-6 * std::fabs(libre.second)));
    EXPECT_NE(libre.second, raide.second) << "le couplage a bien changé";
    const auto menee = energies({"generateur", "1", "amplitude", "2", "frequence", "1"});
    EXPECT_GT(std::fabs(menee.second - menee.first), 1e-2 * std::fabs(menee.first));
}

// L'aide de l'outil a un mot par ligne du fichier, avec sa plage et ce
// qu'il est.
TEST(MotsDuFichier, ChaqueMotDitSaPlageEtSonSens)
{
    for (const motMesure &m : motsParametres()) {
        SCOPED_TRACE(m.nom);
        ASSERT_NE(nullptr, m.valeurs);
        EXPECT_NE(std::string::npos, std::string(m.valeurs).find('('));
        ASSERT_NE(nullptr, m.effet);
        EXPECT_GT(std::strlen(m.effet), 10u);
    }
    EXPECT_EQ(static_cast<size_t>(LIGNES_FICHIER) - 3, motsParametres().size())
        << "toutes les lignes sauf nombre, dt et equation, déjà des réglages du programme";
}

// La description du fichier de paramètres du README suit la table des
// paramètres : une ligne par champ, dans l'ordre, sous son mot.
TEST(MotsDuFichier, LeReadmeDecritChaqueLigneSousSonMot)
{
    std::ifstream readme(std::string(VORN2_SOURCES) + "/README.md");
    ASSERT_TRUE(readme.good());
    std::vector<std::string> mots;
    for (std::string ligne; std::getline(readme, ligne);) {
        // « | 12 | `nombre` | … »
        const size_t tic = ligne.find("| `");
        if (ligne.rfind("| ", 0) != 0 || tic == std::string::npos || !std::isdigit(ligne[2]))
            continue;
        const int rang = std::atoi(ligne.c_str() + 2);
        const size_t fin = ligne.find('`', tic + 3);
        if (rang == static_cast<int>(mots.size()) + 1 && fin != std::string::npos)
            mots.push_back(ligne.substr(tic + 3, fin - tic - 3));
    }
    ASSERT_EQ(static_cast<size_t>(LIGNES_FICHIER), mots.size());
    for (int i = 0; i < LIGNES_FICHIER; i++)
        EXPECT_EQ(parametreMot(CHAMPS_FICHIER[i]), mots[static_cast<size_t>(i)])
            << "ligne " << i + 1;
}

// Lancé là où il n'y a pas de données, l'outil lit celles de l'utilisateur
// (comme le lanceur, XDG_DATA_HOME ou ~/.local/share) et le dit ; sans
// elles, l'état absent est une erreur.
TEST(RepertoireDeDonnees, CeluiDeLUtilisateurQuandLAppelNEnAPas)
{
    travailTemporaire ici;
    const fs::path xdg = ici.chemin() / "xdg";
    fs::create_directories(xdg / "vorn2");
    fs::rename(ici.chemin() / "donnees", xdg / "vorn2" / "donnees");
    const processus lu = lanceDans(ici.chemin(), VORN2_MESURE,
                                   {"serie", "etat", "dd", "temps", "1", "sortie", "s.csv"},
                                   {"XDG_DATA_HOME=" + xdg.string()});
    EXPECT_EQ(0, lu.statut) << lu.erreur;
    EXPECT_NE(std::string::npos, lu.erreur.find("données lues dans " + (xdg / "vorn2").string()))
        << lu.erreur;
    EXPECT_TRUE(fs::exists(ici.chemin() / "s.csv")) << "le résultat va où l'outil est lancé";
    const processus absent =
        lanceDans(ici.chemin(), VORN2_MESURE, {"serie", "etat", "dd", "sortie", "s2.csv"},
                  {"XDG_DATA_HOME=" + (ici.chemin() / "rien").string()});
    EXPECT_EQ(2, absent.statut);
    EXPECT_FALSE(fs::exists(ici.chemin() / "s2.csv"));
}

// Sans les six images du programme, image est une erreur, jamais une
// image noire.
TEST(Image, SansLesImagesDuProgrammeUneErreur)
{
    travailTemporaire t;
    fs::remove(t.chemin() / "vorn.bmp");
    const processus p = mesure(t, {"image", "sortie", "i.png"});
    EXPECT_EQ(2, p.statut);
    EXPECT_NE(std::string::npos, p.erreur.find("une image du programme ne se charge pas"))
        << p.erreur;
    EXPECT_FALSE(fs::exists(t.chemin() / "i.png"));
}

} // namespace
