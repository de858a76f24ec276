// modele/systeme.h — le système : la chaîne des pendules, ses paramètres et
// ses moteurs ; création, accesseurs validants, évolution, suppression.
#pragma once

#include "modele/chaine.h"
#include "modele/moteurs.h"

struct parametreReel;
struct parametreEntier;
enum statutValeur : int;

struct systeme {
    struct chaine chaine; // les pendules ; nombre 0 sans chaîne
    struct moteurs moteurs;
    int nombre;      // défauts et bornes : modele/parametres.h
    int equation;    // force locale, un des modes equations
    float dephasage; // torsion initiale du premier lien : 2π soliton
    int libreFixe;   // un des modes conditionsLimites
    float masse;
    float longueur;
    float couplage; // bornes rapportées au nombre de pendules
    float gravitation;
    int modeDissipation; // un des modes modesDissipation
    float dissipation;
};

// Paramètres par défaut ; le pas de temps, le nombre de pendules, la force
// locale et la torsion initiale (soliton tours) donnés.
void systemeInitialise(systeme *systeme, float dt, int nombre, int equation, int soliton);

// Construit la chaîne de `nombre` pendules. 0 ; 1 si la mémoire manque
// (message écrit, chaîne vide).
int systemeCreation(systeme *systeme);

// Motif n de positions initiales (0..9).
void systemeInitialisePosition(systeme *systeme, int n);

// Le membre du système ou de ses moteurs que décrit un paramètre de
// modele/parametres.h ; nullptr pour une option du programme (ou la torsion
// du premier lien sans chaîne).
float *systemeMembreReel(systeme *systeme, const parametreReel *parametre);
int *systemeMembreEntier(systeme *systeme, const parametreEntier *parametre);

// Accesseurs validants, un pour tous : la valeur est prise et annoncée, ou
// remplacée par le défaut avec le message d'erreur du paramètre ; refusée
// sans message pour un paramètre qui n'est pas un membre du système.
statutValeur systemeInitialiseReel(systeme *systeme, const parametreReel *parametre, float x);
statutValeur systemeInitialiseEntier(systeme *systeme, const parametreEntier *parametre, int x);
// La valeur du membre décrit (0 sans membre).
float systemeReel(const systeme *systeme, const parametreReel *parametre);
int systemeEntier(const systeme *systeme, const parametreEntier *parametre);

// Les mêmes, par leur nom.
statutValeur systemeInitialiseEquation(systeme *systeme, int equation);
statutValeur systemeInitialiseDephasage(systeme *systeme, float dephasage);
statutValeur systemeInitialiseCouplage(systeme *systeme, float couplage);
statutValeur systemeInitialiseModeDissipation(systeme *systeme, int mode);
statutValeur systemeInitialiseDissipation(systeme *systeme, float dissipation);
statutValeur systemeInitialiseLongueur(systeme *systeme, float longueur);
statutValeur systemeInitialiseMasse(systeme *systeme, float masse);
statutValeur systemeInitialiseGravitation(systeme *systeme, float gravitation);
statutValeur systemeInitialiseNombre(systeme *systeme, int nombre);
statutValeur systemeInitialiseLibreFixe(systeme *systeme, int libreFixe);

// Évolution : pas pas de Verlet, puis une passe de bornage.
void systemeEvolution(systeme *systeme, int pas);
// La même évolution ; rend le décalage (rad, des tours entiers arrondis au
// float) que la passe de bornage a ajouté à chaque angle, 0 sans décalage.
// Qui suit un angle dans le temps le retranche pour ne pas voir de saut.
float systemeEvolutionJauge(systeme *systeme, int pas);
// 1 si un angle de la chaîne (actuel ou ancien) n'est plus fini, 0 sinon.
int systemeDiverge(const systeme *systeme);

// Rend la chaîne, affiche « Système supprimé ».
void systemeSuppression(systeme *systeme);
