// mesure/deroulement.h — le déroulement d'une mesure : k cycles de pasParCycle pas,
// chacun exactement un Entrée du programme en pause (systemeEvolution, qui
// finit par la passe de bornage), la somme des angles suivie à travers cette
// passe, l'instant où la chaîne diverge, la barre de progression et le
// bilan sur la sortie d'erreur.
#pragma once

#include <chrono>

struct systeme;

struct deroulement {
    long cycles; // à faire
    long faits;
    int pasParCycle;   // pas de temps par cycle
    double dureeCycle; // temps simulé d'un cycle : pasParCycle × dt
    // Somme des angles des pendules mobiles, sans les tours que la passe de
    // bornage retire : sa variation donne la tension.
    double angles;
    double anglesBruts;  // la même somme, telle que la chaîne la porte
    double decalage;     // somme des décalages des passes de bornage (rad)
    double anglesMarque; // angles au dernier échantillon
    long cyclesMarque;
    int mobiles;
    int nombre;
    bool sommeAngles; // faux : angles non tenus à jour (la tension n'a plus de sens)
    // La chaîne a divergé (un angle, ou une grandeur mesurée, n'est plus
    // fini) à la fin d'un cycle, au temps simulé tempsDivergence : elle ne
    // revient pas d'elle-même.
    bool diverge;
    double tempsDivergence;
    // Barre de progression (sortie d'erreur sur un terminal, au-delà d'une seconde).
    bool terminal;
    bool barreVisible;
    std::chrono::steady_clock::time_point debut;
    double derniereBarre; // secondes depuis le début
};

// Cycles pour un temps simulé : arrondi au cycle supérieur, au moins 1.
long deroulementCycles(double temps, int pasParCycle, float dt);

// Prépare le déroulement de cycles cycles sur le système (chaîne construite).
void deroulementDebut(deroulement *deroulement, const systeme *systeme, int pasParCycle,
                      long cycles);
// Un cycle ; avance la barre.
void deroulementCycle(deroulement *deroulement, systeme *systeme);
// Compte un cycle fait par l'appelant (sans suivi des angles) ; avance la barre.
void deroulementAvance(deroulement *deroulement);
// Note, après un cycle compté, si la chaîne vient de diverger.
void deroulementSurveille(deroulement *deroulement, const systeme *systeme);
// Une grandeur de la chaîne n'est plus finie (une énergie qui déborde avant
// les angles) : la chaîne a divergé au plus tard maintenant.
void deroulementNonFini(deroulement *deroulement);
// Moyenne de dθ/dt sur les pendules depuis la dernière marque (rad par unité
// de temps), puis pose une nouvelle marque.
double deroulementTension(deroulement *deroulement);
double deroulementTemps(const deroulement *deroulement); // temps simulé écoulé
// Efface la barre et écrit le bilan : commande, temps simulé, pas, durée réelle.
void deroulementBilan(deroulement *deroulement, const char *commande, const char *resultat);
