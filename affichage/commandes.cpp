// affichage/commandes.cpp — le panneau de commandes sans la SDL : disposition,
// boîte de la souris, tests de survol, aiguilles et lumières.
#include "affichage/commandes.h"

#include "affichage/projection.h" // rotation et échelles des aiguilles
#include "modele/constantes.h"    // DEUXPI
#include "modele/numerique.h"     // numeriqueTronque(), numeriqueSature()
#include "modele/parametres.h"    // minimums des aiguilles, modes des lumières
#include "modele/systeme.h"       // paramètres lus par les aiguilles et les lumières

#include <cmath>  // std::log(), std::sin(), std::cos(), std::fabs(), std::isfinite()
#include <limits> // quiet_NaN()

static const double ROTATIF_Y[ROTATIFS] = {0.115, 0.2939, 0.476, 0.6517, 0.7827};

static const double BOUTON_Y[BOUTONS_DROITE] = {0.049, 0.088, 0.13099, 0.174,   0.248,   0.2939,
                                                0.338, 0.41,  0.452,   0.4936,  0.53674, 0.6022,
                                                0.645, 0.688, 0.73,    0.78115, 0.82428};

static const double ROTATIF_BAS_X[ROTATIFS_BAS] = {0.20067264574, 0.20067264574, 0.257847533632,
                                                   0.406950672646};

static const double BOUTON_BAS_X[BOUTONS_BAS] = {
    0.047495682, 0.076856649, 0.104490501, 0.129533679, 0.158031088, 0.240932642, 0.27806563,
    0.311744387, 0.352331606, 0.385146805, 0.423143351, 0.511226252, 0.540587219, 0.568221071,
    0.59671848,  0.625215889, 0.654576857, 0.713298791, 0.7417962,   0.769430052, 0.799654577};

// Fraction de la fenêtre, en double, tronquée vers zéro.
static int fraction(int taille, double constante)
{
    return numeriqueTronque(taille * constante);
}

void commandesInitialise(commandes *commandes, int largeur, int hauteur)
{
    // Fenêtre réduite (taille nulle) : on garde la dernière disposition.
    if (largeur <= 0 || hauteur <= 0)
        return;
    const int W = largeur, H = hauteur;

    commandes->limiteDroite = fraction(W, 0.833333333333);
    commandes->rotatifX = fraction(W, 0.892918825561);
    for (int k = 0; k < ROTATIFS; k++)
        commandes->rotatifY[k] = fraction(H, ROTATIF_Y[k]);
    commandes->rotatifDemiLargeur = fraction(W, 0.020725388601);
    commandes->rotatifDemiHauteur = fraction(H, 0.0322128851541);

    commandes->limiteBoutons = fraction(W, 0.946459412781);
    commandes->boutonX = fraction(W, 0.9644);
    for (int i = 0; i < BOUTONS_DROITE; i++)
        commandes->boutonY[i] = fraction(H, BOUTON_Y[i]);
    commandes->demiLargeur = fraction(W, 0.0121);
    commandes->demiHauteur = fraction(W, 0.0168067226891); // de la largeur, pas de la hauteur

    commandes->limiteBas = fraction(H, 0.855742296919);
    commandes->rotatifBasY = fraction(H, 0.958181818182);
    for (int i = 0; i < ROTATIFS_BAS; i++)
        commandes->rotatifBasX[i] = fraction(W, ROTATIF_BAS_X[i]);
    commandes->basDemiHauteur = fraction(H, 0.0168067226891);
    commandes->boutonBasY = fraction(H, 0.928);
    commandes->lumiereBasY = fraction(H, 0.960784313725);
    commandes->basDemiLargeur = fraction(W, 0.0120898100173);
    for (int i = 0; i < BOUTONS_BAS; i++)
        commandes->boutonBasX[i] = fraction(W, BOUTON_BAS_X[i]);

    // Échelles de vitesse de part et d'autre des pas par tic par défaut : du
    // minimum à défaut - 1 (1..99) vers 0.23 W..0.277 W, de défaut + 1 au
    // maximum (101..601) vers 0.38 W..0.42 W.
    const int lente = PARAMETRE_DUREE.minimum, rapide = PARAMETRE_DUREE.defaut + 1;
    commandes->curseurPenteBas =
        static_cast<float>((0.277 * W - 0.23 * W) / (PARAMETRE_DUREE.defaut - 1 - lente));
    commandes->curseurOrigineBas =
        static_cast<float>(0.23 * W - lente * static_cast<double>(commandes->curseurPenteBas));
    commandes->curseurPenteHaut =
        static_cast<float>((0.42 * W - 0.38 * W) / (PARAMETRE_DUREE.maximum - rapide));
    commandes->curseurOrigineHaut =
        static_cast<float>(0.38 * W - rapide * static_cast<double>(commandes->curseurPenteHaut));
}

