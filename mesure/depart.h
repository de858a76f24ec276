// mesure/depart.h — la chaîne d'une mesure : celle du programme au
// démarrage, puis l'emplacement chargé par le lecteur du programme. Un
// emplacement absent ou illisible est ici une erreur, pas le repli du
// programme sur les valeurs par défaut.
#pragma once

#include <functional>
#include <string>

#include <vector>

#include "sauvegarde/enregistrement.h" // statutEnregistrement, surchargeLigne

struct options;
struct systeme;

// Vérifie avant tout calcul que les deux fichiers de l'emplacement existent
// et se lisent en entier : 22 nombres de paramètres (entiers là où il en
// faut), puis deux angles finis par pendule. Ils sont lus par la lecture
// sûre, sans suivre un lien posé à leur nom ; le message ne cite jamais
// leur contenu. 0, ou 1 et le message.
int departVerifieEtat(const char *nom, std::string *erreur);

// Le répertoire de données de l'utilisateur quand celui de travail n'a pas
// de donnees/enregistrement : ${XDG_DATA_HOME:-$HOME/.local/share}/vorn2,
// comme le lanceur le trouve (un XDG_DATA_HOME relatif ne compte pas), s'il
// en a un. Vide sinon : le répertoire de travail reste celui des données.
std::string departRepertoireDeDonnees();

// La console captée le temps d'une action, ses deux canaux dans le texte rendu.
std::string departConsole(const std::function<void()> &action);

// Vérifie que donnees/enregistrement accepte un nouvel emplacement.
int departVerifieEnregistrement(std::string *erreur);

// La chaîne du programme démarré avec ces options : paramètres, anneau,
// dissipation et dernier lien, positions initiales (motif 9). 0 ; 1 si la
// mémoire manque.
int departSysteme(systeme *systeme, const options *options);

// Les lignes du fichier données par les mots de l'outil, appliquées à la
// chaîne de départ (déjà construite) comme si le fichier de paramètres les
// portait : les mêmes accesseurs, puis la chaîne refaite comme au chargement
// et posée comme au démarrage. 0 ; 1 et le message (une valeur refusée, la
// mémoire). Rien à faire sans surcharge.
int departSurcharge(systeme *systeme, std::vector<surchargeLigne> *surcharges, std::string *erreur);

// Charge l'emplacement par le lecteur du programme, les lignes surchargées
// lues dans leurs mots ; un réglage que ses validateurs refusent rend
// l'emplacement illisible : le message dit ses lignes de refus et la valeur
// du fichier ; un mot refusé est dit dans les mots de l'outil. 0, ou 1 et
// le message.
int departChargement(systeme *systeme, const char *nom, std::string *erreur,
                     std::vector<surchargeLigne> *surcharges = nullptr);
// La même surveillance autour d'un chargement fait par l'appelant (celui du
// contrôleur pour l'image) : charge(contexte) est appelé console captée, et
// son statut décide ; les lignes de refus captées font le message.
int departChargementSurveille(statutEnregistrement (*charge)(void *contexte), void *contexte,
                              const char *nom, std::string *erreur,
                              const std::vector<surchargeLigne> *surcharges = nullptr);

// Enregistre l'état dans l'emplacement par l'écrivain du programme (le module
// Python ; l'outil, lui, l'engage avec ses résultats) ; une chaîne divergée
// est refusée. 0, ou 1 et le message.
int departEnregistre(const systeme *systeme, const char *nom, std::string *erreur);

// Une copie indépendante de la chaîne (ses colonnes à elle), pour
// qu'un autre fil la fasse évoluer. 0 ; 1 si la mémoire manque.
int departCopie(systeme *copie, const systeme *source);
// Remet la copie dans l'état de la source, sans rien allouer ; la source
// n'est que lue (plusieurs fils peuvent s'y remettre à la fois).
void departRemet(systeme *copie, const systeme *source);
