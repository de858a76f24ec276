// tests/affichage/commandes_test.cpp — disposition du panneau, boîte de la
// souris, tests de survol, aiguilles et lumières.
#include "affichage/commandes.h"
#include "affichage/fenetre.h"
#include "affichage/projection.h"
#include "commun.h"
#include "modele/parametres.h"
#include "modele/systeme.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace
{

// The zeros matter because the layout writes neither the mouse, the needles nor the lights:
// without them, the tests that compare or copy the whole structure would read indeterminate
// values.
commandes panneau(int largeur, int hauteur)
{
    commandes c;
    std::memset(&c, 0, sizeof c);
    commandesInitialise(&c, largeur, hauteur);
    return c;
}

// Le système de départ : paramètres par défaut, 150 pendules, rien d'allumé.
systeme systemeDeDepart(int nombre = PARAMETRE_NOMBRE.defaut)
{
    // What is not set below stays at zero, which the light tests count on: no fluxon, current
    // stopped and generator off.
    systeme s{};
    s.nombre = nombre;
    // The coupling is stored multiplied by the number of pendulums. The needle must therefore take
    // the number into account, which is why the departure test expects the same position for 2,
    // 150 and 601.
    s.couplage = static_cast<float>(nombre * PARAMETRE_COUPLAGE.defaut);
    s.dissipation = parametreDefaut(&PARAMETRE_DISSIPATION);
    s.libreFixe = PARAMETRE_LIBRE_FIXE.defaut;
    s.modeDissipation = PARAMETRE_MODE_DISSIPATION.defaut;
    s.moteurs.amplitude = parametreDefaut(&PARAMETRE_AMPLITUDE);
    s.moteurs.frequence = parametreDefaut(&PARAMETRE_FREQUENCE);
    s.moteurs.courantJosephson = parametreDefaut(&PARAMETRE_COURANT);
    return s;
}

projection projectionDeDepart()
{
    projection p{};
    projectionInitialise(&p);
    return p;
}

TEST(CommandesDisposition, Fenetre868x626)
{
    const commandes c = panneau(868, 626);
    struct {
        const char *nom;
        // The expected values are truncated, not rounded: 515.99 gives 515. The first two bottom
        // dials share abscissa 174, which matters for the hover tests.
        int attendu, obtenu;
    } const cas[] = {
        {"limiteDroite", 723, c.limiteDroite},
        {"limiteBoutons", 821, c.limiteBoutons},
        {"boutonX", 837, c.boutonX},
        {"limiteBas", 535, c.limiteBas},
        {"boutonBasY", 580, c.boutonBasY},
        {"lumiereBasY", 601, c.lumiereBasY},
        {"rotatifX", 775, c.rotatifX},
        {"rotatifY[0]", 71, c.rotatifY[0]},
        {"rotatifY[1]", 183, c.rotatifY[1]},
        {"rotatifY[2]", 297, c.rotatifY[2]},
        {"rotatifY[3]", 407, c.rotatifY[3]},
        {"rotatifY[4]", 489, c.rotatifY[4]},
        {"rotatifDemiLargeur", 17, c.rotatifDemiLargeur},
        {"rotatifDemiHauteur", 20, c.rotatifDemiHauteur},
        {"demiLargeur", 10, c.demiLargeur},
        {"demiHauteur", 14, c.demiHauteur}, // tirée de la largeur
        {"basDemiLargeur", 10, c.basDemiLargeur},
        {"basDemiHauteur", 10, c.basDemiHauteur},
        {"rotatifBasY", 599, c.rotatifBasY},
        {"rotatifBasX[0]", 174, c.rotatifBasX[0]},
        {"rotatifBasX[1]", 174, c.rotatifBasX[1]},
        {"rotatifBasX[2]", 223, c.rotatifBasX[2]},
        {"rotatifBasX[3]", 353, c.rotatifBasX[3]},
        {"boutonY[BOUTON_PERIODIQUE]", 30, c.boutonY[BOUTON_PERIODIQUE]},
        {"boutonY[BOUTON_DISSIPATION_NULLE]", 183, c.boutonY[BOUTON_DISSIPATION_NULLE]},
        {"boutonY[BOUTON_ANTIKINK]", 515, c.boutonY[BOUTON_ANTIKINK]}, // 515.99
        {"boutonBasX[BOUTON_BAS_ROTATION_3]", 41, c.boutonBasX[BOUTON_BAS_ROTATION_3]},
        {"boutonBasX[BOUTON_BAS_PREPARE_D]", 694, c.boutonBasX[BOUTON_BAS_PREPARE_D]},
    };
    for (const auto &k : cas)
        EXPECT_EQ(k.attendu, k.obtenu) << k.nom;
    // Les colonnes et la rangée sont ordonnées.
    for (int i = 1; i < BOUTONS_DROITE; i++)
        EXPECT_LT(c.boutonY[i - 1], c.boutonY[i]) << i;
    // Strict order also rules out two buttons sharing one centre, in which case a search by index
    // could not tell them apart.
    for (int i = 1; i < BOUTONS_BAS; i++)
        EXPECT_LT(c.boutonBasX[i - 1], c.boutonBasX[i]) << i;
}

TEST(CommandesDisposition, SuitLaFenetreEtIgnoreLesTaillesNulles)
{
    commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    // La disposition ne touche ni la souris, ni les aiguilles, ni les lumières.
    c.sourisX = 11;
    // These values are arbitrary markers, different from one another, so that a field overwritten
    // or swapped by the new layout is noticed.
    c.sourisMaxY = 12;
    c.aiguilleY[2] = 13;
    c.lumiere[BOUTON_DISSIPATION_UNIFORME] = LUMIERE_ALLUMEE;
    c.lumiereBas[BOUTON_BAS_PAUSE] = LUMIERE_ROUGE;
    c.curseurX = 14;
    commandesInitialise(&c, 1736, 1252);
    // Doubling the window gives 2 × 723 = 1446 and 2 × 775 = 1550, but 1071 and 1161 are one more
    // than twice 535 and 580: the layout starts again from the window size, without accumulating
    // truncations.
    EXPECT_EQ(1446, c.limiteDroite);
    EXPECT_EQ(1550, c.rotatifX);
    EXPECT_EQ(1071, c.limiteBas);
    EXPECT_EQ(1161, c.boutonBasY);
    EXPECT_EQ(11, c.sourisX);
    EXPECT_EQ(12, c.sourisMaxY);
    EXPECT_EQ(13, c.aiguilleY[2]);
    EXPECT_EQ(LUMIERE_ALLUMEE, c.lumiere[BOUTON_DISSIPATION_UNIFORME]);
    EXPECT_EQ(LUMIERE_ROUGE, c.lumiereBas[BOUTON_BAS_PAUSE]);
    EXPECT_EQ(14, c.curseurX);

    // The refused sizes arrive after the 1736 x 1252 layout, so a dimension applied before the
    // other is checked would change some field and break the comparison.
    for (auto taille : {std::make_pair(0, FENETRE_HAUTEUR), std::make_pair(FENETRE_LARGEUR, 0),
                        std::make_pair(-1, -1)}) {
        const commandes avant = c;
        commandesInitialise(&c, taille.first, taille.second);
        EXPECT_EQ(0, std::memcmp(&avant, &c, sizeof c)) << taille.first << " x " << taille.second;
    }
}

TEST(CommandesSouris, BoiteSelonLaZone)
{
    commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    struct {
        // The half-sizes depend on the zone under the cursor. Strictly between 723 and 821, the
        // dial size applies at any height; up to 723 and strictly below ordinate 535, the bottom
        // size applies; elsewhere it is the button size. At (724, 580) the box thus spans 707 to
        // 741 and 560 to 600.
        int x, y, demiX, demiY;
    } const cas[] = {
        {100, 100, 10, 14},                     // zone de la chaîne
        {775, 100, 17, 20},                     // colonne des rotatifs
        {724, 580, 17, 20},                     // juste à droite de limiteDroite, même en bas
        {723, 580, 10, 10},                     // zone du bas, limite comprise
        {300, 580, 10, 10}, {300, 535, 10, 14}, // limiteBas elle-même n'est pas dans le bas
        {821, 100, 10, 14},                     // colonne des boutons, limite comprise
        {837, 600, 10, 14},
    };
    for (const auto &k : cas) {
        commandesSouris(&c, k.x, k.y);
        SCOPED_TRACE(testing::Message() << "(" << k.x << ", " << k.y << ")");
        EXPECT_EQ(k.x, c.sourisX);
        EXPECT_EQ(k.y, c.sourisY);
        EXPECT_EQ(k.x - k.demiX, c.sourisMinX);
        EXPECT_EQ(k.x + k.demiX, c.sourisMaxX);
        EXPECT_EQ(k.y - k.demiY, c.sourisMinY);
        EXPECT_EQ(k.y + k.demiY, c.sourisMaxY);
    }
    // Une position extrême sature au lieu de déborder.
    commandesSouris(&c, INT_MAX, INT_MIN);
    // INT_MAX plus a half-size would overflow a signed int, which is undefined behaviour in C++;
    // the edge has to stop at the limit of the type.
    EXPECT_EQ(INT_MAX, c.sourisMaxX);
    EXPECT_EQ(INT_MIN, c.sourisMinY);
}

TEST(CommandesSurvol, ChaqueElementEnSonCentre)
{
    commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    for (int i = 0; i < BOUTONS_DROITE; i++) {
        // The hover functions take no coordinates: they read what commandesSouris stored, so the
        // mouse must be placed before each question.
        commandesSouris(&c, c.boutonX, c.boutonY[i]);
        EXPECT_EQ(i, commandesBoutonDroite(&c));
        // The neighbouring column must stay silent as well, otherwise one click would act on a
        // button and a dial together.
        EXPECT_EQ(-1, commandesRotatifDroite(&c)) << i;
    }
    for (int k = 0; k < ROTATIFS; k++) {
        commandesSouris(&c, c.rotatifX, c.rotatifY[k]);
        EXPECT_EQ(k, commandesRotatifDroite(&c));
        EXPECT_EQ(-1, commandesBoutonDroite(&c)) << k;
    }
    for (int j = 0; j < BOUTONS_BAS; j++) {
        commandesSouris(&c, c.boutonBasX[j], c.boutonBasY);
        EXPECT_EQ(j, commandesBoutonBas(&c));
    }
    // Les deux premiers points du bas partagent leur x : le premier gagne.
    for (int j : {0, 2, 3}) {
        // Index 1 is left out because it cannot be reached: its centre is the same as that of
        // index 0, and the search keeps the first match.
        commandesSouris(&c, c.rotatifBasX[j], c.rotatifBasY);
        EXPECT_EQ(j, commandesRotatifBas(&c));
    }
    // This point is in the chain's zone, far from every control; -1 is the answer for nothing
    // touched.
    commandesSouris(&c, 400, 300);
    EXPECT_EQ(-1, commandesBoutonDroite(&c));
    EXPECT_EQ(-1, commandesRotatifDroite(&c));
    EXPECT_EQ(-1, commandesBoutonBas(&c));
    EXPECT_EQ(-1, commandesRotatifBas(&c));
}

TEST(CommandesSurvol, LimitesStrictes)
{
    commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    // À exactement la demi-taille du centre : pas touché ; un pixel plus près : touché.
    for (int sens : {-1, 1}) {
        SCOPED_TRACE(sens);
        // With the mouse at 837 + 10 = 847, the box runs from 837 to 857 and the button's centre
        // lies exactly on its edge, which does not count. At 846 the box starts at 836 and the
        // centre is inside.
        commandesSouris(&c, c.boutonX + sens * c.demiLargeur, c.boutonY[BOUTON_FIXE_LIBRE]);
        EXPECT_EQ(-1, commandesBoutonDroite(&c));
        commandesSouris(&c, c.boutonX + sens * (c.demiLargeur - 1), c.boutonY[BOUTON_FIXE_LIBRE]);
        EXPECT_EQ(BOUTON_FIXE_LIBRE, commandesBoutonDroite(&c));

        // The offsets keep the mouse between the two limits, at 775 - 17 = 758 and 775 + 17 = 792,
        // so the dial box still applies; crossing a limit would change the half-size being tested.
        commandesSouris(&c, c.rotatifX + sens * c.rotatifDemiLargeur, c.rotatifY[2]);
        EXPECT_EQ(-1, commandesRotatifDroite(&c));
        commandesSouris(&c, c.rotatifX, c.rotatifY[2] + sens * c.rotatifDemiHauteur);
        EXPECT_EQ(-1, commandesRotatifDroite(&c));
        // Both axes are one pixel inside at once: the corner of the box counts as touched, so the
        // area is a rectangle and not an ellipse.
        commandesSouris(&c, c.rotatifX + sens * (c.rotatifDemiLargeur - 1),
                        c.rotatifY[2] + sens * (c.rotatifDemiHauteur - 1));
        EXPECT_EQ(2, commandesRotatifDroite(&c));

        // The button centres go from 41 to 694, so even 10 pixels to the right the mouse stays
        // left of 723 and keeps the bottom box.
        for (int j = 0; j < BOUTONS_BAS; j++) {
            commandesSouris(&c, c.boutonBasX[j] + sens * c.basDemiLargeur, c.boutonBasY);
            EXPECT_EQ(-1, commandesBoutonBas(&c)) << j;
            commandesSouris(&c, c.boutonBasX[j] + sens * (c.basDemiLargeur - 1), c.boutonBasY);
            EXPECT_EQ(j, commandesBoutonBas(&c));
        }
        commandesSouris(&c, c.boutonBasX[BOUTON_BAS_FOIS_032],
                        c.boutonBasY + sens * c.basDemiHauteur);
        EXPECT_EQ(-1, commandesBoutonBas(&c));

        // Dial 3 has an abscissa of its own, 353, far enough from the others that a miss cannot be
        // answered by a neighbour.
        commandesSouris(&c, c.rotatifBasX[3] + sens * c.basDemiLargeur, c.rotatifBasY);
        EXPECT_EQ(-1, commandesRotatifBas(&c));
        commandesSouris(&c, c.rotatifBasX[3] + sens * (c.basDemiLargeur - 1), c.rotatifBasY);
        EXPECT_EQ(3, commandesRotatifBas(&c));
    }
}

TEST(CommandesAiguilles, DroitesVersLeHautAuDepart)
{
    // The number varies because it enters the coupling; the needle must show the coupling per
    // pendulum, not the stored product.
    for (int nombre : {2, 150, 601}) {
        SCOPED_TRACE(nombre);
        const systeme s = systemeDeDepart(nombre);
        const projection p = projectionDeDepart();
        commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
        commandesActualise(&s, &p, &c, 100, 1);
        for (int k = 0; k < ROTATIFS; k++) {
            // Needle coordinates are offsets from the centre of the dial, with y growing
            // downwards: a null x and a negative y point straight up.
            EXPECT_EQ(0, c.aiguilleX[k]) << k;
            // 0.9 en float est un peu sous 0.9 : 0.9f × 20 se tronque à 17.
            EXPECT_EQ(-17, c.aiguilleY[k]) << k;
        }
    }
}

TEST(CommandesAiguilles, UnTourDansLeSensDesAiguilles)
{
    // Aiguille de la dissipation, du minimum au maximum ; rayons 0.9 × 17 et 0.9 × 20.
    struct {
        // The needle starts at the bottom for the minimum, passes left, top and right, then
        // returns to the bottom for the maximum. At a quarter turn, 0.9 × 17 = 15.3 is truncated
        // to 15, and the minus sign puts it on the left.
        double tour;
        int x, y;
    } const cas[] = {{0.0, 0, 17}, {0.25, -15, 0}, {0.5, 0, -17}, {0.75, 15, 0}, {1.0, 0, 17}};
    const projection p = projectionDeDepart();
    for (const auto &k : cas) {
        SCOPED_TRACE(k.tour);
        systeme s = systemeDeDepart();
        const double minimum = PARAMETRE_DISSIPATION.minimum;
        // The dial is logarithmic: equal angles multiply the dissipation by equal factors. Half a
        // turn is therefore the geometric mean of the two limits, not their arithmetic mean.
        s.dissipation =
            static_cast<float>(minimum * std::pow(PARAMETRE_DISSIPATION.maximum / minimum, k.tour));
        commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
        commandesActualise(&s, &p, &c, 100, 1);
        EXPECT_EQ(k.x, c.aiguilleX[1]);
        EXPECT_EQ(k.y, c.aiguilleY[1]);
    }
}

TEST(CommandesAiguilles, CourantNegatifEtValeursCorrompues)
{
    const projection p = projectionDeDepart();
    systeme s = systemeDeDepart();
    // Direction is shown by the plus and minus lights, not by the needle, so the default current
    // reversed gives the same upright needle as the default itself.
    s.moteurs.courantJosephson = -parametreDefaut(&PARAMETRE_COURANT); // la valeur absolue compte
    s.moteurs.etatJosephson = 0; // éteint : l'aiguille garde la valeur
    commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    commandesActualise(&s, &p, &c, 100, 1);
    EXPECT_EQ(0, c.aiguilleX[2]);
    EXPECT_EQ(-17, c.aiguilleY[2]);

    // Valeurs hors de toute plage : les aiguilles restent définies et dans le cadran.
    s.couplage = std::nanf("");
    // Zero has no finite logarithm, so on this dial it needs a bounded result, just like the NaN
    // and the infinity around it.
    s.dissipation = 0.0f;
    s.moteurs.courantJosephson = INFINITY;
    s.moteurs.amplitude = -1.0f;
    s.moteurs.frequence = 1e38f;
    // A null number would make the coupling per pendulum a division by zero, and a negative one
    // would reverse its sign; neither may send the needle out of its dial.
    for (int nombre : {150, 0, -3}) {
        s.nombre = nombre;
        commandesActualise(&s, &p, &c, 100, 1);
        for (int k = 0; k < ROTATIFS; k++) {
            // The exact position is left open for such values. What counts is that the conversion
            // to int stays defined and the needle stays within the half-size of its dial.
            EXPECT_LE(std::abs(c.aiguilleX[k]), c.rotatifDemiLargeur) << k;
            EXPECT_LE(std::abs(c.aiguilleY[k]), c.rotatifDemiHauteur) << k;
        }
    }
}

TEST(CommandesLumieres, ColonneDeDroite)
{
    // Au départ : extrémités libres, sans dissipation, courant arrêté dans le
    // sens +, générateur éteint. Chaque cas dit ce qu'il en change.
    const std::set<int> DEPART = {BOUTON_LIBRES, BOUTON_DISSIPATION_NULLE, BOUTON_COURANT_ARRET,
                                  BOUTON_SENS_PLUS, BOUTON_GENERATEUR_ETEINT};
    // It builds an expected set from the departure one: first the lights to remove, then those to
    // add. For the periodic case, BOUTON_LIBRES goes out and BOUTON_PERIODIQUE comes in, and the
    // four other lights stay.
    auto sauf = [&DEPART](std::set<int> eteintes, std::set<int> allumees) {
        std::set<int> s;
        for (int bouton : DEPART)
            if (eteintes.count(bouton) == 0)
                s.insert(bouton);
        s.insert(allumees.begin(), allumees.end());
        return s;
    };
    struct {
        const char *nom;
        // A plain function pointer is enough because the lambdas of the table capture nothing.
        void (*change)(systeme &);
        // Within a group, an unknown value lights no button rather than a default one. The two
        // mixed ends share one button, a current state of 2 still counts as stopped, and a null
        // current counts as the plus direction.
        std::set<int> allumees;
    } const cas[] = {
        {"départ", [](systeme &) {}, DEPART},
        {"périodique", [](systeme &s) { s.libreFixe = LIMITES_PERIODIQUES; },
         sauf({BOUTON_LIBRES}, {BOUTON_PERIODIQUE})},
        {"fixes", [](systeme &s) { s.libreFixe = EXTREMITES_FIXES; },
         sauf({BOUTON_LIBRES}, {BOUTON_FIXES})},
        {"premier libre", [](systeme &s) { s.libreFixe = PREMIER_LIBRE_DERNIER_FIXE; },
         sauf({BOUTON_LIBRES}, {BOUTON_FIXE_LIBRE})},
        {"premier fixe", [](systeme &s) { s.libreFixe = PREMIER_FIXE_DERNIER_LIBRE; },
         sauf({BOUTON_LIBRES}, {BOUTON_FIXE_LIBRE})},
        {"limites inconnues", [](systeme &s) { s.libreFixe = 9; }, sauf({BOUTON_LIBRES}, {})},
        {"uniforme", [](systeme &s) { s.modeDissipation = DISSIPATION_UNIFORME; },
         sauf({BOUTON_DISSIPATION_NULLE}, {BOUTON_DISSIPATION_UNIFORME})},
        {"absorbante", [](systeme &s) { s.modeDissipation = DISSIPATION_ABSORBANTE; },
         sauf({BOUTON_DISSIPATION_NULLE}, {BOUTON_DISSIPATION_ABSORBANTE})},
        {"dissipation inconnue", [](systeme &s) { s.modeDissipation = -1; },
         sauf({BOUTON_DISSIPATION_NULLE}, {})},
        {"courant", [](systeme &s) { s.moteurs.etatJosephson = 1; },
         sauf({BOUTON_COURANT_ARRET}, {BOUTON_COURANT_MARCHE})},
        {"état 2", [](systeme &s) { s.moteurs.etatJosephson = 2; }, DEPART},
        {"négatif", [](systeme &s) { s.moteurs.courantJosephson = -0.1f; },
         sauf({BOUTON_SENS_PLUS}, {BOUTON_SENS_MOINS})},
        {"nul", [](systeme &s) { s.moteurs.courantJosephson = 0.0f; }, DEPART},
        {"sinus", [](systeme &s) { s.moteurs.generateur = GENERATEUR_SINUS; },
         sauf({BOUTON_GENERATEUR_ETEINT}, {BOUTON_GENERATEUR_SINUS})},
        {"carré", [](systeme &s) { s.moteurs.generateur = GENERATEUR_CARRE; },
         sauf({BOUTON_GENERATEUR_ETEINT}, {BOUTON_GENERATEUR_CARRE})},
        {"impulsion", [](systeme &s) { s.moteurs.generateur = GENERATEUR_IMPULSION; },
         sauf({BOUTON_GENERATEUR_ETEINT}, {BOUTON_GENERATEUR_IMPULSION})},
        {"générateur inconnu", [](systeme &s) { s.moteurs.generateur = 4; },
         sauf({BOUTON_GENERATEUR_ETEINT}, {})},
        {"fluxon +",
         [](systeme &s) {
             // The fluxon lights need both fields: the flag says that an injection is under way,
             // the sign of the step says which kind. The last case has a step without the flag and
             // lights neither.
             s.moteurs.fluxon = 1;
             s.moteurs.deltaDephasage = 0.01f;
         },
         sauf({}, {BOUTON_KINK})},
        {"fluxon -",
         [](systeme &s) {
             s.moteurs.fluxon = 1;
             s.moteurs.deltaDephasage = -0.01f;
         },
         sauf({}, {BOUTON_ANTIKINK})},
        {"fluxon à pas nul",
         [](systeme &s) {
             // A null step is not strictly positive, so it falls on the antikink side; this case
             // pins the choice down.
             s.moteurs.fluxon = 1;
             s.moteurs.deltaDephasage = 0.0f;
         },
         sauf({}, {BOUTON_ANTIKINK})},
        {"injection finie", [](systeme &s) { s.moteurs.deltaDephasage = 0.01f; }, DEPART},
    };
    const projection p = projectionDeDepart();
    for (const auto &k : cas) {
        systeme s = systemeDeDepart();
        // The change applies to a fresh system, so a case cannot inherit what the previous one
        // modified.
        k.change(s);
        commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
        for (etatLumiere &l : c.lumiere)
            l = LUMIERE_ALLUMEE; // tout doit être éteint d'abord
        commandesActualise(&s, &p, &c, 100, 1);
        // Going through the whole column also catches a light that should have gone out, not just
        // the one expected to come on.
        for (int i = 0; i < BOUTONS_DROITE; i++)
            EXPECT_EQ(k.allumees.count(i) ? LUMIERE_ALLUMEE : LUMIERE_ETEINTE, c.lumiere[i])
                << k.nom << ", bouton " << i;
    }
}

TEST(CommandesLumieres, RangeeDuBasEtCurseur)
{
    // The sentinel lies outside any window position. Finding it again afterwards proves that the
    // cursor was not written, which is the rule at exactly 100 steps per tick.
    constexpr int INCHANGE = -12345;
    constexpr etatLumiere VERT = LUMIERE_ALLUMEE, ROUGE = LUMIERE_ROUGE;
    constexpr etatLumiere REPERE = LUMIERE_REPERE_VITESSE;
    struct {
        // The step counts frame each change of mark: 1 alone, 2 to 99, 100, 101 to 600, then 601.
        // Rotation 2 has no button and lights nothing, and a pause mode of 0 does not light the
        // pause button: only -1 does here.
        int rotation, pasParTic, modePause;
        std::map<int, etatLumiere> lumieres;
        // Positions are fractions of the width, truncated: 0.23 × 868 = 199.6 gives 199, and 0.42
        // × 868 = 364.6 gives 364. Between 1 and 99 the cursor advances linearly: 50 is halfway,
        // at 220.
        int curseurX;
    } const cas[] = {
        {0, 100, 1, {{BOUTON_BAS_CENT, VERT}}, INCHANGE}, // à 100 : vert, pas de curseur
        {3, 100, 1, {{BOUTON_BAS_ROTATION_3, VERT}, {BOUTON_BAS_CENT, VERT}}, INCHANGE},
        {1, 100, 1, {{BOUTON_BAS_ROTATION_1, VERT}, {BOUTON_BAS_CENT, VERT}}, INCHANGE},
        {-1, 100, 1, {{BOUTON_BAS_ROTATION_MOINS_1, VERT}, {BOUTON_BAS_CENT, VERT}}, INCHANGE},
        {-3, 100, 1, {{BOUTON_BAS_ROTATION_MOINS_3, VERT}, {BOUTON_BAS_CENT, VERT}}, INCHANGE},
        {2, 100, 1, {{BOUTON_BAS_CENT, VERT}}, INCHANGE},
        // En pause : rouge.
        {0, 100, -1, {{BOUTON_BAS_PAUSE, ROUGE}, {BOUTON_BAS_CENT, VERT}}, INCHANGE},
        {0, 100, 0, {{BOUTON_BAS_CENT, VERT}}, INCHANGE},
        {0, 1, 1, {{BOUTON_BAS_FOIS_032, REPERE}}, 199}, // 0.23 W
        {0, 2, 1, {{BOUTON_BAS_FOIS_091, REPERE}}, 200},
        {0, 50, 1, {{BOUTON_BAS_FOIS_091, REPERE}}, 220},
        {0, 99, 1, {{BOUTON_BAS_FOIS_091, REPERE}}, 240}, // 0.277 W
        {0, 101, 1, {{BOUTON_BAS_FOIS_11, REPERE}}, 329}, // 0.38 W
        {0, 600, 1, {{BOUTON_BAS_FOIS_11, REPERE}}, 364},
        {0, 601, -1, {{BOUTON_BAS_FOIS_31, REPERE}, {BOUTON_BAS_PAUSE, ROUGE}}, 364}, // 0.42 W
    };
    const systeme s = systemeDeDepart();
    for (const auto &k : cas) {
        projection p = projectionDeDepart();
        // The rotation is set on a fresh projection, after its initialisation, which would
        // otherwise be free to overwrite it.
        p.rotation = k.rotation;
        commandes c = panneau(FENETRE_LARGEUR, FENETRE_HAUTEUR);
        for (etatLumiere &l : c.lumiereBas)
            l = static_cast<etatLumiere>(5); // aucun état : tout doit être écrit
        // The cursor needs its own marker, as the zero left by panneau could pass for a computed
        // position.
        c.curseurX = INCHANGE;
        commandesActualise(&s, &p, &c, k.pasParTic, k.modePause);
        SCOPED_TRACE(testing::Message() << "rotation " << k.rotation << " pasParTic " << k.pasParTic
                                        << " pause " << k.modePause);
        for (int j = 0; j < BOUTONS_BAS; j++) {
            const auto l = k.lumieres.find(j);
            // A button absent from the map is expected to be off, so each case lists just the
            // lights that are on.
            EXPECT_EQ(l == k.lumieres.end() ? LUMIERE_ETEINTE : l->second, c.lumiereBas[j])
                << "bouton " << j;
        }
        EXPECT_EQ(k.curseurX, c.curseurX);
    }
}

TEST(CommandesLumieres, CurseurALEchelleDeLaFenetre)
{
    const systeme s = systemeDeDepart();
    const projection p = projectionDeDepart();
    commandes c = panneau(1736, 1252);
    commandesActualise(&s, &p, &c, 1, 1);
    // The same fraction follows the wider window: 0.23 × 1736 = 399.28, compared within a
    // tolerance since the stored position is an integer.
    EXPECT_TRUE(procheDe(0.23 * 1736, c.curseurX, TOL_PIXEL));
    // The same panel is updated again without a reset: the cursor must leave its first position
    // and reach 0.42 × 1736 = 729.12.
    commandesActualise(&s, &p, &c, 601, 1);
    EXPECT_TRUE(procheDe(0.42 * 1736, c.curseurX, TOL_PIXEL));
}

} // namespace
