// tests/modele/changement_test.cpp — changements interactifs : limites,
// messages, et coefficients des pendules qui suivent.
#include "systeme_test_outils.h"

#include <functional>

namespace
{

// Checks the functions that change a running pendulum chain by comparing three things after each
// call: the message printed, the value kept in the system and the coefficients held by the
// pendulums. Each test builds its own system, often writes a starting value straight into a field,
// then calls the change inside sortieDe, which hands back the printed text. Expected floats are
// computed in double and rounded to float, because most comparisons are exact. The last test skips
// the system and works on a single pendulum.
constexpr float DT = parametreDefaut(&PARAMETRE_DT);
constexpr int NOMBRE = PARAMETRE_NOMBRE.defaut;
constexpr float DISSIPATION_DEFAUT = parametreDefaut(&PARAMETRE_DISSIPATION);

// Une chaîne de démarrage, dissipation uniforme pour voir alpha changer.
struct Demarree : SystemeEssai {
    // The uniform mode is set after demarre() because a system starts in mode 0, where alpha is 0
    // and a multiplication would leave no trace. Wrapping the call in sortieDe takes its message
    // out of the test output.
    explicit Demarree(int n = NOMBRE) : SystemeEssai(optionsEssai(n))
    {
        demarre();
        sortieDe([&] { changeModeDissipation(&s, DISSIPATION_UNIFORME); });
    }
};

// Les quatre changements multiplicatifs du système : bornes exclues, valeur
// rangée, message, et l'effet sur chaque pendule.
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
    // Refusal depends on the product, not on the starting value. With 150 pendulums, 14000 is 93.3
    // per pendulum and acceptable, but 14000 * 1.1 = 15400 gives 102.7, above the 99.9 limit. A
    // refused row expects the message to show the old value.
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
        {GRAVITATION, parametreDefaut(&PARAMETRE_GRAVITATION), 0.77f, true,
         "Gravitation =  7.554\n"},
        {GRAVITATION, 0.08f, 0.77f, false, "Gravité limite atteinte. Gravitation =  0.080\n"},
        {GRAVITATION, 60.0f, 1.3f, false, "Gravité limite atteinte. Gravitation = 60.000\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.message);
        Demarree d;
        // Selects the system field under test. The starting value is then written there directly,
        // so the pendulums keep the coefficients they got at start-up; this is why they are
        // compared with their own earlier copy below and not with this field.
        float *valeur = c.quoi == COUPLAGE      ? &d.s.couplage
                        : c.quoi == DISSIPATION ? &d.s.dissipation
                        : c.quoi == MASSE       ? &d.s.masse
                                                : &d.s.gravitation;
        *valeur = c.avant;
        // These pointers lead to the live pendulums, while the vector filled next holds copies
        // taken before the change. Both use the same index, so the order must stay the same.
        std::vector<pendule *> p = d.pendules();
        std::vector<pendule> avant;
        for (pendule *q : p)
            avant.push_back(*q);
        // The mass and gravitation branches do not store a result, so -1 stays there and the
        // return code is checked just for coupling and dissipation.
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
                changeMasse(&d.s, c.facteur);
                break;
            case GRAVITATION:
                changeGravitation(&d.s, c.facteur);
                break;
            }
        });
        EXPECT_EQ(c.message, sortie);
        if (c.quoi == COUPLAGE || c.quoi == DISSIPATION) {
            EXPECT_EQ(c.pris ? 0 : 1, resultat);
        }
        // The product must be formed in double and rounded once, as here: a float product could
        // differ in the last bit and fail the exact comparison.
        EXPECT_EQ(c.pris ? static_cast<float>(double(c.facteur) * c.avant) : c.avant, *valeur);

        // A refused change becomes a factor of 1, which leaves a float intact, so the same
        // assertions below also prove that a refusal touches no pendulum.
        const float f = c.pris ? c.facteur : 1.0f;
        auto fois = [](float x, float g) { return static_cast<float>(double(x) * g); };
        auto divise = [](float x, float g) { return static_cast<float>(double(x) / g); };
        for (size_t i = 0; i < p.size(); i++) {
            const pendule &a = avant[i];
            const pendule &b = *p[i];
            SCOPED_TRACE(i);
            // kapa is proportional to the coupling and inversely proportional to the mass. A mass
            // factor of 1.7 therefore divides it by 1.7, while the pendulum's own couplage stays
            // put.
            ASSERT_EQ(c.quoi == COUPLAGE ? fois(a.kapa, f)
                      : c.quoi == MASSE  ? divise(a.kapa, f)
                                         : a.kapa,
                      b.kapa);
            ASSERT_EQ(c.quoi == COUPLAGE ? fois(a.couplage, f) : a.couplage, b.couplage);
            // alpha follows the same pattern: multiplied by a dissipation factor, divided by a
            // mass factor. gamma, checked next, reacts to gravitation alone.
            ASSERT_EQ(c.quoi == DISSIPATION ? fois(a.alpha, f)
                      : c.quoi == MASSE     ? divise(a.alpha, f)
                                            : a.alpha,
                      b.alpha);
            ASSERT_EQ(c.quoi == GRAVITATION ? fois(a.gamma, f) : a.gamma, b.gamma);
            ASSERT_EQ(c.quoi == MASSE ? fois(a.masse, f) : a.masse, b.masse);
            ASSERT_EQ(a.gravitation, b.gravitation); // la copie de création reste
            ASSERT_EQ(a.actuel, b.actuel);           // les angles ne bougent pas
            ASSERT_EQ(a.ancien, b.ancien);
        }
        // Le lien de fermeture absent (extrémités libres) le reste.
        EXPECT_EQ(0.0f, p.back()->kapa);
    }
}

