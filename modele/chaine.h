// modele/chaine.h — la chaîne des pendules, rangée en colonnes contiguës :
// le pendule i a ses angles et ses coefficients à l'indice i de chaque
// colonne, ses voisins en i - 1 et i + 1 ; le dernier et le premier se
// touchent par le lien de fermeture.
//
// Les coefficients contiennent déjà le pas de temps :
//   alpha = -d dt / (masse longueur)      (dissipation)
//   kapa  = -c dt² / masse                (couplage vers le suivant)
//   gamma = -gravitation dt² / longueur   (pesanteur)
// Les produits sont formés en double et arrondis une fois, au stockage.
#pragma once

struct chaine {
    int nombre;      // pendules, la longueur de chaque colonne ; 0 sans chaîne
    double *ancien;  // angle au pas précédent (rad)
    double *actuel;  // angle au pas courant (rad)
    double *nouveau; // angle au pas suivant (rad) ; après une évolution, copie d'actuel
    // Les colonnes restent à leur place pendant toute la vie de la chaîne.
    float *dephasage; // torsion du lien vers le suivant (rad)
    float *masse;
    float *longueur;
    float *formeDissipation; // poids local de la dissipation (mode 2)
    float *alpha;
    float *kapa;
    float *gamma;
    void *bloc; // l'unique allocation, d'où partent les colonnes
};

// Colonnes de nombre (au moins 1) pendules remises à zéro, en un seul bloc.
// 0 ; 1 si la mémoire manque (message écrit, chaîne vide).
int chaineCreation(chaine *chaine, int nombre);
// Rend le bloc ; la chaîne reste vide (nombre 0).
void chaineSuppression(chaine *chaine);

// Positions du pendule i : ancien a, actuel b, nouveau 2b - a.
void chainePose(chaine *chaine, int i, float a, float b);
// Masse, longueur et poids de dissipation du pendule i.
void chaineInitialiseParametres(chaine *chaine, int i, float masse, float longueur, float forme);
// alpha du pendule i pour la dissipation d (sa masse et sa longueur lues).
void chaineInitialiseAlpha(chaine *chaine, int i, float d, float dt);
// kapa du pendule i pour le couplage c (sa masse lue).
void chaineInitialiseKapa(chaine *chaine, int i, float c, float dt);
// kapa, gamma et alpha du pendule i, la forme tenant lieu de dissipation.
void chaineCoefficients(chaine *chaine, int i, float couplage, float gravitation, float dt);

// Ajoute w aux trois angles de chaque pendule (des tours entiers).
void chaineJauge(chaine *chaine, float w);

// Recopie angles, torsions et coefficients d'une chaîne de même nombre.
void chaineCopie(chaine *copie, const chaine *source);

// Pour les essais : les n prochaines créations réussissent, les suivantes
// échouent ; n < 0 rétablit l'allocation normale.
void chaineEchecAllocation(int n);