void commandesSouris(commandes *commandes, int x, int y)
{
    int hw, hh;
    if (commandes->limiteDroite < x && x < commandes->limiteBoutons) {
        hw = commandes->rotatifDemiLargeur;
        hh = commandes->rotatifDemiHauteur;
    } else if (x <= commandes->limiteDroite && y > commandes->limiteBas) {
        hw = commandes->basDemiLargeur;
        hh = commandes->basDemiHauteur;
    } else {
        hw = commandes->demiLargeur;
        hh = commandes->demiHauteur;
    }
    commandes->sourisX = x;
    commandes->sourisY = y;
    // En long long : une position extrême ne déborde pas.
    commandes->sourisMinX = numeriqueSature(static_cast<long long>(x) - hw);
    commandes->sourisMaxX = numeriqueSature(static_cast<long long>(x) + hw);
    commandes->sourisMinY = numeriqueSature(static_cast<long long>(y) - hh);
    commandes->sourisMaxY = numeriqueSature(static_cast<long long>(y) + hh);
}

static bool strictementEntre(int min, int valeur, int max)
{
    return min < valeur && valeur < max;
}

int commandesBoutonDroite(const commandes *commandes)
{
    const struct commandes &c = *commandes;
    if (!strictementEntre(c.sourisMinX, c.boutonX, c.sourisMaxX))
        return -1;
    for (int i = 0; i < BOUTONS_DROITE; i++)
        if (strictementEntre(c.sourisMinY, c.boutonY[i], c.sourisMaxY))
            return i;
    return -1;
}

int commandesRotatifDroite(const commandes *commandes)
{
    const struct commandes &c = *commandes;
    if (!strictementEntre(c.sourisMinX, c.rotatifX, c.sourisMaxX))
        return -1;
    for (int i = 0; i < ROTATIFS; i++)
        if (strictementEntre(c.sourisMinY, c.rotatifY[i], c.sourisMaxY))
            return i;
    return -1;
}

int commandesBoutonBas(const commandes *commandes)
{
    const struct commandes &c = *commandes;
    if (!strictementEntre(c.sourisMinY, c.boutonBasY, c.sourisMaxY))
        return -1;
    for (int i = 0; i < BOUTONS_BAS; i++)
        if (strictementEntre(c.sourisMinX, c.boutonBasX[i], c.sourisMaxX))
            return i;
    return -1;
}

int commandesRotatifBas(const commandes *commandes)
{
    const struct commandes &c = *commandes;
    if (!strictementEntre(c.sourisMinY, c.rotatifBasY, c.sourisMaxY))
        return -1;
    for (int i = 0; i < ROTATIFS_BAS; i++)
        if (strictementEntre(c.sourisMinX, c.rotatifBasX[i], c.sourisMaxX))
            return i;
    return -1;
}

// Angle d'une aiguille : un tour du bas au haut de la plage, en échelle
// logarithmique. Un quotient qui n'est pas strictement positif et fini (valeur
// corrompue) ne passe pas au logarithme : l'angle vaut NaN et l'aiguille
// devient nulle par numeriqueTronque.
static float angleAiguille(double quotient, float echelle)
{
    if (!(quotient > 0) || !std::isfinite(quotient))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(std::log(quotient) * DEUXPI * echelle);
}