TEST(Changement, MasseParPas)
{
    Demarree d(10);
    EXPECT_EQ("Masse limite atteinte. Masse =  1.000\n",
              sortieDe([&] { changeMasse(&d.s, 0.59f); }));
    sortieDe([&] { changeMasse(&d.s, 1.7f); });
    EXPECT_EQ("Masse =  1.003\n", sortieDe([&] { changeMasse(&d.s, 0.59f); }));
    EXPECT_EQ(static_cast<float>(0.59f * double(1.7f)), d.s.masse);

    Demarree e(10);
    // Eight steps are the most that fit: 1.7 to the power 8 is about 69.758, and a ninth would
    // give about 118.6, which is refused.
    for (int i = 1; i <= 8; i++)
        EXPECT_EQ(std::string::npos, sortieDe([&] { changeMasse(&e.s, 1.7f); }).find("limite"))
            << i;
    const float huit = e.s.masse;
    // A tolerance is needed here because the mass is rounded to float at each of the eight steps.
    EXPECT_TRUE(procheDe(69.758, huit, 1e-3));
    EXPECT_EQ("Masse limite atteinte. Masse = 69.758\n",
              sortieDe([&] { changeMasse(&e.s, 1.7f); }));
    EXPECT_EQ(huit, e.s.masse);
    // Les pendules ont suivi huit fois.
    EXPECT_EQ(huit, e.pendules()[3]->masse);
}

