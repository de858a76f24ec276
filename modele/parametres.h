// modele/parametres.h — la table des paramètres : pour chacun le nom de son
// membre, sa valeur par défaut, ses bornes et, selon l'usage, si elles sont
// comprises ; puis les modes nommés. Lue par les accesseurs validants, les
// options, les changements interactifs, les aiguilles du panneau, la
// projection et l'outil des images. La table n'est faite que de constantes :
// la lire ne coûte rien à l'exécution.
#pragma once

#include "modele/constantes.h" // DEUXPI, DEPHASAGE_MAX

#include <limits> // infinity()

// Modes, rangés en int dans les enregistrements et les fichiers.

// Conditions aux limites, systeme.libreFixe.
enum conditionsLimites : int {
    LIMITES_PERIODIQUES = 0, // le lien du dernier au premier agit
    EXTREMITES_LIBRES = 1,
    EXTREMITES_FIXES = 2, // premier et dernier tenus à l'angle 0
    PREMIER_LIBRE_DERNIER_FIXE = 3,
    PREMIER_FIXE_DERNIER_LIBRE = 4,
};

// Dissipation, systeme.modeDissipation.
enum modesDissipation : int {
    DISSIPATION_NULLE = 0,
    DISSIPATION_UNIFORME = 1,
    DISSIPATION_ABSORBANTE = 2, // le dernier sixième seul, en rampe
};

// Force locale, systeme.equation.
enum equations : int {
    EQUATION_SINUS = 1,      // gamma sin(actuel) : des pendules pesants
    EQUATION_HARMONIQUE = 2, // gamma actuel : un rappel harmonique
    EQUATION_RESSORTS = 3,   // 3 et 4 : les ressorts seuls, sans force locale
    EQUATION_RESSORTS_BIS = 4,
};

// Générateur, moteurs.generateur.
enum modesGenerateur : int {
    GENERATEUR_ETEINT = 0,
    GENERATEUR_SINUS = 1,
    GENERATEUR_CARRE = 2,
    GENERATEUR_IMPULSION = 3, // une période, puis il s'éteint
};

// Commande de moteursChangeGenerateur, jamais rangée : éteint ce qui tourne,
// allume le sinus sinon.
constexpr int GENERATEUR_BASCULE = -1;

// Table des paramètres.

// Pour chaque borne, comprise ou non.
struct inclusion {
    bool minimum;
    bool maximum;
};

constexpr inclusion COMPRISES = {true, true};
constexpr inclusion EXCLUES = {false, false};

// Paramètre réel, rangé en float. Défaut et bornes sont les décimaux exacts,
// en double : un accesseur validant les arrondit au float comme la valeur
// qu'il reçoit, un changement interactif compare son produit en double.
struct parametreReel {
    const char *nom; // le membre de systeme, moteurs ou options
    double defaut;
    double minimum;
    double maximum;
    inclusion accepte; // accesseur validant (systemeInitialise*, moteursInitialise*, options*)
    inclusion change;  // changement interactif (change*, moteursChange*) ; sans
                       // changement, celle de l'accesseur
};

// Paramètre entier : les bornes sont comprises.
struct parametreEntier {
    const char *nom;
    int defaut;
    int minimum;
    int maximum;
};

// Borne d'un paramètre qui n'en a pas.
constexpr double SANS_BORNE = std::numeric_limits<double>::infinity();

// clang-format off

// Moteurs, dans l'ordre de l'enregistrement.
//   nom                 défaut     minimum         maximum        accepte    change
inline constexpr parametreReel PARAMETRE_DT =
    {"dt",               0.0011,    0.000299,       0.00301,       COMPRISES, COMPRISES};
// Toute valeur finie.
inline constexpr parametreReel PARAMETRE_CHRONO =
    {"chrono",           0,         -SANS_BORNE,    SANS_BORNE,    EXCLUES,   EXCLUES};
inline constexpr parametreEntier PARAMETRE_GENERATEUR =
    {"generateur",       GENERATEUR_ETEINT, GENERATEUR_ETEINT, GENERATEUR_IMPULSION};
inline constexpr parametreReel PARAMETRE_AMPLITUDE =
    {"amplitude",        0.77,      0.077,          7.7,           COMPRISES, EXCLUES};
inline constexpr parametreReel PARAMETRE_FREQUENCE =
    {"frequence",        2.4459968, 0.077,          77.7,          COMPRISES, EXCLUES};
inline constexpr parametreReel PARAMETRE_PHI =
    {"phi",              0,         -DEPHASAGE_MAX, DEPHASAGE_MAX, COMPRISES, COMPRISES};
// 1 allume le courant, toute autre valeur l'éteint.
inline constexpr parametreEntier PARAMETRE_ETAT_JOSEPHSON =
    {"etatJosephson",    0,         0,              1};
// Bornes de la valeur absolue : le courant a l'un ou l'autre signe.
inline constexpr parametreReel PARAMETRE_COURANT =
    {"courantJosephson", 2.4459968, 0.077,          77.7,          COMPRISES, COMPRISES};
inline constexpr parametreEntier PARAMETRE_FLUXON =
    {"fluxon",           0,         0,              1};
inline constexpr parametreReel PARAMETRE_DELTA_DEPHASAGE =
    {"deltaDephasage",   0,         -DEUXPI,        DEUXPI,        COMPRISES, COMPRISES};
