// modele/enregistrement.h — états enregistrés : un fichier de paramètres
// et un fichier de positions par emplacement, sous donnees/enregistrement.
// Sans dépendance à la SDL.
#pragma once

struct systeme;

// Ce que l'appelant reconstruit autour du système pendant un chargement
// (l'anneau des points de l'affichage) : suppression juste après celle du
// système, création juste après la sienne, avec le nombre relu.
struct reconstruction {
    void *contexte;
    void (*suppression)(void *contexte);
    void (*creation)(void *contexte, int nombre);
};

int enregistrementSauvegarde(const systeme *systeme, const char *nom);
int enregistrementEcritureParametres(const systeme *systeme, const char *nom);
int enregistrementEcriturePositions(const systeme *systeme, const char *nom);
// 0 ; 1 si la mémoire manque pour le nouvel anneau (message écrit) : à
// l'appelant de s'arrêter. autour peut être nul.
int enregistrementChargement(systeme *systeme, const char *nom, const reconstruction *autour);
int enregistrementLectureParametres(systeme *systeme, const char *nom,
                                    const reconstruction *autour);
int enregistrementLecturePositions(systeme *systeme, const char *nom);
