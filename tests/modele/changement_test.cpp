// tests/modele/changement_test.cpp — changements interactifs : limites,
// messages, et coefficients des pendules qui suivent.
#include "systeme_test_outils.h"

#include <vector>

namespace
{

// Default time step, which the expected values below rely on: alpha is -(dissipation * DT) and
// kapa is -(couplage * DT * DT) for a mass of 1.
constexpr float DT = parametreDefaut(&PARAMETRE_DT);
constexpr int NOMBRE = PARAMETRE_NOMBRE.defaut;
constexpr float DISSIPATION_DEFAUT = parametreDefaut(&PARAMETRE_DISSIPATION);

// Une chaîne de démarrage, dissipation uniforme pour voir alpha changer.
struct Demarree : SystemeEssai {
    // The mode is changed after the start because a chain that has just started has alpha at 0
    // everywhere, and a factor applied to 0 would show nothing. The message of the mode change
    // goes into sortieDe and is dropped.
    explicit Demarree(int n = NOMBRE) : SystemeEssai(n)
    {
        demarre();
        sortieDe([&] { changeModeDissipation(&s, DISSIPATION_UNIFORME); });
    }
};

// Ce que les changements touchent d'un pendule, relevé colonne par colonne.
struct Pendule {
    // Coefficients are float and angles double, the same types the comparisons use, so the checks
    // can ask for exact equality.
    float kapa, alpha, gamma, masse;
    double actuel, ancien;
};

// Copies the values out of the chain. The change functions modify the chain in place, so a
// reference kept from before the call would already show the new state.
std::vector<Pendule> releve(const chaine &c)
{
    std::vector<Pendule> v;
    for (int i = 0; i < c.nombre; i++)
        v.push_back({c.kapa[i], c.alpha[i], c.gamma[i], c.masse[i], c.actuel[i], c.ancien[i]});
    return v;
}

// Les quatre changements multiplicatifs du système : bornes exclues, valeur
// rangée, message, statut, et l'effet sur chaque pendule.
TEST(Changement, Multiplicatifs)
{
    enum Quoi { COUPLAGE, DISSIPATION, MASSE, GRAVITATION };
    struct Cas {
        Quoi quoi;
        float avant;
        float facteur;
        bool pris;
        const char *message;
    };
    // Limits apply to the product, not to the current value, and for the coupling they are per
    // pendulum. With 150 pendulums, 14000 * 1.1 / 150 = 102.7 is above 99.9, so it is refused,
    // although 14000 / 150 = 93.3 is itself within range. A refusal prints the value that was
    // kept.
    const Cas cas[] = {
        {COUPLAGE, 471.72794f, 1.1f, true, "Couplage = 518.901\n"},
        {COUPLAGE, 471.72794f, 0.91f, true, "Couplage = 429.272\n"},
        {COUPLAGE, 14000.0f, 1.1f, false, "Limite du couplage. Couplage = 14000.000\n"},
        {COUPLAGE, 16.0f, 0.91f, false, "Limite du couplage. Couplage = 16.000\n"},
        {DISSIPATION, DISSIPATION_DEFAUT, 1.3f, true, "Dissipation =  4.311\n"},
        {DISSIPATION, 300.0f, 1.3f, false, "dissipation limite atteinte. Dissipation = 300.000\n"},
        {DISSIPATION, 0.04f, 0.77f, false, "dissipation limite atteinte. Dissipation =  0.040\n"},
        {MASSE, 1.0f, 1.7f, true, "Masse =  1.700\n"},
        {MASSE, 1.0f, 0.59f, false, "Masse limite atteinte. Masse =  1.000\n"},
        {MASSE, 69.75757f, 1.7f, false, "Masse limite atteinte. Masse = 69.758\n"},
        {MASSE, 1.0f, 0.0f, false, "Masse limite atteinte. Masse =  1.000\n"}, // rien ne s'annule
        {GRAVITATION, parametreDefaut(&PARAMETRE_GRAVITATION), 0.77f, true,
         "Gravitation =  7.554\n"},
        {GRAVITATION, 0.08f, 0.77f, false, "Gravité limite atteinte. Gravitation =  0.080\n"},
        {GRAVITATION, 60.0f, 1.3f, false, "Gravité limite atteinte. Gravitation = 60.000\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.message);
        // A new system for each case, so that no case starts from coefficients scaled by the one
        // before.
        Demarree d;
        // Writing through this pointer sets only the system's value. The pendulums keep the
        // coefficients from the start, so the checks below compare ratios before and after the
        // call, not absolute values derived from c.avant.
        float *valeur = c.quoi == COUPLAGE      ? &d.s.couplage
                        : c.quoi == DISSIPATION ? &d.s.dissipation
                        : c.quoi == MASSE       ? &d.s.masse
                                                : &d.s.gravitation;
        *valeur = c.avant;
        const std::vector<Pendule> avant = releve(d.c());
        int resultat = -1;
        const std::string sortie = sortieDe([&] {
            switch (c.quoi) {
            case COUPLAGE:
                resultat = changeCouplage(&d.s, c.facteur);
                break;
            case DISSIPATION:
                resultat = changeDissipation(&d.s, c.facteur);
                break;
            case MASSE:
                resultat = changeMasse(&d.s, c.facteur);
                break;
            case GRAVITATION:
                resultat = changeGravitation(&d.s, c.facteur);
                break;
            }
        });
        EXPECT_EQ(c.message, sortie);
        EXPECT_EQ(c.pris ? VALEUR_PRISE : VALEUR_REFUSEE, resultat);
        // A product of two floats is exact in double, so the cast is the only rounding and exact
        // equality can be required.
        EXPECT_EQ(c.pris ? static_cast<float>(double(c.facteur) * c.avant) : c.avant, *valeur);

        // A refused change becomes a factor of 1, which leaves a float unchanged when multiplied
        // or divided. The same assertions then prove that a refusal touches no pendulum.
        const float f = c.pris ? c.facteur : 1.0f;
        auto fois = [](float x, float g) { return static_cast<float>(double(x) * g); };
        auto divise = [](float x, float g) { return static_cast<float>(double(x) / g); };
        const std::vector<Pendule> apres = releve(d.c());
        // Stops here if the sizes differ, since the loop indexes both vectors with the same i.
        ASSERT_EQ(avant.size(), apres.size());
        for (size_t i = 0; i < apres.size(); i++) {
            const Pendule &a = avant[i];
            const Pendule &b = apres[i];
            SCOPED_TRACE(i);
            // kapa is proportional to the coupling and inversely proportional to the mass: a mass
            // multiplied by 1.7 divides kapa by 1.7.
            ASSERT_EQ(c.quoi == COUPLAGE ? fois(a.kapa, f)
                      : c.quoi == MASSE  ? divise(a.kapa, f)
                                         : a.kapa,
                      b.kapa);
            // alpha follows the same rule with the dissipation: a heavier pendulum is damped less.
            ASSERT_EQ(c.quoi == DISSIPATION ? fois(a.alpha, f)
                      : c.quoi == MASSE     ? divise(a.alpha, f)
                                            : a.alpha,
                      b.alpha);
            // gamma follows gravitation alone; a change of mass must leave it as it was.
            ASSERT_EQ(c.quoi == GRAVITATION ? fois(a.gamma, f) : a.gamma, b.gamma);
            ASSERT_EQ(c.quoi == MASSE ? fois(a.masse, f) : a.masse, b.masse);
            ASSERT_EQ(a.actuel, b.actuel); // les angles ne bougent pas
            ASSERT_EQ(a.ancien, b.ancien);
        }
        // Le lien de fermeture absent (extrémités libres) le reste.
        EXPECT_EQ(0.0f, apres.back().kapa);
    }
}

// The same factor is refused or accepted depending on the current mass: 1 * 0.59 = 0.59 is
// refused, while 1.7 * 0.59 = 1.003 is accepted.
TEST(Changement, MasseParPas)
{
    Demarree d(10);
    EXPECT_EQ("Masse limite atteinte. Masse =  1.000\n",
              sortieDe([&] { changeMasse(&d.s, 0.59f); }));
    sortieDe([&] { changeMasse(&d.s, 1.7f); });
    EXPECT_EQ("Masse =  1.003\n", sortieDe([&] { changeMasse(&d.s, 0.59f); }));
    EXPECT_EQ(static_cast<float>(0.59f * double(1.7f)), d.s.masse);

    Demarree e(10);
    // Eight steps give 1.7^8 = 69.758, still accepted; a ninth would give about 118.6 and is
    // refused.
    for (int i = 1; i <= 8; i++)
        EXPECT_EQ(std::string::npos, sortieDe([&] { changeMasse(&e.s, 1.7f); }).find("limite"))
            << i;
    const float huit = e.s.masse;
    // A tolerance is needed here because each of the eight steps rounds to float. The later
    // comparisons with huit are exact, since they look for the very same stored value.
    EXPECT_TRUE(procheDe(69.758, huit, 1e-3));
    EXPECT_EQ("Masse limite atteinte. Masse = 69.758\n",
              sortieDe([&] { changeMasse(&e.s, 1.7f); }));
    EXPECT_EQ(huit, e.s.masse);
    // Les pendules ont suivi huit fois.
    EXPECT_EQ(huit, e.c().masse[3]);
}

// Couplage par 1.1 jusqu'au refus : le dernier accepté est sous 99.9 par
// pendule, le produit refusé ne l'est plus ; de même vers le bas.
TEST(Changement, LimitesDuCouplage)
{
    for (float facteur : {1.1f, 0.91f}) {
        SCOPED_TRACE(facteur);
        Demarree d;
        int pas = 0;
        // The bound of 200 only keeps the loop from running forever if no refusal comes. Upwards,
        // 3.145 per pendulum passes 36 times to reach about 97.2, and the next step, about 106.9,
        // is refused.
        while (pas < 200) {
            int r = 0;
            sortieDe([&] { r = changeCouplage(&d.s, facteur); });
            if (r != 0)
                break;
            pas++;
        }
        // Proves that the loop ended on a refusal and not on its bound; otherwise the limits
        // checked below would mean nothing.
        ASSERT_LT(pas, 200);
        const double parPendule = d.s.couplage / double(NOMBRE);
        // The refusal left s.couplage at the last accepted value, so the rejected product can be
        // computed again from it.
        const double refuse = double(facteur) * d.s.couplage / double(NOMBRE);
        if (facteur > 1) {
            // Strict on the accepted side, inclusive on the refused side: a value equal to the
            // limit is itself refused.
            EXPECT_LT(parPendule, PARAMETRE_COUPLAGE.maximum);
            EXPECT_GE(refuse, PARAMETRE_COUPLAGE.maximum);
        } else {
            EXPECT_GT(parPendule, PARAMETRE_COUPLAGE.minimum);
            EXPECT_LE(refuse, PARAMETRE_COUPLAGE.minimum);
        }
    }
}

// En mode 0 la dissipation change sans amortir ; le mode suivant s'en sert.
TEST(Changement, DissipationEnModeSansDissipation)
{
    // SystemeEssai rather than Demarree, to stay in the mode without dissipation that the start
    // leaves.
    SystemeEssai d(12);
    d.demarre();
    EXPECT_EQ("Dissipation =  4.311\n",
              sortieDe([&] { EXPECT_EQ(VALEUR_PRISE, changeDissipation(&d.s, 1.3f)); }));
    for (int i = 0; i < d.c().nombre; i++)
        EXPECT_EQ(0.0f, d.c().alpha[i]) << i;
    EXPECT_EQ("Dissipation =  4.311\n",
              sortieDe([&] { changeModeDissipation(&d.s, DISSIPATION_UNIFORME); }));
    // The value changed in mode 0 must be the one used here, not the default: 3.316 * 1.3 = 4.311.
    const float dissipation = static_cast<float>(1.3f * double(DISSIPATION_DEFAUT));
    for (int i = 0; i < d.c().nombre; i++)
        EXPECT_EQ(static_cast<float>(-(double(dissipation) * DT)), d.c().alpha[i]) << i;
}

TEST(Changement, ModesDeDissipation)
{
    SystemeEssai d;
    d.demarre();
    EXPECT_EQ("Dissipation premier=  0.000\nDissipation dernier=  2.102\n",
              sortieDe([&] { changeModeDissipation(&d.s, DISSIPATION_ABSORBANTE); }));
    EXPECT_EQ(2, d.s.modeDissipation);
    // A reference to the live chain: the checks after each later mode change read the new alpha
    // through it.
    const chaine &p = d.c();
    ASSERT_EQ(NOMBRE, p.nombre);
    for (int i = 0; i < NOMBRE; i++) {
        const float amorti = static_cast<float>(double(p.formeDissipation[i]) * DISSIPATION_DEFAUT);
        EXPECT_EQ(static_cast<float>(-(double(amorti) * DT)), p.alpha[i]) << i;
        // Comparing two booleans checks both directions: alpha is nonzero from pendulum 125 on,
        // and zero before it.
        EXPECT_EQ(i >= 125, p.alpha[i] != 0.0f) << i; // les 25 derniers seulement
    }
    // Mode uniforme sans dissipation : 0.99 d'office.
    d.s.dissipation = 0.0f;
    EXPECT_EQ("Dissipation =  0.990\n",
              sortieDe([&] { changeModeDissipation(&d.s, DISSIPATION_UNIFORME); }));
    EXPECT_EQ(0.99f, d.s.dissipation);
    EXPECT_EQ(static_cast<float>(-(double(0.99f) * DT)), p.alpha[7]);
    EXPECT_EQ("Dissipation =  0.000\n",
              sortieDe([&] { changeModeDissipation(&d.s, DISSIPATION_NULLE); }));
    for (int i = 0; i < NOMBRE; i++)
        EXPECT_EQ(0.0f, p.alpha[i]) << i;
    EXPECT_EQ(0, d.s.modeDissipation);
    // Mode 0 prints 0.000 and clears alpha, but the stored dissipation survives for the next mode
    // that needs it.
    EXPECT_EQ(0.99f, d.s.dissipation);
}

TEST(Changement, Dephasage)
{
    SystemeEssai d(10, 1, 2);
    d.demarre();
    // Points into the chain's column, so each read below sees the effect of the latest call.
    const float *torsion = d.c().dephasage;
    const struct {
        int n;
        bool pris;
    } cas[] = {{49, true}, {-49, true}, {50, false}, {-50, false}, {3, true}, {0, true}};
    // The cases share one system and their order matters. The number of turns replaces the
    // previous one instead of adding to it: 49 then -49 gives -49 turns. 50 and -50 are then
    // refused and leave -49 in place, and the final 0 brings the first link back to zero.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.n);
        const float avant = torsion[0];
        const std::string sortie = sortieDe([&] { changeDephasage(&d.s, c.n); });
        EXPECT_EQ(c.pris ? "" : "Dephasage limite atteinte. \n", sortie);
        EXPECT_EQ(c.pris ? static_cast<float>(DEUXPI * c.n) : avant, torsion[0]);
        for (int i = 1; i < d.c().nombre; i++)
            EXPECT_EQ(0.0f, torsion[i]) << i; // le premier lien seul
    }
    EXPECT_EQ(0.0f, torsion[0]);
    // Two turns, 2 * 2 * PI, still held by the system although the first link of the chain is now
    // at 0.
    EXPECT_EQ(static_cast<float>(4 * PI), d.s.dephasage); // la torsion de création reste
}

TEST(Changement, Fluxon)
{
    SystemeEssai d(10);
    d.demarre();
    EXPECT_EQ("moteurInitialiseFluxon(moteurs, fluxon)\n",
              sortieDe([&] { changeFluxon(&d.s, 1); }));
    EXPECT_EQ(1, d.s.moteurs.fluxon);
    const float delta = d.s.moteurs.deltaDephasage;
    // Lets the injection advance a few steps, so that a restart by the next call would show in
    // moteurs.dephasage.
    systemeEvolution(&d.s, 5);
    const float injecte = d.s.moteurs.dephasage;
    // Pendant une injection : rien, pas même un message.
    EXPECT_EQ("", sortieDe([&] { changeFluxon(&d.s, -1); }));
    EXPECT_EQ(delta, d.s.moteurs.deltaDephasage);
    EXPECT_EQ(injecte, d.s.moteurs.dephasage);

    // La limite des 49 tours passe avant.
    d.c().dephasage[0] = static_cast<float>(DEUXPI * 49);
    // fluxon is still 1 here, yet the message appears, whereas the call above was silent: the
    // limit is tested before the injection in progress.
    EXPECT_EQ("Dephasage limite atteinte. \n", sortieDe([&] { changeFluxon(&d.s, 1); }));
    d.s.moteurs.fluxon = 0;
    EXPECT_EQ("Dephasage limite atteinte. \n", sortieDe([&] { changeFluxon(&d.s, 1); }));
    EXPECT_EQ(0, d.s.moteurs.fluxon);
    // At +49 turns only a further positive fluxon is refused; a negative one moves away from the
    // limit and starts, with a negative step.
    EXPECT_EQ("moteurInitialiseFluxon(moteurs, fluxon)\n",
              sortieDe([&] { changeFluxon(&d.s, -1); }));
    EXPECT_EQ(static_cast<float>(-DEUXPI * DT * parametreDefaut(&PARAMETRE_FREQUENCE)),
              d.s.moteurs.deltaDephasage);
}

TEST(Changement, ConditionsAuxLimites)
{
    // The default coupling is given per pendulum: 150 * 3.145 = 471.728.
    const float couplage = static_cast<float>(NOMBRE * PARAMETRE_COUPLAGE.defaut);
    const float kapa = static_cast<float>(couplage * -(double(DT) * DT));
    struct Cas {
        int avant;
        int mode;
        int resultat;
        int apres;
        float kapaDernier;
        const char *message;
    };
    // Only modes 0 and 2 give the last link a coupling; 1, 3 and 4 set it to zero. An unknown mode
    // returns 1, prints nothing and keeps the mode in force, while asking again for the current
    // mode returns 0.
    const Cas cas[] = {
        {1, 0, 0, 0, kapa, "Conditions aux limites périodiques\nCouplage dernier = 471.728\n"},
        {0, 1, 0, 1, 0.0f, "Extrémités libres\nCouplage dernier =  0.000\n"},
        {1, 2, 0, 2, kapa, "Extrémités fixes\nCouplage dernier = 471.728\n"},
        {1, 3, 0, 3, 0.0f, "Premier libre, dernier fixe\nCouplage dernier =  0.000\n"},
        {0, 4, 0, 4, 0.0f, "Premier fixe, dernier libre\nCouplage dernier =  0.000\n"},
        {2, 2, 0, 2, -1.0f, ""}, // déjà en vigueur : rien n'est recalculé
        {1, 5, 1, 1, -1.0f, ""},
        {1, -1, 1, 1, -1.0f, ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.mode);
        SystemeEssai d;
        d.demarre();
        // Set directly, without changeLibreFixe, so that the last link is not computed before the
        // call under test.
        d.s.libreFixe = c.avant;
        float &dernier = d.c().kapa[d.c().nombre - 1];
        dernier = -1.0f; // marque : recalculé ou non
        int resultat = -1;
        EXPECT_EQ(c.message, sortieDe([&] { resultat = changeLibreFixe(&d.s, c.mode); }));
        EXPECT_EQ(c.resultat, resultat);
        EXPECT_EQ(c.apres, d.s.libreFixe);
        EXPECT_EQ(c.kapaDernier, dernier);
    }
}

// Le dernier lien suit la masse du dernier pendule.
TEST(Changement, CouplageDernierSelonLaMasse)
{
    SystemeEssai d(8);
    d.demarre();
    sortieDe([&] { changeMasse(&d.s, 1.7f); });
    // Mode 2 makes the last link active. The field is written directly, so kapa is computed only
    // by the changeCouplageDernier call that follows.
    d.s.libreFixe = 2;
    EXPECT_EQ("Couplage dernier = 25.159\n", sortieDe([&] { changeCouplageDernier(&d.s); }));
    const int dernier = d.c().nombre - 1;
    // The message gives the coupling without the mass, 8 * 3.145 = 25.159, while the stored kapa
    // is divided by the last pendulum's mass, 1.7.
    EXPECT_EQ(static_cast<float>(d.s.couplage * -(double(DT) * DT) / d.c().masse[dernier]),
              d.c().kapa[dernier]);
}

} // namespace
