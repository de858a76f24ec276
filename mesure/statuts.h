// mesure/statuts.h — les statuts de sortie de l'outil de mesure.
#pragma once

constexpr int MESURE_REUSSIE = 0;
constexpr int MESURE_ECHOUEE = 1;  // la machine manque (mémoire, SDL, polices)
constexpr int MESURE_REFUSEE = 2;  // entrée fautive ou écriture impossible : rien n'est écrit
constexpr int MESURE_DIVERGEE = 3; // la chaîne a divergé : résultats écrits, « nan » dès lors