// Couplage par 1.1 jusqu'au refus : le dernier accepté est sous 99.9 par
// pendule, le produit refusé ne l'est plus ; de même vers le bas.
TEST(Changement, LimitesDuCouplage)
{
    for (float facteur : {1.1f, 0.91f}) {
        SCOPED_TRACE(facteur);
        Demarree d;
        int pas = 0;
        // The cap keeps the test from looping forever if no refusal comes. Either factor should
        // need about 36 accepted steps from the default coupling, far below 200.
        while (pas < 200) {
            int r = 0;
            sortieDe([&] { r = changeCouplage(&d.s, facteur); });
            if (r != 0)
                break;
            pas++;
        }
        ASSERT_LT(pas, 200);
        const double parPendule = d.s.couplage / double(NOMBRE);
        // Rebuilds the product that was just refused from the last accepted value, which a refusal
        // leaves in place. The strict comparison on one side and the inclusive one on the other
        // mean that the limit itself is refused.
        const double refuse = double(facteur) * d.s.couplage / double(NOMBRE);
        if (facteur > 1) {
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
    // Uses SystemeEssai directly, since Demarree would already have switched to the uniform mode.
    SystemeEssai d(optionsEssai(12));
    d.demarre();
    EXPECT_EQ("Dissipation =  4.311\n",
              sortieDe([&] { EXPECT_EQ(0, changeDissipation(&d.s, 1.3f)); }));
    for (pendule *p : d.pendules())
        EXPECT_EQ(0.0f, p->alpha);
    // The second message repeats 4.311, which proves that the value stored during mode 0 is the
    // one picked up by the uniform mode.
    EXPECT_EQ("Dissipation =  4.311\n",
              sortieDe([&] { changeModeDissipation(&d.s, DISSIPATION_UNIFORME); }));
    const float dissipation = static_cast<float>(1.3f * double(DISSIPATION_DEFAUT));
    for (pendule *p : d.pendules())
        EXPECT_EQ(static_cast<float>(-(double(dissipation) * DT)), p->alpha);
}

TEST(Changement, ModesDeDissipation)
{
    SystemeEssai d(optionsEssai());
    d.demarre();
    EXPECT_EQ("Dissipation premier=  0.000\nDissipation dernier=  2.102\n",
              sortieDe([&] { changeModeDissipation(&d.s, DISSIPATION_ABSORBANTE); }));
    EXPECT_EQ(2, d.s.modeDissipation);
    std::vector<pendule *> p = d.pendules();
    for (int i = 0; i < NOMBRE; i++) {
        // The intermediate damping is rounded to float before being multiplied by DT. Merging the
        // two steps would remove one rounding and could break the exact comparison.
        const float amorti =
            static_cast<float>(double(p[i]->formeDissipation) * DISSIPATION_DEFAUT);
        EXPECT_EQ(static_cast<float>(-(double(amorti) * DT)), p[i]->alpha) << i;
        EXPECT_EQ(i >= 125, p[i]->alpha != 0.0f) << i; // les 25 derniers seulement
    }
    // Mode uniforme sans dissipation : 0.99 d'office.
    d.s.dissipation = 0.0f;
    EXPECT_EQ("Dissipation =  0.990\n",
              sortieDe([&] { changeModeDissipation(&d.s, DISSIPATION_UNIFORME); }));
    EXPECT_EQ(0.99f, d.s.dissipation);
    EXPECT_EQ(static_cast<float>(-(double(0.99f) * DT)), p[7]->alpha);
    // The message reports 0.000, the damping in effect, yet the stored dissipation stays at 0.99,
    // as the last assertion confirms.
    EXPECT_EQ("Dissipation =  0.000\n",
              sortieDe([&] { changeModeDissipation(&d.s, DISSIPATION_NULLE); }));
    for (pendule *q : p)
        EXPECT_EQ(0.0f, q->alpha);
    EXPECT_EQ(0, d.s.modeDissipation);
    EXPECT_EQ(0.99f, d.s.dissipation);
}

TEST(Changement, Dephasage)
{
    SystemeEssai d(optionsEssai(10, 1, 2));
    d.demarre();
    pendule *premier = &d.s.premier->pendule;
    const struct {
        int n;
        bool pris;
    } cas[] = {{49, true}, {-49, true}, {50, false}, {-50, false}, {3, true}, {0, true}};
    // The cases share one system, so their order matters. The refusal of 50 must preserve the -49
    // turns set just before, and 3 then gives three turns, not -46: the value replaces the old one
    // and is not added to it.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.n);
        const float avant = premier->dephasage;
        const std::string sortie = sortieDe([&] { changeDephasage(&d.s, c.n); });
        EXPECT_EQ(c.pris ? "" : "Dephasage limite atteinte. \n", sortie);
        EXPECT_EQ(c.pris ? static_cast<float>(DEUXPI * c.n) : avant, premier->dephasage);
    }
    EXPECT_EQ(0.0f, premier->dephasage);
    EXPECT_EQ(static_cast<float>(4 * PI), d.s.dephasage); // la torsion de création reste
}

TEST(Changement, Fluxon)
{
    SystemeEssai d(optionsEssai(10));
    d.demarre();
    EXPECT_EQ("moteurInitialiseFluxon(moteurs, fluxon)\n",
              sortieDe([&] { changeFluxon(&d.s, 1); }));
    EXPECT_EQ(1, d.s.moteurs.fluxon);
    const float delta = d.s.moteurs.deltaDephasage;
    // A few time steps put the injection under way, so the next request must leave both its step
    // and its progress untouched.
    systemeEvolution(&d.s, 5);
    const float injecte = d.s.moteurs.dephasage;
    // Pendant une injection : rien, pas même un message.
    EXPECT_EQ("", sortieDe([&] { changeFluxon(&d.s, -1); }));
    EXPECT_EQ(delta, d.s.moteurs.deltaDephasage);
    EXPECT_EQ(injecte, d.s.moteurs.dephasage);

    // La limite des 49 tours passe avant.
    pendule *premier = &d.s.premier->pendule;
    premier->dephasage = static_cast<float>(DEUXPI * 49);
    EXPECT_EQ("Dephasage limite atteinte. \n", sortieDe([&] { changeFluxon(&d.s, 1); }));
    // Clearing fluxon by hand ends the injection. The refusal above came while it was running,
    // this one comes with none running, so the limit is seen to apply in both states.
    d.s.moteurs.fluxon = 0;
    EXPECT_EQ("Dephasage limite atteinte. \n", sortieDe([&] { changeFluxon(&d.s, 1); }));
    EXPECT_EQ(0, d.s.moteurs.fluxon);
    // At 49 turns a negative fluxon is accepted because it leads away from the limit.
    EXPECT_EQ("moteurInitialiseFluxon(moteurs, fluxon)\n",
              sortieDe([&] { changeFluxon(&d.s, -1); }));
    // One full turn is split into 1 / (DT * frequency) steps, with the sign giving the direction.
    EXPECT_EQ(static_cast<float>(-DEUXPI * DT * parametreDefaut(&PARAMETRE_FREQUENCE)),
              d.s.moteurs.deltaDephasage);
}

TEST(Changement, ConditionsAuxLimites)
{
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
    // The starting mode differs from the requested one wherever a recalculation is expected,
    // because asking for the current mode returns 0 without doing anything. Modes 0 and 2 keep the
    // closing link; 1, 3 and 4 set it to zero. An unknown mode returns 1 and keeps the old one.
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
        SystemeEssai d(optionsEssai());
        d.demarre();
        d.s.libreFixe = c.avant;
        // The chain is a ring, so the element before the first is the last, whose kapa is the
        // closing link.
        pendule *dernier = &d.s.premier->precedent->pendule;
        dernier->kapa = -1.0f; // marque : recalculé ou non
        int resultat = -1;
        EXPECT_EQ(c.message, sortieDe([&] { resultat = changeLibreFixe(&d.s, c.mode); }));
        EXPECT_EQ(c.resultat, resultat);
        EXPECT_EQ(c.apres, d.s.libreFixe);
        EXPECT_EQ(c.kapaDernier, dernier->kapa);
    }
}

