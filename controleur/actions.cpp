// controleur/actions.cpp — les actions des commandes, chacune écrite une
// fois, et les tables qui les rangent sous les touches, les boutons et les
// rotatifs du panneau. Les facteurs sont des float, non réciproques.
#include "controleur/actions.h"

#include <cfloat>  // FLT_MAX
#include <cmath>   // std::fabs(), std::copysign()
#include <cstddef> // size_t
#include <limits>  // quiet_NaN(), infinity()

#include "affichage/graphe.h"          // grapheChangeSupport()
#include "affichage/projection.h"      // projectionAffiche(), projectionChangeTaille()
#include "controleur/controleur.h"     // controleurEvolution(), controleurChargement()
#include "modele/changement.h"         // change*()
#include "modele/console.h"            // consoleErreur()
#include "modele/moteurs.h"            // moteurs*()
#include "modele/numerique.h"          // numeriqueTronque()
#include "modele/observables.h"        // observablesAffiche(), observablesInitialise()
#include "modele/parametres.h"         // PARAMETRE_DUREE, modes nommés
#include "modele/systeme.h"            // systemeInitialisePosition()
#include "sauvegarde/enregistrement.h" // enregistrementSauvegarde()

void controleurChangeModePause(controleur *controleur)
{
    controleur->options.modePause = -controleur->options.modePause;
}

void controleurChangePasParTic(controleur *controleur, float facteur)
{
    int &pasParTic = controleur->options.duree;
    if (facteur < 0) {
        pasParTic = PARAMETRE_DUREE.defaut;
    } else if (pasParTic < 12) {
        // Sous 12 pas par tic, le produit tronqué resterait sur place : un pas de un.
        if (facteur > 1)
            pasParTic = pasParTic + 1;
        else if (pasParTic > 1)
            pasParTic = pasParTic - 1;
        else
            consoleErreur("duree minimale atteinte, ");
    } else {
        pasParTic = numeriqueTronque(static_cast<double>(pasParTic) * static_cast<double>(facteur));
        if (pasParTic > PARAMETRE_DUREE.maximum) {
            consoleErreur("duree maximale atteinte, ");
            pasParTic = PARAMETRE_DUREE.maximum;
        }
    }
    consoleErreur("duree = %d\n", pasParTic);
}

void controleurAfficheSouris(const controleur *controleur)
{
    const int fenetreX = controleur->graphique.fenetreX;
    const int fenetreY = controleur->graphique.fenetreY;
    const int sourisX = controleur->commandes.sourisX;
    const int sourisY = controleur->commandes.sourisY;
    consoleErreur("(*controleur).graphique.fenetreY = %d\n", fenetreY);
    consoleErreur("(*controleur).commandes.sourisY = %d\n", sourisY);
    consoleErreur("(*controleur).graphique.fenetreX = %d\n", fenetreX);
    consoleErreur("(*controleur).commandes.sourisX = %d\n", sourisX);
    // Les fractions dans lesquelles le panneau est disposé.
    consoleErreur("\nfenetreY / sourisY = %f\n\n", static_cast<double>(sourisY) / fenetreY);
    consoleErreur("fenetreX / sourisX = %f\n", static_cast<double>(sourisX) / fenetreX);
}

void controleurInitialisePosition(controleur *controleur, int motif)
{
    systeme *systeme = &controleur->systeme;
    changeDephasage(systeme, 0); // plus aucune torsion au premier lien
    changeLibreFixe(systeme, EXTREMITES_LIBRES);
    systemeInitialisePosition(systeme, motif);
}

// Emplacements enregistrés, nommés par la lettre de la touche.

static char actionsLettre(const controleur *controleur)
{
    // Actions receive only the controller, so the key is read back from the stored event, which
    // must still be the keyboard event that chose the row. SDL letter codes are the ASCII
    // lower-case codes, with or without Shift, so the cast to char loses nothing for a to z. It
    // would for arrows or function keys, which is why only the three TOUTE_LETTRE rows use this.
    return static_cast<char>(controleur->interface.evenement.key.keysym.sym);
}

