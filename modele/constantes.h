// modele/constantes.h — constantes numériques partagées par le modèle et le rendu.
#pragma once

// Valeurs décimales fixées : les résultats en dépendent à l'arrondi près.
constexpr double DEUXPI = 6.28318530718;
constexpr double PI = 3.14159265359;

// Bornes du déphasage du premier lien : 49 tours de part et d'autre.
constexpr double DEPHASAGE_MAX = 307.87608005182;

// Taille des historiques des observables (échantillons).
constexpr int HISTORIQUE = 128;
