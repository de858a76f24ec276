// mesure/serie.h — la commande serie : une ligne CSV par échantillon, avec
// le temps, les énergies de toute la chaîne (celles de F5), la charge
// topologique et la tension moyenne sur l'intervalle.
#pragma once

#include <cstdio> // FILE

struct deroulement;
struct reglages;
struct systeme;

// En-tête des colonnes, fin de ligne comprise.
extern const char *const SERIE_COLONNES;

// Déroule d->cycles cycles (déroulement prêt) et écrit une ligne tous les
// echantillon cycles. 0, ou 1 si l'écriture échoue.
int serieCalcule(systeme *systeme, deroulement *deroulement, int echantillon, FILE *sortie);

int serieExecute(const reglages *reglages);
