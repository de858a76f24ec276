// mesure/diagramme.h — la commande diagramme : le diagramme espace-temps
// d'une grandeur (pendule en travers, temps vers le bas) en PNG, et la
// matrice tracée en CSV si on la demande.
#pragma once

#include <cstdio> // FILE
#include <string>
#include <vector>

struct deroulement;
struct reglages;
struct systeme;

struct matriceDiagramme {
    int grandeur;               // grandeurDiagramme
    int colonnes;               // pendules
    int lignes;                 // échantillons, l'instant 0 compris
    double intervalle;          // temps entre deux lignes
    std::vector<double> temps;  // une valeur par ligne
    std::vector<float> valeurs; // lignes × colonnes, ligne après ligne
};

// Au plus tant de valeurs gardées (float) : au-delà, le mot echantillon.
constexpr long DIAGRAMME_VALEURS_MAX = 50000000;

// Lignes d'une mesure de cycles cycles échantillonnés tous les echantillon.
long diagrammeLignes(long cycles, int echantillon);
// Déroule les cycles (déroulement prêt) en gardant une ligne à l'instant 0
// puis tous les echantillon cycles.
void diagrammeEnregistre(systeme *systeme, deroulement *deroulement, int grandeur, int echantillon,
                         matriceDiagramme *matrice);
// La matrice en CSV : temps, puis une colonne par pendule. 0, ou 1.
int diagrammeDonnees(const matriceDiagramme *matrice, FILE *sortie);
// La figure en pixels RVB (largeur × hauteur), titre tiré de l'état et du
// système. 0, ou 1 et le message.
int diagrammeFigure(const matriceDiagramme *matrice, const systeme *systeme,
                    const std::string &etat, int pasParCycle, int largeur, int hauteur,
                    std::vector<unsigned char> *pixels, std::string *erreur);

int diagrammeExecute(const reglages *reglages);

// Titre et sous-titre d'une figure : l'état et les réglages principaux.
std::string diagrammeTitreEtat(const std::string &etat);
std::string diagrammeReglages(const systeme *systeme, int pasParCycle);
