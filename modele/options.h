// modele/options.h — options de la ligne de commande, valeurs par défaut,
// validateurs et texte d'aide. Sans dépendance à la SDL.
#pragma once

struct options {
    // Défauts et bornes : modele/parametres.h.
    int fond;      // niveau de gris des couleurs de dessin
    int modePause; // 1 : le système évolue ; -1 : en pause
    int duree;     // pas de temps par tic d'horloge
    float dt;      // pas de temps
    int nombre;    // nombre de pendules
    int equation;  // mode de la force locale
    int soliton;   // nombre initial de solitons
    int support;   // dessin du support : -1 plein, 1 filaire, 0 absent
};

// Valeurs par défaut. Retourne 0.
int donneesOptions(options *options);

// Lecture mot par mot de la ligne de commande (opt[0] compris). Retourne 0.
// « aide » ou « help » affiche l'aide et termine le programme.
int optionsTraitement(options *options, int nb, char *opt[]);

// Validateurs : la valeur est prise et annoncée, ou refusée avec un indice.
void optionsModePause(options *options, const char *mot);
void optionsDuree(options *options, const char *mot);
void optionsDt(options *options, const char *mot);
void optionsNombre(options *options, const char *mot);
void optionsSoliton(options *options, const char *mot);
void optionsSupport(options *options, const char *mot);
void optionsEquation(options *options, const char *mot);

// Affiche l'aide et termine le processus avec le statut 1.
[[noreturn]] void optionsAide();
