// modele/scenarios.h — expériences préparées : états de la chaîne tirés des
// solutions du sine-Gordon discret (kink, antikink, breather), des modes
// normaux et des ondes linéaires ; les mêmes pour les tests, les mesures et
// l'outil des états enregistrés.
//
// Unités : le pendule i est au site i, le temps est celui du pas dt.
//   w0 = sqrt(gravitation / longueur)            pulsation propre (rad / temps)
//   d  = sqrt(couplage / (masse w0²))            largeur d'un kink (sites)
//   c0 = d w0 = sqrt(couplage / masse)           célérité des ondes (sites / temps)
// Kink de vitesse v centré en x0, g = 1 / sqrt(1 - v²/c0²) :
//   θ = ±4 atan(exp(g (i - x0 - v t) / d))        (+ kink, - antikink)
// Breather de pulsation interne w (en unités de w0, 0 < w < 1), au repos :
//   θ = 4 atan( sqrt(1-w²)/w sin(w w0 t + phase) / cosh(sqrt(1-w²) (i - x0) / d) )
//
// Les angles sont posés à t = -dt (ancien) et t = 0 (actuel), ce qui donne
// sa vitesse initiale à l'état. Quand l'état s'enroule de n tours et que le
// dernier lien agit (périodique, extrémités fixes) ou que le dernier pendule
// est tenu, les pendules 1 à nombre-1 sont abaissés de 2π n et le premier lien
// porte la torsion 2π n : chaque lien ne voit alors qu'une petite différence.
#pragma once

struct systeme;

// Grandeurs caractéristiques d'un système (paramètres seuls, sans chaîne).
double scenarioPulsation(const systeme *systeme); // w0
double scenarioLargeur(const systeme *systeme);   // d
double scenarioCelerite(const systeme *systeme);  // c0

// Paramètres par défaut d'une chaîne de nombre pendules et de force locale
// equation (comme au démarrage : dt 0.0011, sans soliton). Rien n'est
// construit.
void scenarioInitialise(systeme *systeme, int nombre, int equation);
// Construit la chaîne comme le fait le chargement d'un état : création, mode
// de dissipation, couplage du dernier lien. 0, ou 1 si la mémoire manque.
int scenarioCreation(systeme *systeme);

// Un soliton du sine-Gordon, superposable aux autres.
struct soliton {
    int charge;      // +1 kink, -1 antikink, 0 breather
    double position; // centre à t = 0 (sites)
    double vitesse;  // sites par unité de temps, |vitesse| < c0
    double omega;    // breather : pulsation interne en unités de w0, dans ]0, 1[
    double phase;    // breather : phase interne à t = 0 (π/2 : élongation maximale)
};

// Superposition de n solitons (images périodiques comprises dans la chaîne
// périodique), vitesses initiales comprises, enroulement porté par le premier
// lien. 0 ; 1 sans chaîne ou pour un soliton impossible (vitesse, omega).
int scenarioSolitons(systeme *systeme, const soliton *liste, int n);
int scenarioKink(systeme *systeme, double position, double vitesse, int charge);
// Kink en xKink de vitesse +vitesse, antikink en xAntikink de vitesse -vitesse.
int scenarioPaire(systeme *systeme, double xKink, double xAntikink, double vitesse);
int scenarioBreather(systeme *systeme, double position, double omega, double vitesse, double phase);
// n kinks de même vitesse, également espacés sur la chaîne.
int scenarioReseau(systeme *systeme, int n, double vitesse);

// Mode normal n de la chaîne libre, au repos à son élongation maximale :
// θ_i = amplitude cos(k (i + 1/2)), k = π n / nombre, pulsation
// w² = w0² (forces locales 1 et 2 ; 0 sinon) + 4 (couplage/masse) sin²(k/2).
int scenarioMode(systeme *systeme, int n, double amplitude);
double scenarioPulsationMode(const systeme *systeme, int n);
// Impulsion gaussienne de largeur sigma (sites) partant vers les i
// croissants à la célérité c0 : θ = amplitude exp(-(i - x0 - c0 t)² / (2 sigma²)).
int scenarioImpulsion(systeme *systeme, double position, double sigma, double amplitude);
// Réponse établie de la chaîne linéarisée au générateur sinus du premier
// pendule, de pulsation w sous le seuil w0 (forces locales 1 et 2) :
// θ_i = amplitude exp(-q i) sin(w t), sinh²(q/2) = (w0² - w²) masse / (4 couplage).
// Partir de là évite le transitoire d'un démarrage au repos. 1 si w ≥ w0.
int scenarioEvanescente(systeme *systeme, double amplitude, double pulsation);
// Chaîne au repos, tous les pendules à l'angle donné.
int scenarioUniforme(systeme *systeme, double angle);

// États préparés des emplacements "aa" à "zz" et "aaa" à "ddd".
struct etatPrepare {
    const char *nom;   // emplacement
    const char *titre; // ce que montre l'expérience
    int (*construction)(systeme *systeme);
};
extern const etatPrepare ETATS_PREPARES[];
extern const int NOMBRE_ETATS_PREPARES;

// Construit l'état préparé nom dans un système sans chaîne.
// 0 ; 1 pour un nom inconnu ou si la construction échoue.
int scenarioPrepare(systeme *systeme, const char *nom);