static void sauvegardeLettre(controleur *controleur)
{
    const char nom[2] = {actionsLettre(controleur), '\0'};
    consoleErreur("Sauvegarde du système\n");
    enregistrementSauvegarde(&controleur->systeme, nom);
}

// Chargement d'un emplacement ; les historiques repartent de zéro, que la
// lecture ait réussi ou non.
static void chargementEmplacement(controleur *controleur, const char *nom)
{
    controleurChargement(controleur, nom);
    observablesInitialise(&controleur->observables);
}

static void chargementLettre(controleur *controleur)
{
    const char nom[2] = {actionsLettre(controleur), '\0'};
    chargementEmplacement(controleur, nom);
}

// Les emplacements préparés doublent la lettre : "aa" pour a.
static void chargementLettreDoublee(controleur *controleur)
{
    const char lettre = actionsLettre(controleur);
    const char nom[3] = {lettre, lettre, '\0'};
    chargementEmplacement(controleur, nom);
}

// Les actions des tables, chacune avec son argument.

// Sous UBSan, l'adresse d'une fonction d'un autre fichier peut être nulle aux
// yeux du compilateur : les vérifications d'en bas ne la verraient pas
// constante. Les fonctions publiques passent donc par une enveloppe.
constexpr actionFonction cycle = [](controleur *c) { // un cycle, même en pause
    controleurEvolution(c);
};
constexpr actionFonction pauseReprise = [](controleur *c) { controleurChangeModePause(c); };
constexpr actionFonction afficheSouris = [](controleur *c) { controleurAfficheSouris(c); };
constexpr actionFonction desactivee = [](controleur *) {
    consoleErreur("Commande désactivée depuis Vorn 1.4.1");
};

constexpr actionFonction couplagePlus = [](controleur *c) { changeCouplage(&c->systeme, 1.1f); };
constexpr actionFonction couplageMoins = [](controleur *c) { changeCouplage(&c->systeme, 0.91f); };
constexpr actionFonction massePlus = [](controleur *c) { changeMasse(&c->systeme, 1.7f); };
constexpr actionFonction masseMoins = [](controleur *c) { changeMasse(&c->systeme, 0.59f); };
constexpr actionFonction dissipationPlus = [](controleur *c) {
    changeDissipation(&c->systeme, 1.3f);
};
constexpr actionFonction dissipationMoins = [](controleur *c) {
    changeDissipation(&c->systeme, 0.77f);
};
// Le rotatif de la dissipation a ses propres facteurs.
constexpr actionFonction dissipationCranPlus = [](controleur *c) {
    changeDissipation(&c->systeme, 1.1f);
};
constexpr actionFonction dissipationCranMoins = [](controleur *c) {
    changeDissipation(&c->systeme, 0.91f);
};
constexpr actionFonction gravitationPlus = [](controleur *c) {
    changeGravitation(&c->systeme, 1.3f);
};
constexpr actionFonction gravitationMoins = [](controleur *c) {
    changeGravitation(&c->systeme, 0.77f);
};

constexpr actionFonction sansDissipation = [](controleur *c) {
    changeModeDissipation(&c->systeme, DISSIPATION_NULLE);
};
constexpr actionFonction dissipationUniforme = [](controleur *c) {
    changeModeDissipation(&c->systeme, DISSIPATION_UNIFORME);
};
constexpr actionFonction extremiteAbsorbante = [](controleur *c) {
    changeModeDissipation(&c->systeme, DISSIPATION_ABSORBANTE);
};
constexpr actionFonction kink = [](controleur *c) { changeFluxon(&c->systeme, 1); };
constexpr actionFonction antikink = [](controleur *c) { changeFluxon(&c->systeme, -1); };
constexpr actionFonction periodique = [](controleur *c) {
    changeLibreFixe(&c->systeme, LIMITES_PERIODIQUES);
};
constexpr actionFonction libres = [](controleur *c) {
    changeLibreFixe(&c->systeme, EXTREMITES_LIBRES);
};
constexpr actionFonction fixes = [](controleur *c) {
    changeLibreFixe(&c->systeme, EXTREMITES_FIXES);
};
constexpr actionFonction premierFixe = [](controleur *c) {
    changeLibreFixe(&c->systeme, PREMIER_FIXE_DERNIER_LIBRE);
};

