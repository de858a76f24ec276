// mesure/courbe.h — la commande courbe : la caractéristique courant–tension
// de la jonction, par un balayage du courant Josephson. Pour chaque γ :
//
//   courantJosephson = float(γ × gravitation / longueur), courant allumé
//                      (γ = 0 : courant éteint)
//   attente cycles écartés, puis moyenne cycles mesurés :
//   tension = Σ_i Δθ_i / (nombre × temps), moyenne de dθ/dt (rad par unité de
//             temps), sans les tours que la passe de bornage retire
//   vitesse = tension × nombre / 2π : un fluxon qui fait le tour de l'anneau
//             fait tourner chaque pendule de 2π (sites par unité de temps)
//
// Adiabatique, chaque point part de l'état final du précédent (l'hystérésis
// se voit, à la montée puis au retour) ; indépendants, chacun part de l'état
// chargé et ils tournent en parallèle, partagés en parts entrelacées.
//
// Prédiction du continu pour un fluxon sur l'anneau (McLaughlin et Scott, 1978) :
//   u / c0 = [1 + (4 α / (π γ))²]^(-1/2)
//   c0 = sqrt(couplage / masse)                     sites par unité de temps
//   ω0 = sqrt(gravitation / longueur),  α = dissipation / (masse longueur ω0)
#pragma once

#include <cstdio> // FILE
#include <string>
#include <vector>

struct deroulement;
struct reglages;
struct systeme;

constexpr double COURBE_TEMPS_DEFAUT = 20.0;   // moyenne de chaque point
constexpr double COURBE_ATTENTE_DEFAUT = 20.0; // transitoire écarté

enum sensCourbe : int {
    SENS_MONTEE,
    SENS_RETOUR,
};

struct pointCourbe {
    double gamma;   // tel qu'il s'écrit (15 chiffres significatifs)
    float courant;  // tel que le modèle le range ; 0 pour γ = 0
    double tension; // rad par unité de temps
    double vitesse; // sites par unité de temps
    int sens;       // sensCourbe
    long rang;      // dans le balayage entier, montée puis retour
    // La chaîne a divergé pendant ce point, à ce temps depuis son début :
    // tension et vitesse ne sont plus des nombres.
    bool diverge = false;
    double tempsDivergence = 0.0;
};

struct planCourbe {
    std::vector<pointCourbe> points; // ceux de cette mesure, dans l'ordre du fichier
    double gammaDebut, gammaFin;     // du balayage entier
    long attente;                    // cycles écartés par point
    long moyenne;                    // cycles mesurés par point
    int pasParCycle;                 // pas de temps par cycle
    bool independant;
};

// Ce qu'on observe après chaque cycle d'un point (barre, essais) ; mesure :
// le cycle compte dans la moyenne.
struct suiviCourbe {
    void (*cycle)(void *contexte, const systeme *systeme, const pointCourbe *point, bool mesure);
    void *contexte;
};

// En-tête des colonnes, fin de ligne comprise.
extern const char *const COURBE_COLONNES;

// Les points du balayage des réglages (montée, retour, part), les cycles,
// et le courant de chaque point sur ce système. 0, ou 1 et le message : un
// courant hors des bornes du modèle.
int courbePlan(const reglages *reglages, const systeme *systeme, planCourbe *plan,
               std::string *erreur);
// Prédiction de McLaughlin et Scott (sites par unité de temps, du signe de
// γ) ; c0 et α du système, en unités du modèle.
double courbeCelerite(const systeme *systeme);
double courbeAmortissement(const systeme *systeme);
double courbePrediction(const systeme *systeme, double gamma);

// Un point depuis l'état actuel de la chaîne.
void courbePoint(systeme *systeme, const planCourbe *plan, pointCourbe *point,
                 const suiviCourbe *suivi);
// Tous les points l'un après l'autre, chacun depuis l'état final du précédent.
void courbeAdiabatique(systeme *systeme, planCourbe *plan, const suiviCourbe *suivi);
// Tous les points depuis l'état de depart, sur fils fils (au moins 1), la
// barre avancée par le fil appelant. 0 ; 1 si la mémoire manque.
int courbeIndependante(const systeme *depart, planCourbe *plan, int fils, deroulement *barre);
// Les cœurs dont le processus dispose.
int courbeCoeurs();

// Le premier point, dans l'ordre du fichier, où la chaîne a divergé ;
// nullptr si elle est restée finie.
const pointCourbe *courbeDivergence(const planCourbe *plan);

// Les lignes CSV des points (« nan » une fois la chaîne divergée). 0, ou 1
// si l'écriture échoue.
int courbeEcrit(const planCourbe *plan, FILE *sortie);
// La figure : vitesse contre γ, montée et retour, prédiction, c0. 0, ou 1
// et le message.
int courbeFigure(const planCourbe *plan, const systeme *systeme, const std::string &etat,
                 int largeur, int hauteur, std::vector<unsigned char> *pixels, std::string *erreur);

int courbeExecute(const reglages *reglages);
