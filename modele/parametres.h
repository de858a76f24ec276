// modele/parametres.h — la table des paramètres, seule source de leur nom,
// de leur membre, de leur défaut, de leurs bornes et de leurs messages ; puis
// les modes nommés et les lignes du fichier de paramètres. Les accesseurs
// validants, les options de la ligne de commande, le fichier d'un
// emplacement et les changements interactifs ne font que la lire, chacun
// par un code écrit une fois ; les aiguilles du panneau, la projection et
// l'outil des images y prennent leurs échelles. La table n'est faite que de
// constantes : la lire ne coûte rien à l'exécution.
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

// Ce que rend un accesseur validant, un validateur d'option ou un changement
// interactif.
enum statutValeur : int {
    VALEUR_PRISE = 0,
    VALEUR_REFUSEE = 1, // remplacée par le défaut (accesseur), laissée (option, changement)
};

// Table des paramètres.

// Pour chaque borne, comprise ou non.
struct inclusion {
    bool minimum;
    bool maximum;
};

constexpr inclusion COMPRISES = {true, true};
constexpr inclusion EXCLUES = {false, false};

// Comment l'accesseur validant d'un réel compare la valeur à sa plage.
enum genreBornes : int {
    BORNES_VALEUR,         // le float face aux bornes arrondies au float
    BORNES_VALEUR_ABSOLUE, // de même pour sa valeur absolue (le courant a deux signes)
    BORNES_PAR_PENDULE,    // valeur / nombre, en double (le couplage)
    BORNES_CHANGEMENT, // en double, selon l'inclusion du changement (la torsion du premier lien)
};

// Comment un entier est pris.
enum genreEntier : int {
    ENTIER_BORNES,       // dans ses bornes comprises
    ENTIER_INTERRUPTEUR, // le maximum allume, toute autre valeur éteint : jamais refusé
    ENTIER_EXTREMES,     // l'une des deux bornes seulement, rien entre elles
};

// Les textes d'un paramètre. Ce sont les messages historiques du programme,
// mot pour mot, même quand un indice ne dit pas les vraies bornes.
struct textesParametre {
    const char *membre;    // le membre dans les messages : "(*systeme).masse" ; nullptr : aucun
    const char *accesseur; // nommé par un refus, "ERREUR accesseur(valeur) membre = défaut" ;
                           // nullptr : "ERREUR membre = défaut"
    const char *limite; // changement interactif refusé, avant la valeur : "Masse limite atteinte. "
    const char *valeur; // changement interactif, la valeur après : "Masse = %6.3f\n"
    const char *indice; // option de la ligne de commande refusée, la ligne d'aide
};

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
    genreBornes bornes;
    textesParametre textes;
    const char *description = nullptr; // ce qu'il est, unités comprises, pour l'aide de l'outil
    const char *mot = nullptr;         // le mot de l'outil de mesure s'il diffère du nom
};

// Paramètre entier.
struct parametreEntier {
    const char *nom;
    int defaut;
    int minimum;
    int maximum;
    genreEntier genre;
    textesParametre textes;
    const char *description = nullptr; // ce qu'il est, valeurs comprises, pour l'aide de l'outil
};

// Borne d'un paramètre qui n'en a pas.
constexpr double SANS_BORNE = std::numeric_limits<double>::infinity();

// Les messages d'un paramètre qui n'a ni changement interactif ni option.
constexpr textesParametre textesAccesseur(const char *membre, const char *accesseur)
{
    return {membre, accesseur, nullptr, nullptr, nullptr};
}

// clang-format off

// Moteurs, dans l'ordre de l'enregistrement.
//   nom                 défaut     minimum         maximum        accepte    change
inline constexpr parametreReel PARAMETRE_DT =
    {"dt",               0.0011,    0.000299,       0.00301,       COMPRISES, COMPRISES, BORNES_VALEUR,
     {"(*moteurs).dt", "moteursInitialiseDt", nullptr, nullptr,
      "\toption dt : 0.000299 < dt <  0.003\n"},
     "pas de temps (unités de temps)"};
// Toute valeur finie : une horloge infinie ou NaN rendrait le signal et son bornage insensés.
inline constexpr parametreReel PARAMETRE_CHRONO =
    {"chrono",           0,         -SANS_BORNE,    SANS_BORNE,    EXCLUES,   EXCLUES,   BORNES_VALEUR,
     textesAccesseur("(*moteurs).chrono", "moteursInitialiseChrono"),
     "horloge du générateur (unités de temps)"};
inline constexpr parametreEntier PARAMETRE_GENERATEUR =
    {"generateur",       GENERATEUR_ETEINT, GENERATEUR_ETEINT, GENERATEUR_IMPULSION, ENTIER_BORNES,
     textesAccesseur("(*moteurs).generateur", "moteursInitialiseGenerateur"),
     "générateur du premier pendule : 0 éteint, 1 sinus, 2 carré, 3 impulsion"};