constexpr actionFonction amplitudePlus = [](controleur *c) {
    moteursChangeAmplitude(&c->systeme.moteurs, 1.1f);
};
constexpr actionFonction amplitudeMoins = [](controleur *c) {
    moteursChangeAmplitude(&c->systeme.moteurs, 0.91f);
};
constexpr actionFonction frequencePlus = [](controleur *c) {
    moteursChangeFrequence(&c->systeme.moteurs, 1.1f);
};
constexpr actionFonction frequenceMoins = [](controleur *c) {
    moteursChangeFrequence(&c->systeme.moteurs, 0.91f);
};
constexpr actionFonction courantPlus = [](controleur *c) {
    moteursChangeCourant(&c->systeme.moteurs, 1.1f);
};
constexpr actionFonction courantMoins = [](controleur *c) {
    moteursChangeCourant(&c->systeme.moteurs, 0.91f);
};
constexpr actionFonction generateurBascule = [](controleur *c) {
    moteursChangeGenerateur(&c->systeme.moteurs, GENERATEUR_BASCULE);
};
constexpr actionFonction generateurArret = [](controleur *c) {
    moteursChangeGenerateur(&c->systeme.moteurs, GENERATEUR_ETEINT);
};
constexpr actionFonction sinus = [](controleur *c) {
    moteursChangeGenerateur(&c->systeme.moteurs, GENERATEUR_SINUS);
};
constexpr actionFonction carre = [](controleur *c) {
    moteursChangeGenerateur(&c->systeme.moteurs, GENERATEUR_CARRE);
};
constexpr actionFonction impulsion = [](controleur *c) {
    moteursChangeGenerateur(&c->systeme.moteurs, GENERATEUR_IMPULSION);
};
constexpr actionFonction josephsonAllume = [](controleur *c) {
    moteursInitialiseEtatJosephson(&c->systeme.moteurs, 1);
};
constexpr actionFonction josephsonEteint = [](controleur *c) {
    moteursInitialiseEtatJosephson(&c->systeme.moteurs, 0);
};
// La flèche gauche passe -1, que moteursInitialiseEtatJosephson lit comme 0.
constexpr actionFonction josephsonGauche = [](controleur *c) {
    moteursInitialiseEtatJosephson(&c->systeme.moteurs, -1);
};
constexpr actionFonction sensPositif = [](controleur *c) {
    moteursSensCourant(&c->systeme.moteurs, 1);
};
constexpr actionFonction sensNegatif = [](controleur *c) {
    moteursSensCourant(&c->systeme.moteurs, -1);
};

constexpr actionFonction afficheProjection = [](controleur *c) {
    projectionAffiche(&c->projection);
};
constexpr actionFonction statistiques = [](controleur *c) { observablesAffiche(&c->observables); };
constexpr actionFonction energies = [](controleur *c) { observablesAfficheEnergie(&c->systeme); };
constexpr actionFonction chrono = [](controleur *c) { moteursAfficheChrono(&c->systeme.moteurs); };
constexpr actionFonction support = [](controleur *c) { grapheChangeSupport(&c->graphe); };
constexpr actionFonction taillePlus = [](controleur *c) {
    projectionChangeTaille(&c->projection, 1.03f);
};
constexpr actionFonction tailleMoins = [](controleur *c) {
    projectionChangeTaille(&c->projection, 0.97f);
};
// La rotation automatique ne s'annonce pas : le panneau la montre.
constexpr actionFonction rotation3 = [](controleur *c) { c->projection.rotation = 3; };
constexpr actionFonction rotation1 = [](controleur *c) { c->projection.rotation = 1; };
constexpr actionFonction rotation0 = [](controleur *c) { c->projection.rotation = 0; };
constexpr actionFonction rotationMoins1 = [](controleur *c) { c->projection.rotation = -1; };
constexpr actionFonction rotationMoins3 = [](controleur *c) { c->projection.rotation = -3; };

