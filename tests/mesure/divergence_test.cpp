// tests/mesure/divergence_test.cpp — une chaîne qui diverge, par chaque
// commande de l'outil : la divergence est dite (« La chaîne a divergé à
// t = … », statut 3), les valeurs qui n'existent plus s'écrivent « nan »,
// jamais « inf » ni « -nan » ni un nombre, les figures sont écrites et
// l'état final n'est pas enregistré ; la même chaîne dans le programme,
// Shift+Ctrl+lettre refuse de l'enregistrer.
#include "outil.h"

#include <cmath>

namespace
{

// 601 pendules, couplage et dissipation uniforme à leurs bornes, plus grand
// pas de temps : le schéma est instable, les angles débordent vers t = 2,3.
void prepareEtatQuiDiverge(const travailTemporaire &t)
{
    const char *const lignes[] = {
        "0.003000", "0.000000", "0",          "0.770000", "2.445997", "0.000000",
        "0",        "2.445997", "0",          "0.000000", "0.000000", "601",
        "1",        "0.000000", "1",          "0.700000", "1.000000", "60000.000000",
        "9.810000", "1",        "333.000000", "0.000000"};
    std::ofstream parametres(t.enregistrement("parametre_v.vorn"));
    for (const char *l : lignes)
        parametres << l << "\n";
    std::ofstream positions(t.enregistrement("position_v.vorn"));
    char ligne[64];
    for (int i = 0; i < 601; i++) {
        std::snprintf(ligne, sizeof ligne, "%f %f\n", 0.1 * std::sin(i), 0.1 * std::sin(i));
        positions << ligne;
    }
}

// Les champs d'une ligne CSV.
std::vector<std::string> champs(const std::string &ligne)
{
    std::vector<std::string> c;
    std::istringstream flux(ligne);
    for (std::string champ; std::getline(flux, champ, ',');)
        c.push_back(champ);
    return c;
}

std::vector<std::string> lignes(const fs::path &chemin)
{
    std::vector<std::string> l;
    std::istringstream flux(contenuDe(chemin));
    for (std::string ligne; std::getline(flux, ligne);)
        l.push_back(ligne);
    return l;
}

struct casDivergence {
    const char *nom;
    std::vector<std::string> mots;
    const char *csv; // "" : pas de CSV
    const char *png;
    // Colonnes qui dépendent de la chaîne : « nan » à la dernière ligne ;
    // vide : toutes sauf la première.
    std::vector<int> colonnes;
};

void PrintTo(const casDivergence &c, std::ostream *flux)
{
    *flux << c.nom;
}

class Divergence : public ::testing::TestWithParam<casDivergence>
{
};

TEST_P(Divergence, DiteEcriteNanStatutTroisEtatNonEnregistre)
{
    const casDivergence &c = GetParam();
    travailTemporaire t;
    prepareEtatQuiDiverge(t);
    std::vector<std::string> mots = c.mots;
    mots.insert(mots.end(), {"etat", "v", "temps", "3", "enregistre", "w"});
    const processus outil = mesure(t, mots);
    EXPECT_EQ(3, outil.statut) << outil.erreur;
    EXPECT_NE(std::string::npos, outil.erreur.find("vorn2mesure : La chaîne a divergé à t = "))
        << outil.erreur;
    EXPECT_NE(std::string::npos, outil.erreur.find("l'état final n'est pas enregistré dans « w »"))
        << outil.erreur;
    EXPECT_FALSE(fs::exists(t.enregistrement("parametre_w.vorn")));
    EXPECT_FALSE(fs::exists(t.enregistrement("position_w.vorn")));
    if (*c.png != '\0') {
        const imageRvb figure = litPng(t.chemin() / c.png);
        EXPECT_GT(figure.largeur, 0) << "la figure est écrite";
    }
    if (*c.csv == '\0')
        return;
    const std::string texte = contenuDe(t.chemin() / c.csv);
    EXPECT_EQ(std::string::npos, texte.find("inf"));
    EXPECT_EQ(std::string::npos, texte.find("-nan"));
    const std::vector<std::string> l = lignes(t.chemin() / c.csv);
    ASSERT_GE(l.size(), 2u);
    const std::vector<std::string> derniere = champs(l.back());
    std::vector<int> colonnes = c.colonnes;
    for (int k = 1; colonnes.empty() && k < static_cast<int>(derniere.size()); k++)
        colonnes.push_back(k);
    for (int k : colonnes) {
        ASSERT_LT(static_cast<size_t>(k), derniere.size());
        EXPECT_EQ("nan", derniere[static_cast<size_t>(k)]) << "colonne " << k << " : " << l.back();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mesure, Divergence,
    ::testing::Values(casDivergence{"serie", {"serie", "sortie", "s.csv"}, "s.csv", "", {}},
                      casDivergence{"diagrammePhase",
                                    {"diagramme", "sortie", "d.png", "donnees", "d.csv"},
                                    "d.csv",
                                    "d.png",
                                    {}},
                      casDivergence{"diagrammeEnergie",
                                    {"diagramme", "grandeur", "energie", "sortie", "e.png",
                                     "donnees", "e.csv"},
                                    "e.csv",
                                    "e.png",
                                    {}},
                      casDivergence{"image", {"image", "sortie", "i.png"}, "", "i.png", {}},
                      casDivergence{"courbe",
                                    {"courbe", "gamma", "0.1:0.2:0.1", "attente", "0.5", "sortie",
                                     "c.csv", "graphique", "c.png"},
                                    "c.csv",
                                    "c.png",
                                    {2, 3}}, // tension, vitesse
                      casDivergence{"spectre",
                                    {"spectre", "sortie", "p.csv", "graphique", "p.png"},
                                    "p.csv",
                                    "p.png",
                                    {1, 3}}), // omega, puissance
    [](const ::testing::TestParamInfo<casDivergence> &info) {
        return std::string(info.param.nom);
    });

// Le diagramme des phases montre la chaîne divergée en gris, pas comme une
// chaîne calme à la phase 0 : ses dernières lignes n'ont que du gris.
TEST(Divergence, LeDiagrammeDesPhasesLaMontreEnGris)
{
    travailTemporaire t;
    prepareEtatQuiDiverge(t);
    const processus outil = mesure(t, {"diagramme", "etat", "v", "temps", "3", "sortie", "d.png"});
    ASSERT_EQ(3, outil.statut) << outil.erreur;
    const imageRvb figure = litPng(t.chemin() / "d.png");
    ASSERT_EQ(1000, figure.largeur);
    // Au milieu du cadre, près de son bas : le dernier échantillon.
    const size_t i = 3 * (static_cast<size_t>(figure.largeur) * 660 + 450);
    const unsigned char r = figure.pixels[i], v = figure.pixels[i + 1], b = figure.pixels[i + 2];
    EXPECT_TRUE(r == v && v == b && r > 64 && r < 192)
        << "gris attendu, vu " << int(r) << "," << int(v) << "," << int(b);
}

TEST(Divergence, LeProgrammeRefuseDeLEnregistrer)
{
    travailTemporaire t;
    prepareEtatQuiDiverge(t);
    dansRepertoire ici(t.chemin());
    programme p({});
    p.touche(SDLK_v, KMOD_LSHIFT); // Maj+v charge l'emplacement v
    for (int k = 0; k < 8; k++)
        p.touche(SDLK_RETURN);
    ASSERT_NE(0, systemeDiverge(&p.etat()->systeme));
    const std::string console = p.touche(SDLK_a, KMOD_LSHIFT | KMOD_LCTRL);
    EXPECT_NE(std::string::npos, console.find("Sauvegarde refusée : la chaîne a divergé"))
        << console;
    EXPECT_FALSE(fs::exists(t.enregistrement("parametre_a.vorn")));
    EXPECT_FALSE(fs::exists(t.enregistrement("position_a.vorn")));
}

} // namespace
