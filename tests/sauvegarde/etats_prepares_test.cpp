// tests/sauvegarde/etats_prepares_test.cpp — chaque état préparé s'enregistre
// et se recharge sans erreur, à l'identique, puis évolue de même.
#include "modele/scenarios.h"

#include <cmath>
#include <cstdlib> // mkdtemp()
#include <filesystem>
#include <string>
#include <utility> // pair

#include "commun.h"
#include "modele/numerique.h" // numeriqueTronque()
#include "modele/systeme.h"
#include "sauvegarde/enregistrement.h"

namespace fs = std::filesystem;

namespace
{

constexpr double TOL_RECHARGE = 1e-3;    // rad après 500 pas, six décimales au départ
constexpr double TOL_COEFFICIENT = 1e-5; // relative, paramètres relus en six décimales

// Un système construit par un scénario, libéré en silence.
struct Experience {
    systeme s{};
    Experience() = default;
    Experience(const Experience &) = delete;
    Experience &operator=(const Experience &) = delete;
    ~Experience()
    {
        if (s.chaine.nombre != 0)
            sortieDe([&] { systemeSuppression(&s); });
    }
};

class RepertoireTemporaire
{
  public:
    RepertoireTemporaire()
    {
        ancien_ = fs::current_path();
        char modele[] = "/tmp/vorn2-etats-XXXXXX";
        racine_ = mkdtemp(modele);
        fs::create_directories(racine_ / "donnees" / "enregistrement");
        fs::current_path(racine_);
    }
    ~RepertoireTemporaire()
    {
        fs::current_path(ancien_);
        std::error_code e;
        fs::remove_all(racine_, e);
    }

  private:
    fs::path ancien_, racine_;
};

// 0.55 unité de temps, en pas entiers.
void avance(systeme *s)
{
    systemeEvolution(s, numeriqueTronque(0.55 / s->moteurs.dt + 0.5));
}

// Chaque état écrit par l'enregistrement du programme se recharge sans
// message d'erreur, avec les mêmes coefficients, et évolue de même.
TEST(EtatsPrepares, SeRechargentAlIdentique)
{
    RepertoireTemporaire repertoire;
    for (int j = 0; j < NOMBRE_ETATS_PREPARES; j++) {
        const char *nom = ETATS_PREPARES[j].nom;
        SCOPED_TRACE(nom);
        Experience ecrit, relu;
        sortieDe([&] { ASSERT_EQ(0, scenarioPrepare(&ecrit.s, nom)); });
        statutEnregistrement statut = ENREGISTREMENT_FICHIER;
        erreurDe([&] { sortieDe([&] { statut = enregistrementSauvegarde(&ecrit.s, nom); }); });
        EXPECT_EQ(ENREGISTREMENT_FAIT, statut);

        // Une autre chaîne avant le chargement, qui la remplace.
        scenarioInitialise(&relu.s, 7, 1);
        sortieDe([&] { ASSERT_EQ(0, scenarioCreation(&relu.s)); });
        std::string sortie;
        statut = ENREGISTREMENT_FICHIER;
        erreurDe(
            [&] { sortie = sortieDe([&] { statut = enregistrementChargement(&relu.s, nom); }); });
        EXPECT_EQ(ENREGISTREMENT_FAIT, statut);
        EXPECT_EQ(std::string::npos, sortie.find("ERREUR")) << sortie;
        EXPECT_EQ(std::string::npos, sortie.find("Erreur")) << sortie;

        ASSERT_EQ(ecrit.s.nombre, relu.s.nombre);
        ASSERT_EQ(ecrit.s.chaine.nombre, relu.s.chaine.nombre);
        EXPECT_EQ(ecrit.s.libreFixe, relu.s.libreFixe);
        EXPECT_EQ(ecrit.s.equation, relu.s.equation);
        EXPECT_EQ(ecrit.s.modeDissipation, relu.s.modeDissipation);
        EXPECT_EQ(ecrit.s.moteurs.generateur, relu.s.moteurs.generateur);
        EXPECT_EQ(ecrit.s.moteurs.etatJosephson, relu.s.moteurs.etatJosephson);
        const chaine &a = ecrit.s.chaine, &b = relu.s.chaine;
        for (int i = 0; i < a.nombre; i++) {
            for (auto [x, y] : {std::pair{a.kapa[i], b.kapa[i]}, std::pair{a.alpha[i], b.alpha[i]},
                                std::pair{a.gamma[i], b.gamma[i]}})
                EXPECT_TRUE(procheDe(x, y, TOL_COEFFICIENT * std::fabs(x))) << i;
            EXPECT_TRUE(procheDe(a.dephasage[i], b.dephasage[i], 1e-5)) << i;
            EXPECT_TRUE(procheDe(a.actuel[i], b.actuel[i], 1e-5)) << i;
        }

        avance(&ecrit.s);
        avance(&relu.s);
        for (int i = 0; i < a.nombre; i++)
            EXPECT_TRUE(procheDe(a.actuel[i], b.actuel[i], TOL_RECHARGE)) << i;
    }
}

} // namespace
