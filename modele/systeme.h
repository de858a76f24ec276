// modele/systeme.h — le système : l'anneau des pendules, ses paramètres et
// ses moteurs ; création, accesseurs validants, évolution, suppression.
#pragma once

#include "modele/chaine.h"
#include "modele/moteurs.h"

struct options;
struct systemeTableaux; // copie contiguë de l'anneau, propre au pas de temps

struct systeme {
    chaine *premier; // premier pendule ; nullptr sans anneau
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
    systemeTableaux *tableaux; // rangés par systemeCreation ; nullptr sans anneau
};

// Paramètres par défaut, dt, nombre, equation et soliton pris des options.
int systemeInitialise(systeme *systeme, const options *options);

// Construit l'anneau de `nombre` pendules et les tableaux du pas. 0 ; 1 si la
// mémoire manque (message écrit, rien ne reste alloué, premier vaut nullptr).
int systemeCreation(systeme *systeme);

// Motif n de positions initiales (0..9).
int systemeInitialisePosition(systeme *systeme, int n);

// Accesseurs validants : 0 pris, 1 remplacé par le défaut.
int systemeInitialiseEquation(systeme *systeme, int equation);
int systemeInitialiseDephasage(systeme *systeme, float dephasage);
int systemeInitialiseCouplage(systeme *systeme, float couplage);
int systemeInitialiseModeDissipation(systeme *systeme, int mode);
int systemeInitialiseDissipation(systeme *systeme, float dissipation);
int systemeInitialiseLongueur(systeme *systeme, float longueur);
int systemeInitialiseMasse(systeme *systeme, float masse);
int systemeInitialiseGravitation(systeme *systeme, float gravitation);
int systemeInitialiseNombre(systeme *systeme, int nombre);
int systemeInitialiseLibreFixe(systeme *systeme, int libreFixe);

// Évolution : count pas de Verlet, puis une passe de bornage. Les pas se
// font sur les tableaux, recopiés depuis l'anneau puis dans l'anneau : entre
// deux appels, l'anneau tient tout l'état.
void systemeEvolution(systeme *systeme, int count);
// La même évolution ; rend le décalage (rad, des tours entiers arrondis au
// float) que la passe de bornage a ajouté à chaque angle, 0 sans décalage.
// Qui suit un angle dans le temps le retranche pour ne pas voir de saut.
float systemeEvolutionJauge(systeme *systeme, int count);
int systemeCouplage(systeme *systeme);
int systemeMouvement(systeme *systeme);
int systemeIncremente(systeme *systeme);
int systemeJauge(systeme *systeme);
// 1 si un angle de la chaîne (actuel ou ancien) n'est plus fini, 0 sinon.
int systemeDiverge(const systeme *systeme);

// Libère l'anneau et les tableaux, premier = nullptr, affiche « Système supprimé ».
int systemeSuppression(systeme *systeme);

// Pour les essais : les n prochaines allocations des tableaux du pas
// réussissent, les suivantes échouent ; n < 0 rétablit l'allocation normale.
void systemeEchecAllocation(int n);