constexpr actionFonction pasParTicFois032 = [](controleur *c) {
    controleurChangePasParTic(c, 0.32f);
};
constexpr actionFonction pasParTicFois091 = [](controleur *c) {
    controleurChangePasParTic(c, 0.91f);
};
constexpr actionFonction pasParTicFois11 = [](controleur *c) {
    controleurChangePasParTic(c, 1.1f);
};
constexpr actionFonction pasParTicFois31 = [](controleur *c) {
    controleurChangePasParTic(c, 3.1f);
};
constexpr actionFonction pasParTicCent = [](controleur *c) { controleurChangePasParTic(c, -1); };

constexpr actionFonction motif1 = [](controleur *c) { controleurInitialisePosition(c, 1); };
constexpr actionFonction motif2 = [](controleur *c) { controleurInitialisePosition(c, 2); };
constexpr actionFonction motif3 = [](controleur *c) { controleurInitialisePosition(c, 3); };
constexpr actionFonction motif4 = [](controleur *c) { controleurInitialisePosition(c, 4); };
constexpr actionFonction motif5 = [](controleur *c) { controleurInitialisePosition(c, 5); };
constexpr actionFonction motif6 = [](controleur *c) { controleurInitialisePosition(c, 6); };
// Emplacements préparés des quatre derniers boutons du bas, qu'aucune commande
// n'écrit ; les historiques, le clic au bas les vide de lui-même.
constexpr actionFonction prepareA = [](controleur *c) { controleurChargement(c, "aaa"); };
constexpr actionFonction prepareB = [](controleur *c) { controleurChargement(c, "bbb"); };
constexpr actionFonction prepareC = [](controleur *c) { controleurChargement(c, "ccc"); };
constexpr actionFonction prepareD = [](controleur *c) { controleurChargement(c, "ddd"); };

// Les changements des curseurs, pour un facteur quelconque.
constexpr statutValeur (*couplageFacteur)(controleur *, float) = [](controleur *c, float f) {
    return changeCouplage(&c->systeme, f);
};
constexpr statutValeur (*masseFacteur)(controleur *, float) = [](controleur *c, float f) {
    return changeMasse(&c->systeme, f);
};
constexpr statutValeur (*gravitationFacteur)(controleur *, float) = [](controleur *c, float f) {
    return changeGravitation(&c->systeme, f);
};
constexpr statutValeur (*dissipationFacteur)(controleur *, float) = [](controleur *c, float f) {
    return changeDissipation(&c->systeme, f);
};
constexpr statutValeur (*courantFacteur)(controleur *, float) = [](controleur *c, float f) {
    return moteursChangeCourant(&c->systeme.moteurs, f);
};
constexpr statutValeur (*amplitudeFacteur)(controleur *, float) = [](controleur *c, float f) {
    return moteursChangeAmplitude(&c->systeme.moteurs, f);
};
constexpr statutValeur (*frequenceFacteur)(controleur *, float) = [](controleur *c, float f) {
    return moteursChangeFrequence(&c->systeme.moteurs, f);
};

// Les tables.

