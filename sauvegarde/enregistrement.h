// sauvegarde/enregistrement.h — états enregistrés : un fichier de
// paramètres (les 22 lignes de modele/parametres.h) et un fichier de
// positions (une ligne « ancien actuel » par pendule) par emplacement, écrits
// et lus par le moteur des emplacements. Sans dépendance à la SDL.
#pragma once

#include <memory> // std::unique_ptr
#include <string>
#include <vector>

class Emplacement;
struct systeme;
enum statutValeur : int;

// Ce que rend une sauvegarde, un chargement ou l'une de ses étapes.
enum statutEnregistrement : int {
    ENREGISTREMENT_FAIT = 0,
    ENREGISTREMENT_FICHIER,  // un fichier ne s'ouvre pas, ne se lit pas ou ne s'écrit pas
    ENREGISTREMENT_REFUSE,   // une valeur lue refusée par son accesseur, remplacée par le défaut
    ENREGISTREMENT_MEMOIRE,  // la mémoire manque pour la nouvelle chaîne
    ENREGISTREMENT_NON_FINI, // une chaîne divergée ne s'enregistre pas : rien n'est écrit
};

// Écrit les deux fichiers de l'emplacement ensemble : FAIT, FICHIER (le
// message écrit, l'emplacement garde son état) ou NON_FINI (une chaîne dont
// les angles ne sont plus finis : refusée, avec son message).
statutEnregistrement enregistrementSauvegarde(const systeme *systeme, const char *nom);

// La même sauvegarde en deux temps, sans rien sur la console, pour qui met
// d'autres fichiers en place entre les deux (l'outil de mesure) : les deux
// temporaires écrits et sur le disque, l'emplacement tenu ; puis leur mise
// en place. Une sauvegarde préparée jamais engagée ne laisse rien.
struct sauvegardePreparee {
    std::unique_ptr<Emplacement> emplacement;
    bool prete;
    int cause; // de l'échec : errno ou DISQUE_*
    sauvegardePreparee();
    ~sauvegardePreparee();
};
// FAIT, NON_FINI ou FICHIER.
statutEnregistrement enregistrementPreparation(sauvegardePreparee *sauvegarde,
                                               const systeme *systeme, const char *nom);
// FAIT ou FICHIER.
statutEnregistrement enregistrementEngagement(sauvegardePreparee *sauvegarde);
// Un seul des deux fichiers, qui remplace l'ancien d'un coup.
statutEnregistrement enregistrementEcritureParametres(const systeme *systeme, const char *nom);
statutEnregistrement enregistrementEcriturePositions(const systeme *systeme, const char *nom);

// Un chargement se fait en étapes, pour que l'appelant place ce qu'il
// annonce autour de la chaîne refaite :
//   enregistrementOuverture       l'emplacement ouvert, tenu jusqu'à la fin ;
//   enregistrementLectureParametres  les 22 lignes, par les accesseurs validants ;
//   sauf si elle a rendu FICHIER :
//     enregistrementSuppression      l'ancienne chaîne rendue ;
//     enregistrementCreation         la chaîne des paramètres lus ;
//   enregistrementLecturePositions les angles de chaque pendule.
// Une ligne du fichier de paramètres remplacée (les mots de l'outil de
// mesure) : sa valeur est lue dans texte comme si le fichier la portait, et
// passe par le même accesseur validant ; son statut en retour.
struct surchargeLigne {
    int ligne;           // rang dans CHAMPS_FICHIER (modele/parametres.h)
    std::string texte;   // "%d" ou "%f" comme le fichier
    statutValeur statut; // rempli par la lecture ; refusée : le message de l'accesseur est écrit
};

struct chargement {
    std::unique_ptr<Emplacement> emplacement;
    std::string nom;
    float torsion;                           // du premier lien, posée sur la nouvelle chaîne
    std::vector<surchargeLigne> *surcharges; // lignes remplacées, ou nullptr
    chargement();
    ~chargement();
};

void enregistrementOuverture(chargement *chargement, const char *nom);
// FAIT ; REFUSE si une ligne (ou une surcharge) a été refusée ; FICHIER si
// le fichier ne se lit pas (le système reste tel quel).
statutEnregistrement enregistrementLectureParametres(chargement *chargement, systeme *systeme);
void enregistrementSuppression(systeme *systeme);
// FAIT, ou MEMOIRE (message écrit, le système sans chaîne : à l'appelant de
// s'arrêter).
statutEnregistrement enregistrementCreation(chargement *chargement, systeme *systeme);
// FAIT, ou FICHIER si le fichier ne se lit pas. Les angles présents mais
// illisibles ou non finis sont mis à 0 et comptés d'une ligne sur la console.
statutEnregistrement enregistrementLecturePositions(chargement *chargement, systeme *systeme);

// Toutes les étapes à la suite, sans rien autour, les lignes surchargées
// s'il y en a. MEMOIRE avant tout autre statut, puis FICHIER, puis REFUSE.
statutEnregistrement enregistrementChargement(systeme *systeme, const char *nom,
                                              std::vector<surchargeLigne> *surcharges = nullptr);

// Une ligne surchargée appliquée à un système sans emplacement (la chaîne
// de départ de l'outil), comme le chargement la lirait : la torsion du
// premier lien, qui attend la chaîne, va dans *torsion.
statutValeur enregistrementSurcharge(systeme *systeme, surchargeLigne *surcharge, float *torsion);