inline constexpr parametreReel PARAMETRE_AMPLITUDE =
    {"amplitude",        0.77,      0.077,          7.7,           COMPRISES, EXCLUES,   BORNES_VALEUR,
     {"(*moteurs).amplitude", "moteursInitialiseAmplitude", "Amplitude limite atteinte. ",
      "Amplitude générateur = %6.3f\n", nullptr},
     "amplitude du générateur (rad)"};
inline constexpr parametreReel PARAMETRE_FREQUENCE =
    {"frequence",        2.4459968, 0.077,          77.7,          COMPRISES, EXCLUES,   BORNES_VALEUR,
     {"(*moteurs).frequence", nullptr, "Fréquence limite atteinte. ",
      "Fréquence générateur = %6.3f\n", nullptr},
     "fréquence du générateur (périodes par unité de temps)"};
inline constexpr parametreReel PARAMETRE_PHI =
    {"phi",              0,         -DEPHASAGE_MAX, DEPHASAGE_MAX, COMPRISES, COMPRISES, BORNES_VALEUR,
     textesAccesseur("(*moteurs).phi", "moteursInitialise"),
     "phase du générateur (rad)"};
// 1 allume le courant, toute autre valeur l'éteint.
inline constexpr parametreEntier PARAMETRE_ETAT_JOSEPHSON =
    {"etatJosephson",    0,         0,              1,             ENTIER_INTERRUPTEUR,
     textesAccesseur("(*moteurs).etatJosephson", nullptr),
     "courant Josephson : 1 appliqué, 0 éteint"};
// Bornes de la valeur absolue : le courant a l'un ou l'autre signe.
inline constexpr parametreReel PARAMETRE_COURANT =
    {"courantJosephson", 2.4459968, 0.077,          77.7,          COMPRISES, COMPRISES, BORNES_VALEUR_ABSOLUE,
     {"(*moteurs).courantJosephson", "moteursInitialiseCourant",
      "Courant Josephson limite atteint. ", "Courant Josephson = %6.3f\n", nullptr},
     "courant Josephson, signé (rad par unité de temps au carré)"};
inline constexpr parametreEntier PARAMETRE_FLUXON =
    {"fluxon",           0,         0,              1,             ENTIER_BORNES,
     textesAccesseur("(*moteurs).fluxon", "moteursInitialiseFluxon"),
     "1 pendant l'injection d'un kink au premier lien"};
inline constexpr parametreReel PARAMETRE_DELTA_DEPHASAGE =
    {"deltaDephasage",   0,         -DEUXPI,        DEUXPI,        COMPRISES, COMPRISES, BORNES_VALEUR,
     textesAccesseur("(*moteurs).deltaDephasage", "moteursInitialiseDeltaDephasage"),
     "torsion ajoutée au premier lien à chaque pas de l'injection (rad)"};
// moteurs.dephasage : l'injection en cours reste sous deux tours.
// Son mot dans l'outil le distingue de la torsion initiale du système.
inline constexpr parametreReel PARAMETRE_DEPHASAGE_INJECTE =
    {"dephasage",        0,         -2.0 * DEUXPI,  2.0 * DEUXPI,  EXCLUES,   EXCLUES,   BORNES_VALEUR,
     textesAccesseur("(*moteurs).dephasage", "moteursInitialiseDephasage"),
     "torsion déjà injectée par l'injection en cours (rad)", "dephasageInjecte"};

// Système, dans l'ordre de l'enregistrement.
inline constexpr parametreEntier PARAMETRE_NOMBRE =
    {"nombre",           150,       2,              601,           ENTIER_BORNES,
     {"(*systeme).nombre", "systemeInitialiseNombre", nullptr, nullptr,
      "\toption nombre : 0.0 < nombre < 601\n"},
     "nombre de pendules"};
inline constexpr parametreEntier PARAMETRE_EQUATION =
    {"equation",         EQUATION_SINUS, EQUATION_SINUS, EQUATION_RESSORTS_BIS, ENTIER_BORNES,
     {"(*systeme).equation", "systemeInitialiseEquation", nullptr, nullptr,
      "\toption equation : 1 < equation < 5\n"},
     "force locale : 1 pesanteur (sine-Gordon), 2 rappel harmonique, 3 et 4 aucune"};
// Torsion initiale du premier lien, 2π soliton à la création.
inline constexpr parametreReel PARAMETRE_DEPHASAGE =
    {"dephasage",        0,         -DEPHASAGE_MAX, DEPHASAGE_MAX, COMPRISES, EXCLUES,   BORNES_VALEUR,
     textesAccesseur("(*systeme).dephasage", "systemeInitialise"),
     "torsion initiale du premier lien, 2π fois soliton (rad)"};