extern constexpr toucheAction actionsTouches[TOUCHES_ACTIONS] = {
    // Avec Maj, Ctrl ou les deux, seules les lettres agissent : les emplacements.
    {"Shift+Ctrl+lettre", AVEC_CTRL_MAJ, TOUTE_LETTRE, sauvegardeLettre},
    {"Shift+lettre", AVEC_MAJ, TOUTE_LETTRE, chargementLettre},
    {"Ctrl+lettre", AVEC_CTRL, TOUTE_LETTRE, chargementLettreDoublee},
    // Sans eux ; k, F3, les chiffres, + et - du clavier principal n'y sont pas.
    {"Retour arrière", AVEC_RIEN, SDLK_BACKSPACE, pauseReprise},
    {"Espace", AVEC_RIEN, SDLK_SPACE, pauseReprise},
    {"Entrée", AVEC_RIEN, SDLK_RETURN, cycle},
    {"Échap", AVEC_RIEN, SDLK_ESCAPE, afficheSouris},
    {"a", AVEC_RIEN, SDLK_a, couplagePlus},
    {"q", AVEC_RIEN, SDLK_q, couplageMoins},
    {"z", AVEC_RIEN, SDLK_z, massePlus},
    {"s", AVEC_RIEN, SDLK_s, masseMoins},
    {"d", AVEC_RIEN, SDLK_d, dissipationPlus},
    {"e", AVEC_RIEN, SDLK_e, dissipationMoins},
    {"r", AVEC_RIEN, SDLK_r, sansDissipation},
    {"f", AVEC_RIEN, SDLK_f, dissipationUniforme},
    {"v", AVEC_RIEN, SDLK_v, extremiteAbsorbante},
    {"t", AVEC_RIEN, SDLK_t, gravitationPlus},
    {"g", AVEC_RIEN, SDLK_g, gravitationMoins},
    {"y", AVEC_RIEN, SDLK_y, kink},
    {"h", AVEC_RIEN, SDLK_h, antikink},
    {"w", AVEC_RIEN, SDLK_w, periodique},
    {"x", AVEC_RIEN, SDLK_x, libres},
    {"c", AVEC_RIEN, SDLK_c, fixes},
    {"n", AVEC_RIEN, SDLK_n, premierFixe},
    {"b", AVEC_RIEN, SDLK_b, desactivee},
    {"u", AVEC_RIEN, SDLK_u, amplitudePlus},
    {"j", AVEC_RIEN, SDLK_j, amplitudeMoins},
    {"p", AVEC_RIEN, SDLK_p, frequencePlus},
    {"m", AVEC_RIEN, SDLK_m, frequenceMoins},
    {"o", AVEC_RIEN, SDLK_o, generateurBascule},
    {"l", AVEC_RIEN, SDLK_l, carre},
    {"i", AVEC_RIEN, SDLK_i, impulsion},
    {"→", AVEC_RIEN, SDLK_RIGHT, josephsonAllume},
    {"←", AVEC_RIEN, SDLK_LEFT, josephsonGauche},
    {"↑", AVEC_RIEN, SDLK_UP, courantPlus},
    {"↓", AVEC_RIEN, SDLK_DOWN, courantMoins},
    {"F1", AVEC_RIEN, SDLK_F1, afficheProjection},
    {"F2", AVEC_RIEN, SDLK_F2, statistiques},
    {"F4", AVEC_RIEN, SDLK_F4, afficheSouris},
    {"F5", AVEC_RIEN, SDLK_F5, energies},
    {"F6", AVEC_RIEN, SDLK_F6, chrono},
    {"F7", AVEC_RIEN, SDLK_F7, afficheProjection},
    {"F8", AVEC_RIEN, SDLK_F8, support},
    {"F9", AVEC_RIEN, SDLK_F9, pasParTicFois032},
    {"F10", AVEC_RIEN, SDLK_F10, pasParTicFois091},
    {"pavé −", AVEC_RIEN, SDLK_KP_MINUS, pasParTicFois091},
    {"F11", AVEC_RIEN, SDLK_F11, pasParTicFois11},
    {"pavé +", AVEC_RIEN, SDLK_KP_PLUS, pasParTicFois11},
    {"F12", AVEC_RIEN, SDLK_F12, pasParTicFois31},
};

