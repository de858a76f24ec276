// controleur/options.h — options de la ligne de commande, valeurs par
// défaut, validateurs et texte d'aide. Sans dépendance à la SDL : noms,
// défauts, bornes et messages viennent de la table des paramètres.
#pragma once

enum statutValeur : int;

struct options {
    // Défauts et bornes : modele/parametres.h.
    int fond;      // niveau de gris des couleurs de dessin
    int modePause; // 1 : le système évolue ; -1 : en pause
    int duree;     // pas de temps par tic d'horloge (le nom du mot de l'option)
    float dt;      // pas de temps
    int nombre;    // nombre de pendules
    int equation;  // mode de la force locale
    int soliton;   // nombre initial de solitons
    int support;   // dessin du support : -1 plein, 1 filaire, 0 absent
};

// Ce que rend la lecture de la ligne de commande.
enum statutOptions : int {
    OPTIONS_LUES = 0,
    OPTIONS_AIDE = 1, // « aide » ou « help » : les mots suivants ne sont pas lus
};

// Valeurs par défaut. Retourne 0.
int donneesOptions(options *options);

// Lecture mot par mot de la ligne de commande (opt[0] compris), jusqu'à la
// fin ou jusqu'au mot « aide » ou « help ».
statutOptions optionsTraitement(options *options, int nb, char *opt[]);

// Validateurs : la valeur est prise et annoncée, ou refusée avec un indice.
statutValeur optionsModePause(options *options, const char *mot);
statutValeur optionsDuree(options *options, const char *mot);
statutValeur optionsDt(options *options, const char *mot);
statutValeur optionsNombre(options *options, const char *mot);
statutValeur optionsSoliton(options *options, const char *mot);
statutValeur optionsSupport(options *options, const char *mot);
statutValeur optionsEquation(options *options, const char *mot);

// Le validateur d'un mot de la ligne de commande, ou nullptr.
using validateurOption = statutValeur (*)(options *options, const char *mot);
validateurOption optionsValidateur(const char *mot);

// Affiche l'aide sur la sortie standard.
void optionsAide();