// Le dernier lien suit la masse du dernier pendule.
TEST(Changement, CouplageDernierSelonLaMasse)
{
    SystemeEssai d(optionsEssai(8));
    d.demarre();
    sortieDe([&] { changeMasse(&d.s, 1.7f); });
    // Mode 2 keeps the closing link active; with free ends its kapa would be 0 and the mass would
    // not show.
    d.s.libreFixe = 2;
    // The message gives the coupling before division by the mass, 8 * 3.1449 = 25.159, whereas the
    // kapa checked below is divided by it.
    EXPECT_EQ("Couplage dernier = 25.159\n", sortieDe([&] { changeCouplageDernier(&d.s); }));
    const pendule *dernier = &d.s.premier->precedent->pendule;
    EXPECT_EQ(static_cast<float>(d.s.couplage * -(double(DT) * DT) / dernier->masse),
              dernier->kapa);
}

TEST(Changement, ParPendule)
{
    pendule p{};
    p.masse = 2.0f;
    p.alpha = -0.003f;
    p.kapa = -0.5f;
    p.gamma = -0.01f;
    p.couplage = 10.0f;
    // A zero factor has to be ignored, since alpha and kapa are divided by it.
    penduleChangeMasse(&p, 0.0f); // facteur nul : rien
    EXPECT_EQ(2.0f, p.masse);
    EXPECT_EQ(-0.5f, p.kapa);
    // With a factor of 4 the mass goes from 2 to 8, alpha from -0.003 to -0.00075 and kapa from
    // -0.5 to -0.125. The later calls start from these values, so their order counts.
    penduleChangeMasse(&p, 4.0f);
    EXPECT_EQ(8.0f, p.masse);
    EXPECT_EQ(-0.00075f, p.alpha);
    EXPECT_EQ(-0.125f, p.kapa);
    penduleChangeCouplage(&p, 3.0f);
    EXPECT_EQ(30.0f, p.couplage);
    EXPECT_EQ(-0.375f, p.kapa);
    penduleChangeDissipation(&p, 2.0f);
    EXPECT_EQ(-0.0015f, p.alpha);
    penduleChangeGravitation(&p, 0.5f);
    EXPECT_EQ(-0.005f, p.gamma);
    // Still the -0.125 * 3 left by the coupling change: neither dissipation nor gravitation alters
    // kapa.
    EXPECT_EQ(-0.375f, p.kapa);
}

} // namespace