// Colonne des lumières, de haut en bas.
extern constexpr actionFonction actionsBoutonsDroite[BOUTONS_DROITE] = {
    periodique,          // BOUTON_PERIODIQUE
    libres,              // BOUTON_LIBRES
    fixes,               // BOUTON_FIXES
    premierFixe,         // BOUTON_FIXE_LIBRE
    dissipationUniforme, // BOUTON_DISSIPATION_UNIFORME
    sansDissipation,     // BOUTON_DISSIPATION_NULLE
    extremiteAbsorbante, // BOUTON_DISSIPATION_ABSORBANTE
    josephsonAllume,     // BOUTON_COURANT_MARCHE
    josephsonEteint,     // BOUTON_COURANT_ARRET
    sensPositif,         // BOUTON_SENS_PLUS
    sensNegatif,         // BOUTON_SENS_MOINS
    generateurArret,     // BOUTON_GENERATEUR_ETEINT
    sinus,               // BOUTON_GENERATEUR_SINUS
    carre,               // BOUTON_GENERATEUR_CARRE
    impulsion,           // BOUTON_GENERATEUR_IMPULSION
    kink,                // BOUTON_KINK
    antikink,            // BOUTON_ANTIKINK
};

// Rangée du bas, de gauche à droite.
extern constexpr actionFonction actionsBoutonsBas[BOUTONS_BAS] = {
    rotation3,        // BOUTON_BAS_ROTATION_3
    rotation1,        // BOUTON_BAS_ROTATION_1
    rotation0,        // BOUTON_BAS_ROTATION_0
    rotationMoins1,   // BOUTON_BAS_ROTATION_MOINS_1
    rotationMoins3,   // BOUTON_BAS_ROTATION_MOINS_3
    pasParTicFois032, // BOUTON_BAS_FOIS_032
    pasParTicFois091, // BOUTON_BAS_FOIS_091
    pauseReprise,     // BOUTON_BAS_PAUSE
    pasParTicCent,    // BOUTON_BAS_CENT
    pasParTicFois11,  // BOUTON_BAS_FOIS_11
    pasParTicFois31,  // BOUTON_BAS_FOIS_31
    motif1,           // BOUTON_BAS_MOTIF_1
    motif2,           // BOUTON_BAS_MOTIF_2
    motif3,           // BOUTON_BAS_MOTIF_3
    motif4,           // BOUTON_BAS_MOTIF_4
    motif5,           // BOUTON_BAS_MOTIF_5
    motif6,           // BOUTON_BAS_MOTIF_6
    prepareA,         // BOUTON_BAS_PREPARE_A
    prepareB,         // BOUTON_BAS_PREPARE_B
    prepareC,         // BOUTON_BAS_PREPARE_C
    prepareD,         // BOUTON_BAS_PREPARE_D
};

// Colonne des rotatifs, de haut en bas.
extern constexpr rotatifAction actionsRotatifsDroite[ROTATIFS] = {
    {couplagePlus, couplageMoins},               // 0
    {dissipationCranPlus, dissipationCranMoins}, // 1
    {courantPlus, courantMoins},                 // 2
    {amplitudePlus, amplitudeMoins},             // 3
    {frequencePlus, frequenceMoins},             // 4
};

// Taille de la vue (deux repères), puis les deux échelles de vitesse.
extern constexpr rotatifAction actionsRotatifsBas[ROTATIFS_BAS] = {
    {taillePlus, tailleMoins},
    {taillePlus, tailleMoins},
    {pasParTicFois11, pasParTicFois091},
    {pasParTicFois11, pasParTicFois091},
};

// A single pair and not an array, as there is only one chain to point at. The extern matches the
// declaration in actions.h, since a namespace-scope constant would otherwise be private to its
// file; constexpr lets the assertion below read it.
extern constexpr rotatifAction actionsMoletteChaine = {taillePlus, tailleMoins};

