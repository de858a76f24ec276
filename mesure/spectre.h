// mesure/spectre.h — la commande spectre : le spectre des ondes linéaires de
// la chaîne, en nombre d'onde et en pulsation, par FFTW. Les angles des
// pendules mobiles sont relevés tous les `pas` pas de temps (la passe de
// bornage retranchée), assez souvent pour que le haut de la bande reste sous
// la fréquence de Nyquist ; puis, pour chaque instant, l'amplitude de chaque
// mode propre des conditions aux limites :
//
//   anneau périodique   e^{ik i},       k = 2π m / n,          DFT réelle (r2c)
//   extrémités libres   cos(k (i+½)),   k = π m / n,           REDFT10 (DCT-II)
//   extrémités fixes    sin(k i),       k = π (m+1) / (n-1),   RODFT00 (DST-I), pendules 1..n-2
//   un bout libre, le premier (ou le dernier, la chaîne lue à rebours), l'autre tenu :
//                       cos(k (i+½)),   k = π (2m+1) / (2n-1), REDFT01 (DCT-III) de taille
//                                                              2n-1, angles aux rangs impairs
//
// et, pour chaque mode, la série de ses amplitudes (moyenne retirée, fenêtre
// de Hann) passe par une DFT complexe en temps ; la puissance somme ±ω (les
// deux sens de propagation de l'anneau). Le pic de chaque mode est interpolé
// entre ses canaux (parabole sur le logarithme de la puissance). Théorie,
// pour l'équation du mouvement linéarisée :
//
//   ω² = gravitation / longueur (équations 1 et 2 ; rien en 3 et 4)
//        + 4 (couplage / masse) sin²(k / 2)
#pragma once

#include <cstddef> // size_t
#include <cstdio>  // FILE
#include <string>
#include <vector>

struct deroulement;
struct reglages;
struct systeme;

constexpr double SPECTRE_TEMPS_DEFAUT = 100.0;
// Au plus tant d'angles relevés (doubles) : au-delà, un temps plus court.
constexpr long SPECTRE_VALEURS_MAX = 20000000;

struct picSpectre {
    double k;         // rad par site
    double omega;     // pulsation du pic le plus fort, rad par unité de temps
    double theorie;   // relation de dispersion
    double puissance; // du canal du pic, rad² (carré moyen du mode)
};

struct spectreChaine {
    int limites;            // libreFixe de la chaîne relevée
    int sites;              // pendules relevés
    std::vector<int> ordre; // leur indice dans la chaîne, dans l'ordre des modes
    int modes;              // nombres d'onde
    int pas;                // pas de temps entre deux relevés
    double intervalle;      // temps entre deux relevés
    int echantillons;       // relevés, l'instant 0 compris
    // Les amplitudes des modes, relevé après relevé, rangées mode après mode
    // (voir spectreEspace) ; transformées en temps par l'analyse, en place.
    std::vector<double> series;
    int canaux;                    // pulsations 0 .. Nyquist
    double resolution;             // pulsation d'un canal
    std::vector<double> puissance; // modes × canaux
    std::vector<picSpectre> pics;  // un par mode, k croissant
};

// Pas de temps entre deux relevés : le haut de la bande à 90 % de Nyquist.
int spectrePas(const systeme *systeme);
// Cycles de pas pas pour un temps : au moins ce temps, et un nombre de
// relevés (cycles + 1) sans facteur premier au-delà de 7.
long spectreCycles(double temps, int pas, float dt);
// La relation de dispersion du mode equation du système.
double spectreTheorie(const systeme *systeme, double k);
// Pendules mobiles et nombres d'onde des limites de la chaîne ; 0 ou 1 s'il
// n'y a aucun mode (deux pendules tenus).
int spectrePrepare(const systeme *systeme, spectreChaine *spectre);
// Déroule d->cycles cycles de spectre->pas pas (déroulement prêt avec ces
// pas par cycle), relève les angles à l'instant 0 puis après chaque cycle et les
// passe en modes par blocs. 0, ou 1 si FFTW manque de mémoire.
int spectreEnregistre(systeme *systeme, deroulement *deroulement, spectreChaine *spectre);
// Les amplitudes des modes de chaque relevé (relevés : lignes × n réels) :
// celles de FFTW r2c (anneau), REDFT10 (bouts libres), RODFT00 (bouts
// fixes), REDFT01 (un bout de chaque), non normées, calculées par des DFT
// complexes qui prennent deux relevés à la fois (trois fois plus vite
// qu'une transformée réelle de longueur première, 601). Rangées par mode :
// le relevé j du mode m en series[m × pas + j], complexe (deux réels, pas
// compté en complexes) pour l'anneau, réel sinon. 0, ou 1 si la mémoire manque.
int spectreEspace(int limites, int n, int lignes, const double *releves, double *series,
                  size_t pas);
// Transformées en temps (en place sur les séries), puissance et pics. 0, ou
// 1 si FFTW manque de mémoire ou si rien n'a été relevé.
int spectreAnalyse(const systeme *systeme, spectreChaine *spectre);

// Les lignes CSV des pics. 0, ou 1 si l'écriture échoue.
int spectreEcrit(const spectreChaine *spectre, FILE *sortie);
// L'image du spectre : k en travers, ω vers le haut, couleur logarithmique
// et sa barre, la relation de dispersion par-dessus. 0, ou 1 et le message.
int spectreFigure(const spectreChaine *spectre, const systeme *systeme, const reglages *reglages,
                  int largeur, int hauteur, std::vector<unsigned char> *pixels,
                  std::string *erreur);

int spectreExecute(const reglages *reglages);
