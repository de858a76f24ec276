// modele/pendule.h — le pendule : trois angles successifs et ses coefficients.
//
// Les coefficients contiennent déjà le pas de temps :
//   alpha = -d dt / (masse longueur)      (dissipation)
//   kapa  = -c dt² / masse                (couplage vers le suivant)
//   gamma = -gravitation dt² / longueur   (pesanteur)
// Les produits sont formés en double et arrondis une fois, au stockage.
#pragma once

struct pendule {
    double ancien;   // angle au pas précédent (rad)
    double actuel;   // angle au pas courant (rad)
    double nouveau;  // angle au pas suivant (rad)
    float dephasage; // torsion du lien vers le suivant (rad)
    float masse;
    float longueur;
    float couplage;         // constante de couplage du lien vers le suivant
    float gravitation;      // copie prise à la création
    float formeDissipation; // poids local de la dissipation (mode 2)
    float alpha;
    float kapa;
    float gamma;
    double forceCouplage; // force de couplage du pas courant
    double forceTotale;   // jamais lue ni écrite
};

// Initialisation
int penduleInitialisePosition(pendule *p, float a, float b); // ancien a, actuel b, nouveau 2b - a
int penduleInitialiseParametres(pendule *p, float masse, float longueur, float forme);
int penduleInitialiseAlpha(pendule *p, float d, float dt);
int penduleInitialiseKapa(pendule *p, float c, float dt);
int penduleCoefficients(pendule *p, float couplage, float gravitation, float dt);
int penduleInitialiseDephasage(pendule *p, float d);

// Pas de temps
int penduleCouplage(const pendule *precedent, pendule *p, const pendule *suivant);
double penduleGravitation(const pendule *p, int equation);
int penduleEvolution(pendule *p, int equation, float courant);
int penduleIncremente(pendule *p);     // ancien = actuel, actuel = nouveau
int penduleJauge(pendule *p, float w); // ajoute w aux trois angles
int penduleAjouteDephasage(pendule *p, float d);

// Changements de paramètres (facteur f)
int penduleChangeMasse(pendule *p, float f);
int penduleChangeDissipation(pendule *p, float f);
int penduleChangeCouplage(pendule *p, float f);
int penduleChangeGravitation(pendule *p, float f);
