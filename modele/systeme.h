// modele/systeme.h — le système : l'anneau des pendules, ses paramètres et
// ses moteurs ; création, accesseurs validants, évolution, suppression.
#pragma once

#include "modele/chaine.h"
#include "modele/moteurs.h"

struct options;

struct systeme {
    chaine *premier;      // premier pendule ; nullptr sans anneau
    struct moteurs moteurs;
    int nombre;           // 2..601
    int equation;         // 1 sin, 2 harmonique, 3 et 4 sans force locale
    float dephasage;      // torsion initiale du premier lien : 2π soliton
    int libreFixe;        // conditions aux limites, 0..4
    float masse;
    float longueur;
    float couplage;       // couplage/nombre dans 0.099..99.9
    float gravitation;
    int modeDissipation;  // 0 aucune, 1 uniforme, 2 extrémité absorbante
    float dissipation;
};

// Paramètres par défaut, dt, nombre, equation et soliton pris des options.
int systemeInitialise(systeme *systeme, const options *options);

// Construit l'anneau de `nombre` pendules. 0 ; 1 si la mémoire manque
// (message écrit, rien ne reste alloué, premier vaut nullptr).
int systemeCreation(systeme *systeme);
int systemeInitialisePendules(systeme *systeme);
int systemeExtremiteAbsorbante(systeme *systeme);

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

// Évolution : count pas de Verlet, puis une passe de bornage.
void systemeEvolution(systeme *systeme, int count);
int systemeCouplage(systeme *systeme);
int systemeMouvement(systeme *systeme);
int systemeIncremente(systeme *systeme);
int systemeJauge(systeme *systeme);
// 1 si un angle de la chaîne (actuel ou ancien) n'est plus fini, 0 sinon.
int systemeDiverge(const systeme *systeme);

// Libère l'anneau, premier = nullptr, affiche « Système supprimé ».
int systemeSuppression(systeme *systeme);