inline constexpr parametreEntier PARAMETRE_LIBRE_FIXE =
    {"libreFixe",        EXTREMITES_LIBRES, LIMITES_PERIODIQUES, PREMIER_FIXE_DERNIER_LIBRE, ENTIER_BORNES,
     textesAccesseur("(*systeme).libreFixe", "systemeInitialiseLibreFixe"),
     "bouts : 0 périodique, 1 libres, 2 fixes, 3 premier libre et dernier fixe, 4 premier fixe et dernier libre"};
inline constexpr parametreReel PARAMETRE_MASSE =
    {"masse",            1,         0.7,            77.7,          COMPRISES, EXCLUES,   BORNES_VALEUR,
     {"(*systeme).masse", "systemeInitialiseMasse", "Masse limite atteinte. ", "Masse = %6.3f\n",
      nullptr},
     "masse de chaque pendule"};
// Le rendu suppose des pendules de longueur unité : une plage d'un point.
inline constexpr parametreReel PARAMETRE_LONGUEUR =
    {"longueur",         1,         1,              1,             COMPRISES, COMPRISES, BORNES_VALEUR,
     textesAccesseur("(*systeme).longueur", "systemeInitialiseLongueur"),
     "longueur de chaque pendule (le dessin la veut égale à 1)"};
// Défaut et bornes par pendule : couplage / nombre.
inline constexpr parametreReel PARAMETRE_COUPLAGE =
    {"couplage",  3.144852937738107, 0.099,         99.9,          COMPRISES, EXCLUES,   BORNES_PAR_PENDULE,
     {"(*systeme).couplage", "systemeInitialiseCouplage", "Limite du couplage. ",
      "Couplage = %6.3f\n", nullptr},
     "constante des ressorts de torsion entre voisins (couple par radian)"};
inline constexpr parametreReel PARAMETRE_GRAVITATION =
    {"gravitation",      9.81,      0.07,           77.7,          COMPRISES, EXCLUES,   BORNES_VALEUR,
     {"(*systeme).gravitation", "systemeInitialiseGravitation", "Gravité limite atteinte. ",
      "Gravitation = %6.3f\n", nullptr},
     "gravitation (longueur par unité de temps au carré)"};
inline constexpr parametreEntier PARAMETRE_MODE_DISSIPATION =
    {"modeDissipation",  DISSIPATION_NULLE, DISSIPATION_NULLE, DISSIPATION_ABSORBANTE, ENTIER_BORNES,
     textesAccesseur("(*systeme).modeDissipation", "systemeInitialiseModeDissipation"),
     "dissipation : 0 aucune, 1 uniforme, 2 extrémité absorbante (dernier sixième)"};
inline constexpr parametreReel PARAMETRE_DISSIPATION =
    {"dissipation",      3.316459,  0.033,          333.3,         COMPRISES, EXCLUES,   BORNES_VALEUR,
     {"(*systeme).dissipation", "systemeInitialiseDissipation", "dissipation limite atteinte. ",
      "Dissipation = %6.3f\n", nullptr},
     "coefficient de dissipation (couple par unité de vitesse angulaire)"};
// La torsion du lien du premier pendule, celle que changent y, h et les
// positions initiales ; strictement dans ses bornes.
inline constexpr parametreReel PARAMETRE_TORSION =
    {"torsion",          0,         -DEPHASAGE_MAX, DEPHASAGE_MAX, EXCLUES,   EXCLUES,   BORNES_CHANGEMENT,
     {nullptr, nullptr, "Dephasage limite atteinte. \n", nullptr, nullptr},
     "torsion du lien du premier pendule vers le deuxième (rad)"};

// Options de la ligne de commande (dt, nombre et equation ci-dessus).
// Seules les deux bornes : 1 le système évolue, -1 il est en pause.
inline constexpr parametreEntier PARAMETRE_MODE_PAUSE =
    {"modePause",        1,         -1,             1,             ENTIER_EXTREMES,
     {nullptr, nullptr, nullptr, nullptr, "\toption modePause : modePause = + ou - 1\n"}};
inline constexpr parametreEntier PARAMETRE_DUREE =
    {"duree",            100,       1,              601,           ENTIER_BORNES,
     {nullptr, nullptr, nullptr, nullptr, "\toption duree : 0 < duree < 601\n"}};
inline constexpr parametreEntier PARAMETRE_SOLITON =
    {"soliton",          0,         -48,            48,            ENTIER_BORNES,
     {nullptr, nullptr, nullptr, nullptr, "\toption soliton : -49 < soliton < 49\n"}};
