// mesure/grandeurs.h — ce que l'outil mesure sur la chaîne à un instant :
// les énergies telles que F5 les calcule, la charge topologique, la somme
// des angles qui bougent (d'où la tension moyenne), et une ligne de
// diagramme espace-temps.
//
//   charge  = Σ_liens (suivant.actuel + dephasage - actuel) / 2π
//             liens 0..n-2, plus le lien de fermeture en périodique (comme F5)
//   tension = Σ_i Δθ_i / (n Δt), moyenne de dθ/dt sur l'intervalle, en rad par
//             unité de temps ; les pendules tenus y comptent pour 0
//   densité = cinétique_i + locale_i + ½ (couplage du lien avant + du lien après)
#pragma once

struct systeme;

struct energiesChaine {
    double cinetique;
    double couplage;
    double locale; // pesanteur, raideur harmonique ou 0, selon equation
    double totale; // la somme que F5 affiche
};

void grandeursEnergies(const systeme *systeme, energiesChaine *energies);

// Nombre de tours des liens (un kink injecté par y compte +1).
double grandeursCharge(const systeme *systeme);

// Vrai pour le pendule i que les conditions aux limites tiennent à 0.
bool grandeursTenu(const systeme *systeme, int i);

// Somme des angles actuels des pendules qui ne sont pas tenus à 0 par les
// conditions aux limites ; leur nombre dans *mobiles.
double grandeursSommeMobiles(const systeme *systeme, int *mobiles);

// Une ligne du diagramme : pour chaque pendule, dans l'ordre de l'anneau,
// la grandeur (grandeurDiagramme) ; ligne a systeme->nombre cases. Un
// pendule dont l'angle n'est plus fini donne NaN.
void grandeursLigne(const systeme *systeme, int grandeur, float *ligne);