// Les paramètres des rotatifs, et la masse et la gravitation que seules des
// touches changent. Unités : le pendule a la masse et la longueur d'un
// pendule pesant, l'unité de temps dure environ une seconde à la vitesse 100.
extern constexpr curseurAction actionsCurseurs[CURSEURS] = {
    {"Couplage", "N·m/rad", &PARAMETRE_COUPLAGE, couplageFacteur},
    {"Masse", "kg", &PARAMETRE_MASSE, masseFacteur},
    {"Gravitation", "m/s²", &PARAMETRE_GRAVITATION, gravitationFacteur},
    {"Dissipation", "N·s", &PARAMETRE_DISSIPATION, dissipationFacteur},
    {"Courant Josephson", "rad/s²", &PARAMETRE_COURANT, courantFacteur},
    {"Amplitude", "rad", &PARAMETRE_AMPLITUDE, amplitudeFacteur},
    {"Fréquence", "Hz", &PARAMETRE_FREQUENCE, frequenceFacteur},
};

// Vérifications à la compilation : une case oubliée resterait nulle, et une
// touche écrite deux fois dans un groupe ne servirait qu'à sa première ligne.

static constexpr bool ecrite(actionFonction action)
{
    // One overload for each kind of table entry, so that toutesEcrites can use the same call for
    // every table.
    return action != nullptr;
}

// Both directions are required, since a notch may go either way and each has its own pointer.
static constexpr bool ecrite(const rotatifAction &rotatif)
{
    return rotatif.plus != nullptr && rotatif.moins != nullptr;
}

// When a table has fewer rows than its declared size, the language fills the rest with null
// pointers. With 48 rows written for TOUCHES_ACTIONS = 49, the last row would have neither name
// nor action and fail here. Too many rows already fail to compile.
static constexpr bool ecrite(const toucheAction &touche)
{
    return touche.nom != nullptr && touche.action != nullptr;
}

// Takes the array by reference so that N is deduced from its real size; a plain pointer would lose
// the length. It stops at the first incomplete entry.
template <typename T, size_t N> static constexpr bool toutesEcrites(const T (&table)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (!ecrite(table[i]))
            return false;
    return true;
}

// One assertion for each table, so that the message tells which one has the gap. The build stops
// here, before a null pointer could be called at run time.
static_assert(toutesEcrites(actionsTouches), "ligne de touche sans action");
static_assert(toutesEcrites(actionsBoutonsDroite), "bouton de droite sans action");
static_assert(toutesEcrites(actionsBoutonsBas), "bouton du bas sans action");
static_assert(toutesEcrites(actionsRotatifsDroite), "rotatif de droite sans action");
static_assert(toutesEcrites(actionsRotatifsBas), "rotatif du bas sans action");
static_assert(ecrite(actionsMoletteChaine), "molette de la chaîne sans action");

// Le paramètre n'y est pas : sous UBSan, comparer son adresse n'est plus
// une expression constante.
static constexpr bool curseursEcrits()
{
    for (const curseurAction &c : actionsCurseurs)
        if (c.nom == nullptr || c.unite == nullptr || c.change == nullptr)
            return false;
    return true;
}

static_assert(curseursEcrits(), "curseur sans nom, sans unité ou sans changement");

// Relies on SDL giving a to z the consecutive ASCII codes 97 to 122. TOUTE_LETTRE, being -1, falls
// outside the range, as do digits, arrows and function keys.
static constexpr bool lettre(SDL_Keycode touche)
{
    return touche >= SDLK_a && touche <= SDLK_z;
}

// Tells whether one key press could match both rows, which is wider than equal codes. In the Ctrl
// group, a TOUTE_LETTRE row collides with a row for SDLK_b but not with one for SDLK_F1. The
// answer does not depend on the order of a and b.
static constexpr bool memeTouche(const toucheAction &a, const toucheAction &b)
{
    // The same key may appear in several groups, because actionsTouche picks the group first.
    if (a.modificateurs != b.modificateurs)
        return false;
    // Two TOUTE_LETTRE rows need their own test, because lettre() is false for that code.
    if (a.touche == TOUTE_LETTRE)
        return b.touche == TOUTE_LETTRE || lettre(b.touche);
    // Here a is known to hold a real key code, so only the letter range remains to be tested.
    if (b.touche == TOUTE_LETTRE)
        return lettre(a.touche);
    return a.touche == b.touche;
}