// moteurs.dephasage : l'injection en cours reste sous deux tours.
inline constexpr parametreReel PARAMETRE_DEPHASAGE_INJECTE =
    {"dephasage",        0,         -2.0 * DEUXPI,  2.0 * DEUXPI,  EXCLUES,   EXCLUES};

// Système, dans l'ordre de l'enregistrement.
inline constexpr parametreEntier PARAMETRE_NOMBRE =
    {"nombre",           150,       2,              601};
inline constexpr parametreEntier PARAMETRE_EQUATION =
    {"equation",         EQUATION_SINUS, EQUATION_SINUS, EQUATION_RESSORTS_BIS};
// Torsion du premier lien, 2π soliton à la création ; le changement porte
// sur celle du premier pendule.
inline constexpr parametreReel PARAMETRE_DEPHASAGE =
    {"dephasage",        0,         -DEPHASAGE_MAX, DEPHASAGE_MAX, COMPRISES, EXCLUES};
inline constexpr parametreEntier PARAMETRE_LIBRE_FIXE =
    {"libreFixe",        EXTREMITES_LIBRES, LIMITES_PERIODIQUES, PREMIER_FIXE_DERNIER_LIBRE};
inline constexpr parametreReel PARAMETRE_MASSE =
    {"masse",            1,         0.7,            77.7,          COMPRISES, EXCLUES};
// Le rendu suppose des pendules de longueur unité.
inline constexpr parametreReel PARAMETRE_LONGUEUR =
    {"longueur",         1,         1,              1,             COMPRISES, COMPRISES};
// Défaut et bornes par pendule : couplage / nombre.
inline constexpr parametreReel PARAMETRE_COUPLAGE =
    {"couplage",  3.144852937738107, 0.099,         99.9,          COMPRISES, EXCLUES};
inline constexpr parametreReel PARAMETRE_GRAVITATION =
    {"gravitation",      9.81,      0.07,           77.7,          COMPRISES, EXCLUES};
inline constexpr parametreEntier PARAMETRE_MODE_DISSIPATION =
    {"modeDissipation",  DISSIPATION_NULLE, DISSIPATION_NULLE, DISSIPATION_ABSORBANTE};
inline constexpr parametreReel PARAMETRE_DISSIPATION =
    {"dissipation",      3.316459,  0.033,          333.3,         COMPRISES, EXCLUES};

// Options de la ligne de commande (dt, nombre et equation ci-dessus).
// Seules les deux bornes : 1 le système évolue, -1 il est en pause.
inline constexpr parametreEntier PARAMETRE_MODE_PAUSE =
    {"modePause",        1,         -1,             1};
inline constexpr parametreEntier PARAMETRE_DUREE =
    {"duree",            100,       1,              601};
inline constexpr parametreEntier PARAMETRE_SOLITON =
    {"soliton",          0,         -48,            48};
// -1 plein, 1 filaire, 0 absent.
inline constexpr parametreEntier PARAMETRE_SUPPORT =
    {"support",          -1,        -1,             1};

// clang-format on

// Niveau de gris des couleurs de dessin ; aucune borne, aucune commande.
constexpr int FOND_DEFAUT = 240;

// Tous, pour les parcourir.
inline constexpr const parametreReel *PARAMETRES_REELS[] = {
    &PARAMETRE_DT,
    &PARAMETRE_CHRONO,
    &PARAMETRE_AMPLITUDE,
    &PARAMETRE_FREQUENCE,
    &PARAMETRE_PHI,
    &PARAMETRE_COURANT,
    &PARAMETRE_DELTA_DEPHASAGE,
    &PARAMETRE_DEPHASAGE_INJECTE,
    &PARAMETRE_DEPHASAGE,
    &PARAMETRE_MASSE,
    &PARAMETRE_LONGUEUR,
    &PARAMETRE_COUPLAGE,
    &PARAMETRE_GRAVITATION,
    &PARAMETRE_DISSIPATION,
};
inline constexpr const parametreEntier *PARAMETRES_ENTIERS[] = {
    &PARAMETRE_GENERATEUR,       &PARAMETRE_ETAT_JOSEPHSON, &PARAMETRE_FLUXON,
    &PARAMETRE_NOMBRE,           &PARAMETRE_EQUATION,       &PARAMETRE_LIBRE_FIXE,
    &PARAMETRE_MODE_DISSIPATION, &PARAMETRE_MODE_PAUSE,     &PARAMETRE_DUREE,
    &PARAMETRE_SOLITON,          &PARAMETRE_SUPPORT,
};

// Le défaut tel que le range le membre float.
constexpr float parametreDefaut(const parametreReel *parametre)
{
    return static_cast<float>(parametre->defaut);
}

// Accesseur validant : la valeur float face aux bornes arrondies au float
// (le float d'une borne comprise est accepté). NaN est toujours refusé.
bool parametreAccepte(const parametreReel *parametre, float x);
// La même plage, comparée en double (option dt, couplage par pendule).
bool parametreAccepteDouble(const parametreReel *parametre, double x);
// Changement interactif : le produit en double, avant son arrondi.
bool parametreChange(const parametreReel *parametre, double x);
// Entier dans ses bornes comprises.
bool parametreEntierAccepte(const parametreEntier *parametre, int x);
