// controleur/enregistrement.h — états enregistrés : un fichier de paramètres
// et un fichier de positions par emplacement, sous donnees/enregistrement.
// Sans dépendance à la SDL.
#pragma once

struct systeme;
struct graphe;

int enregistrementSauvegarde(const systeme *systeme, const char *nom);
int enregistrementEcritureParametres(const systeme *systeme, const char *nom);
int enregistrementEcriturePositions(const systeme *systeme, const char *nom);
int enregistrementChargement(systeme *systeme, graphe *graphe, const char *nom);
int enregistrementLectureParametres(systeme *systeme, graphe *graphe, const char *nom);
int enregistrementLecturePositions(systeme *systeme, const char *nom);