static double quotient(double valeur, double minimum)
{
    if (!(minimum > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return valeur / minimum;
}

// Le repère de vitesse sur le bouton du bout de l'échelle, ou sur celui
// d'entre ses bouts, et le curseur à sa place sur l'échelle.
static void repereVitesse(commandes *commandes, bool auBout, boutonBas bout, boutonBas entre,
                          int pasParTic, float pente, float origine)
{
    commandes->lumiereBas[auBout ? bout : entre] = LUMIERE_REPERE_VITESSE;
    commandes->curseurX = numeriqueTronque(pasParTic * static_cast<double>(pente) + origine);
}

void commandesActualise(const systeme *systeme, const projection *projection, commandes *commandes,
                        int pasParTic, int modePause)
{
    const moteurs &m = systeme->moteurs;

    // 1. Aiguilles : chacune part du minimum de son paramètre.
    float angle[ROTATIFS];
    angle[0] =
        angleAiguille(quotient(systeme->couplage, PARAMETRE_COUPLAGE.minimum * systeme->nombre),
                      projection->echelleCouplage);
    angle[1] = angleAiguille(quotient(systeme->dissipation, PARAMETRE_DISSIPATION.minimum),
                             projection->echelleDissipation);
    // Le quotient du courant est arrondi en float avant le logarithme.
    angle[2] = angleAiguille(
        static_cast<float>(quotient(std::fabs(m.courantJosephson), PARAMETRE_COURANT.minimum)),
        projection->echelleJosephson);
    angle[3] = angleAiguille(quotient(m.amplitude, PARAMETRE_AMPLITUDE.minimum),
                             projection->echelleAmplitude);
    angle[4] = angleAiguille(quotient(m.frequence, PARAMETRE_FREQUENCE.minimum),
                             projection->echelleFrequence);
    const double rayonX = static_cast<double>(-0.9f) * commandes->rotatifDemiLargeur;
    const double rayonY = static_cast<double>(0.9f) * commandes->rotatifDemiHauteur;
    for (int k = 0; k < ROTATIFS; k++) {
        const double a = static_cast<double>(angle[k]);
        commandes->aiguilleX[k] = numeriqueTronque(std::sin(a) * rayonX);
        commandes->aiguilleY[k] = numeriqueTronque(std::cos(a) * rayonY);
    }

    // 2. Repères de la colonne de droite.
    for (int i = 0; i < BOUTONS_DROITE; i++)
        commandes->lumiere[i] = LUMIERE_ETEINTE;
    switch (systeme->libreFixe) {
    case LIMITES_PERIODIQUES:
        commandes->lumiere[BOUTON_PERIODIQUE] = LUMIERE_ALLUMEE;
        break;
    case EXTREMITES_LIBRES:
        commandes->lumiere[BOUTON_LIBRES] = LUMIERE_ALLUMEE;
        break;
    case EXTREMITES_FIXES:
        commandes->lumiere[BOUTON_FIXES] = LUMIERE_ALLUMEE;
        break;
    case PREMIER_LIBRE_DERNIER_FIXE:
    case PREMIER_FIXE_DERNIER_LIBRE:
        commandes->lumiere[BOUTON_FIXE_LIBRE] = LUMIERE_ALLUMEE;
        break; // un bouton pour les deux
    default:
        break;
    }
    switch (systeme->modeDissipation) {
    case DISSIPATION_UNIFORME:
        commandes->lumiere[BOUTON_DISSIPATION_UNIFORME] = LUMIERE_ALLUMEE;
        break;
    case DISSIPATION_NULLE:
        commandes->lumiere[BOUTON_DISSIPATION_NULLE] = LUMIERE_ALLUMEE;
        break;
    case DISSIPATION_ABSORBANTE:
        commandes->lumiere[BOUTON_DISSIPATION_ABSORBANTE] = LUMIERE_ALLUMEE;
        break;
    default:
        break;
    }
    commandes->lumiere[m.etatJosephson == 1 ? BOUTON_COURANT_MARCHE : BOUTON_COURANT_ARRET] =
        LUMIERE_ALLUMEE;
    commandes->lumiere[m.courantJosephson >= 0 ? BOUTON_SENS_PLUS : BOUTON_SENS_MOINS] =
        LUMIERE_ALLUMEE;
    // Les quatre modes du générateur, dans leur ordre.
    static_assert(BOUTON_GENERATEUR_IMPULSION - BOUTON_GENERATEUR_ETEINT ==
                      GENERATEUR_IMPULSION - GENERATEUR_ETEINT,
                  "un bouton par mode du générateur");
    if (m.generateur >= GENERATEUR_ETEINT && m.generateur <= GENERATEUR_IMPULSION)
        commandes->lumiere[BOUTON_GENERATEUR_ETEINT + (m.generateur - GENERATEUR_ETEINT)] =
            LUMIERE_ALLUMEE;
    if (m.fluxon == 1)
        commandes->lumiere[m.deltaDephasage > 0 ? BOUTON_KINK : BOUTON_ANTIKINK] = LUMIERE_ALLUMEE;

    // 3. Rotation automatique.
    for (int i = 0; i < BOUTONS_BAS; i++)
        commandes->lumiereBas[i] = LUMIERE_ETEINTE;
    switch (projection->rotation) {
    case 3:
        commandes->lumiereBas[BOUTON_BAS_ROTATION_3] = LUMIERE_ALLUMEE;
        break;
    case 1:
        commandes->lumiereBas[BOUTON_BAS_ROTATION_1] = LUMIERE_ALLUMEE;
        break;
    case -1:
        commandes->lumiereBas[BOUTON_BAS_ROTATION_MOINS_1] = LUMIERE_ALLUMEE;
        break;
    case -3:
        commandes->lumiereBas[BOUTON_BAS_ROTATION_MOINS_3] = LUMIERE_ALLUMEE;
        break;
    default:
        break; // 0 : le bouton de l'arrêt n'a jamais de lumière
    }

    // 4. Vitesse : repère et curseur ; aux pas par tic par défaut, le bouton
    // du retour à 100 remplace le curseur.
    if (pasParTic < PARAMETRE_DUREE.defaut) {
        repereVitesse(commandes, pasParTic == PARAMETRE_DUREE.minimum, BOUTON_BAS_FOIS_032,
                      BOUTON_BAS_FOIS_091, pasParTic, commandes->curseurPenteBas,
                      commandes->curseurOrigineBas);
    } else if (pasParTic == PARAMETRE_DUREE.defaut) {
        commandes->lumiereBas[BOUTON_BAS_CENT] = LUMIERE_ALLUMEE;
    } else {
        repereVitesse(commandes, pasParTic == PARAMETRE_DUREE.maximum, BOUTON_BAS_FOIS_31,
                      BOUTON_BAS_FOIS_11, pasParTic, commandes->curseurPenteHaut,
                      commandes->curseurOrigineHaut);
    }

    // 5. Pause.
    if (modePause < 0)
        commandes->lumiereBas[BOUTON_BAS_PAUSE] = LUMIERE_ROUGE;
}