// -1 plein, 1 filaire, 0 absent.
inline constexpr parametreEntier PARAMETRE_SUPPORT =
    {"support",          -1,        -1,             1,             ENTIER_BORNES,
     {nullptr, nullptr, nullptr, nullptr,
      "\toption support = -1, +1 ou 0 : support plein, support transparent, sans support\n"}};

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
    &PARAMETRE_TORSION,
};
inline constexpr const parametreEntier *PARAMETRES_ENTIERS[] = {
    &PARAMETRE_GENERATEUR,       &PARAMETRE_ETAT_JOSEPHSON, &PARAMETRE_FLUXON,
    &PARAMETRE_NOMBRE,           &PARAMETRE_EQUATION,       &PARAMETRE_LIBRE_FIXE,
    &PARAMETRE_MODE_DISSIPATION, &PARAMETRE_MODE_PAUSE,     &PARAMETRE_DUREE,
    &PARAMETRE_SOLITON,          &PARAMETRE_SUPPORT,
};

// Une ligne du fichier de paramètres d'un emplacement : un réel (écrit par
// "%f") ou un entier (écrit par "%d").
struct champFichier {
    const parametreReel *reel;
    const parametreEntier *entier;
};

// Les 22 lignes dans l'ordre du fichier : les membres des moteurs, puis ceux
// du système (nombre avant le couplage, dont les bornes en dépendent), enfin
// la torsion du premier lien.
inline constexpr champFichier CHAMPS_FICHIER[] = {
    {&PARAMETRE_DT, nullptr},
    {&PARAMETRE_CHRONO, nullptr},
    {nullptr, &PARAMETRE_GENERATEUR},
    {&PARAMETRE_AMPLITUDE, nullptr},
    {&PARAMETRE_FREQUENCE, nullptr},
    {&PARAMETRE_PHI, nullptr},
    {nullptr, &PARAMETRE_ETAT_JOSEPHSON},
    {&PARAMETRE_COURANT, nullptr},
    {nullptr, &PARAMETRE_FLUXON},
    {&PARAMETRE_DELTA_DEPHASAGE, nullptr},
    {&PARAMETRE_DEPHASAGE_INJECTE, nullptr},
    {nullptr, &PARAMETRE_NOMBRE},
    {nullptr, &PARAMETRE_EQUATION},
    {&PARAMETRE_DEPHASAGE, nullptr},
    {nullptr, &PARAMETRE_LIBRE_FIXE},
    {&PARAMETRE_MASSE, nullptr},
    {&PARAMETRE_LONGUEUR, nullptr},
    {&PARAMETRE_COUPLAGE, nullptr},
    {&PARAMETRE_GRAVITATION, nullptr},
    {nullptr, &PARAMETRE_MODE_DISSIPATION},
    {&PARAMETRE_DISSIPATION, nullptr},
    {&PARAMETRE_TORSION, nullptr},
};
constexpr int LIGNES_FICHIER = sizeof CHAMPS_FICHIER / sizeof CHAMPS_FICHIER[0];
static_assert(LIGNES_FICHIER == 22, "le fichier de paramètres a 22 lignes");

// Le mot de l'outil de mesure pour une ligne du fichier : le nom du membre,
// sauf où deux lignes le partagent.
constexpr const char *parametreMot(const champFichier &champ)
{
    if (champ.entier != nullptr)
        return champ.entier->nom;
    return champ.reel->mot != nullptr ? champ.reel->mot : champ.reel->nom;
}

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
// Entier pris selon son genre (ENTIER_INTERRUPTEUR : toujours).
bool parametreEntierPris(const parametreEntier *parametre, int x);

// L'accesseur validant d'un réel, écrit une fois pour tous : la valeur x
// comparée selon le genre de bornes du paramètre (nombre : celui des
// pendules, pour les bornes par pendule), rangée dans *membre et annoncée
// « membre = x », ou remplacée par le défaut avec le message d'erreur.
statutValeur parametreInitialiseReel(const parametreReel *parametre, float *membre, float x,
                                     int nombre);
// De même pour un entier, selon son genre.
statutValeur parametreInitialiseEntier(const parametreEntier *parametre, int *membre, int x);
// Le réel x passe-t-il l'accesseur (nombre comme ci-dessus) ?
bool parametreReelPris(const parametreReel *parametre, float x, int nombre);
// Le nombre de pendules face auquel se comparent les bornes par pendule :
// le défaut s'il est lui-même hors bornes.
int parametreNombreDesBornes(int nombre);
// Le changement interactif écrit une fois : le produit facteur × *membre,
// en double, comparé selon le genre de bornes (valeur absolue, ou rapporté
// à nombre pour les bornes par pendule) et l'inclusion du changement ; pris,
// il est rangé, sinon le texte « limite » du paramètre est écrit ; puis la
// valeur rangée (texte « valeur »).
statutValeur parametreChangeReel(const parametreReel *parametre, float *membre, float facteur,
                                 int nombre);
