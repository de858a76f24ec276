// modele/passe.h — le passage unique du pas de temps sur les colonnes de la
// chaîne : pour chaque pendule, le sinus de son angle, sa force de couplage
// et son nouvel angle dans la même boucle (modele/systeme.cpp en donne les
// équations). Les pendules sont pris par vecteurs de 2, 4 ou 8 angles, avec
// les sinus vectoriels de SLEEF sans FMA du jeu d'instructions le plus large
// que le processeur exécute, choisi au premier pas ; chaque opération y est
// celle du calcul pendule par pendule (mêmes opérations IEEE, sans
// contraction en FMA), si bien que tous les jeux donnent les mêmes bits.
#pragma once

// Les jeux d'instructions du passage, du plus étroit au plus large.
enum jeuInstructions : int {
    JEU_C,      // un pendule à la fois, C pur (la page web, un processeur autre qu'amd64)
    JEU_SSE2,   // deux à la fois
    JEU_SSE4,   // deux, SSE4.1
    JEU_AVX,    // quatre
    JEU_AVX512, // huit, AVX-512F
    JEUX        // leur nombre
};

// Les colonnes que lit et qu'écrit le passage (celles d'un pas).
struct passeColonnes {
    const double *ancien;
    const double *actuel;
    double *nouveau;
    const float *dephasage;
    const float *kapa;
    const float *alpha;
    const float *gamma;
    float courant; // dt² courantJosephson, 0 sans courant appliqué
};

// Le jeu le plus large que ce processeur exécute (lu une fois).
jeuInstructions passeJeuProcesseur();
// Le jeu du passage : celui du processeur, ou celui qu'ont imposé les essais
// et les mesures.
jeuInstructions passeJeu();
// Impose un jeu que ce processeur exécute (JEU_C compris) ; toute autre
// valeur (JEUX par exemple) rend le jeu du processeur.
void passeImposeJeu(jeuInstructions jeu);
// 1 si ce processeur exécute le jeu, 0 sinon.
int passeJeuExecutable(jeuInstructions jeu);
// « c », « sse2 », « sse4.1 », « avx » ou « avx512f ».
const char *passeNomJeu(jeuInstructions jeu);

// Range le nouvel angle du pendule i, ses voisins donnés (le lien de
// fermeture relie le dernier au premier) ; equation : un des modes equations.
void passeAngle(const passeColonnes *colonnes, int equation, int i, int precedent, int suivant);

// Nouveaux angles des pendules debut à fin - 1, chacun entre i - 1 et i + 1,
// avec le jeu du passage.
void passeInterieure(const passeColonnes *colonnes, int equation, int debut, int fin);

// cosinus[i] = cos(angles[i]) pour 0 ≤ i < n, avec le jeu du passage (les
// énergies) : les bits de cosinusDeterministe().
void passeCosinus(const double *angles, double *cosinus, int n);

// Les colonnes de sinus et de cosinus avec un jeu donné (les essais) ; un jeu
// que ce processeur n'exécute pas est remplacé par JEU_C.
void passeSinusJeu(jeuInstructions jeu, const double *angles, double *sinus, int n);
void passeCosinusJeu(jeuInstructions jeu, const double *angles, double *cosinus, int n);