// Starting j at i + 1 compares each pair once and keeps a row from being compared with itself. For
// 49 rows that is at most 49 x 48 / 2 = 1176 comparisons, made by the compiler and not at startup.
static constexpr bool touchesUniques()
{
    for (int i = 0; i < TOUCHES_ACTIONS; ++i)
        for (int j = i + 1; j < TOUCHES_ACTIONS; ++j)
            if (memeTouche(actionsTouches[i], actionsTouches[j]))
                return false;
    return true;
}

// Thanks to this, at most one row can answer a given key in a given group, so the rows may be
// reordered without changing what actionsTouche finds.
static_assert(touchesUniques(), "touche écrite deux fois dans un groupe de modificateurs");

int actionsModificateurs(Uint16 mod)
{
    // KMOD_SHIFT and KMOD_CTRL each cover the left and right keys, so the test is for non-zero and
    // not for equality with the mask. Left Shift with right Ctrl gives 1 | 2 = 3, which is
    // AVEC_CTRL_MAJ; Alt alone gives 0, so Alt+a acts like a.
    return ((mod & KMOD_SHIFT) != 0 ? AVEC_MAJ : 0) | ((mod & KMOD_CTRL) != 0 ? AVEC_CTRL : 0);
}

// Scans the table from the top and returns a pointer into it, which stays valid for the whole run
// and must not be freed. Callers have to expect nullptr.
const toucheAction *actionsTouche(int modificateurs, SDL_Keycode touche)
{
    for (const toucheAction &ligne : actionsTouches) {
        // The group must be equal, not merely included: Shift+Ctrl+s has the value 3 and so does
        // not fall into the Shift row, whose value is 1, which would load instead of save.
        if (ligne.modificateurs != modificateurs)
            continue;
        // Le code TOUTE_LETTRE n'est jamais une touche : seule une lettre y répond.
        if (ligne.touche == TOUTE_LETTRE ? lettre(touche) : ligne.touche == touche)
            return &ligne;
    }
    // Reached for a key with no row in its group, such as k alone, or F1 with Shift, since the
    // groups with modifiers accept only letters.
    return nullptr;
}

// Les curseurs de la page.

double controleurCurseurValeur(const controleur *controleur, int curseur)
{
    if (curseur < 0 || curseur >= CURSEURS)
        return 0.0;
    const parametreReel *p = actionsCurseurs[curseur].parametre;
    const double x = systemeReel(&controleur->systeme, p);
    return p->bornes == BORNES_VALEUR_ABSOLUE ? std::fabs(x) : x;
}

// La part des bornes dont une extrémité du curseur rentre dans la plage : au
// moins quinze fois l'écart d'un produit par un facteur arrondi au float.
constexpr double MARGE_CURSEUR = 1e-6;

double controleurCurseurBorne(const controleur *controleur, int curseur, bool haute)
{
    if (curseur < 0 || curseur >= CURSEURS)
        return 0.0;
    const parametreReel *p = actionsCurseurs[curseur].parametre;
    double borne = haute ? p->maximum : p->minimum;
    if (p->bornes == BORNES_PAR_PENDULE)
        borne *= controleur->systeme.nombre;
    return borne * (haute ? 1.0 - MARGE_CURSEUR : 1.0 + MARGE_CURSEUR);
}

statutValeur controleurChangeCurseur(controleur *controleur, int curseur, double valeur)
{
    if (curseur < 0 || curseur >= CURSEURS)
        return VALEUR_REFUSEE;
    // Un facteur que le float tient : au-delà, l'infini, et NaN pour une
    // valeur qui n'est pas positive ; le changement les refuse tous deux.
    const double facteur = valeur / controleurCurseurValeur(controleur, curseur);
    float f = std::numeric_limits<float>::quiet_NaN();
    if (valeur > 0.0 && std::fabs(facteur) <= FLT_MAX)
        f = static_cast<float>(facteur);
    else if (valeur > 0.0 && facteur > 0.0)
        f = std::numeric_limits<float>::infinity();
    return actionsCurseurs[curseur].change(controleur, f);
}
