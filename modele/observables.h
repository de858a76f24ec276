// modele/observables.h — énergies de la chaîne et leurs historiques de 128
// échantillons, par moitié de chaîne.
//
//   cinétique    ½ m L² ((actuel - ancien)/dt)²
//   couplage     ½ c L² Δ²,  Δ = actuel - (dephasage + suivant.actuel)
//   gravitation  gravitation m (1 - cos θ)
//   harmonique   ½ gravitation m θ²
#pragma once

#include "modele/constantes.h"

struct chaine;
struct systeme;

struct historique {
    float gauche[HISTORIQUE];
    float droite[HISTORIQUE];
    float somme[HISTORIQUE];
    float maximumSomme; // le plus grand de 0 et des 128 sommes
};

struct observables {
    historique energie;
    historique cinetique;
    historique couplage;
    historique gravitation;
    int indice; // échantillon le plus récent, 0..127
};

void observablesInitialise(observables *observables);
void observablesEvolution(observables *observables, const systeme *systeme);
void observablesAffiche(const observables *observables);
void observablesAfficheEnergie(const systeme *systeme);

// Énergies du pendule i de la chaîne ; celle du couplage est celle du lien
// vers le suivant (le premier après le dernier).
double penduleEnergieCinetique(const chaine *chaine, int i, float dt);
double penduleEnergieGravitation(const chaine *chaine, int i, float dt);
double penduleEnergieHarmonique(const chaine *chaine, int i, float dt);
double penduleEnergieCouplage(const chaine *chaine, int i, float dt);
// Énergie de la force locale du mode equation : pesanteur (1), raideur
// harmonique (2), aucune (3, 4).
double penduleEnergieLocale(const chaine *chaine, int i, int equation, float dt);

double chaineEnergieCinetique(const systeme *systeme);
double chaineEnergieCouplage(const systeme *systeme);
double chaineEnergieGravitation(const systeme *systeme);
double chaineEnergieHarmonique(const systeme *systeme);
// Celle que compte F5 : gravitation, harmonique ou 0 selon equation.
double chaineEnergieLocale(const systeme *systeme);
