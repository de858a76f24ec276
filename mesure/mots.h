// mesure/mots.h — les mots de l'outil de mesure, chacun suivi de sa valeur :
// les réglages du programme (passés à ses validateurs), une ligne du fichier
// de paramètres (un mot par membre de la table des paramètres), l'état
// chargé, la durée simulée, les sorties. Chaque commande dit lesquels elle
// accepte.
#pragma once

#include <string>
#include <vector>

#include "controleur/options.h"        // options : nombre, dt, soliton, equation, duree, support
#include "sauvegarde/enregistrement.h" // surchargeLigne

// Grandeur portée par un diagramme espace-temps.
enum grandeurDiagramme : int {
    GRANDEUR_PHASE,   // θ ramené dans [0, 2π)
    GRANDEUR_VITESSE, // dθ/dt
    GRANDEUR_ENERGIE, // densité locale d'énergie
};

struct reglages {
    struct options options; // comme le programme démarré avec les mêmes mots
    std::string etat;       // emplacement chargé ; vide : la chaîne de départ
    double temps;           // temps simulé demandé ; 0 : non donné
    std::string sortie;     // fichier du résultat ; vide : le nom par défaut
    std::string enregistre; // emplacement où sauver l'état final ; vide : aucun
    int echantillon;        // cycles par échantillon
    int grandeur;           // grandeurDiagramme
    std::string donnees;    // matrice du diagramme en CSV ; vide : aucune
    int largeur, hauteur;   // taille de l'image ; 0 : celle de la commande
    std::string repertoire; // répertoire de travail ; vide : l'actuel
    // courbe : γ de gammaDebut à gammaFin (compris) par gammaPas, en gammaPoints points.
    double gammaDebut, gammaFin, gammaPas;
    int gammaPoints;       // 0 : mot gamma non donné
    double attente;        // temps écarté avant chaque moyenne ; < 0 : non donné
    bool retour;           // puis redescendre jusqu'à gammaDebut
    bool independant;      // chaque point depuis l'état chargé, en parallèle
    int partie, parties;   // la partie-ième des parties parts ; 0 : toutes
    std::string graphique; // figure PNG ; vide : aucune
    // spectre : angles aléatoires ajoutés à l'état chargé.
    double bruit;                      // amplitude (rad) ; 0 : aucun
    unsigned long long graine;         // du générateur
    std::vector<std::string> fichiers; // joindre : les parts, dans l'ordre donné
    // Les lignes du fichier de paramètres données par leurs mots : comme si le
    // fichier de l'état (ou la chaîne de départ) portait ces valeurs.
    std::vector<surchargeLigne> surcharges;
    // Les réglages du programme donnés (nombre, dt, soliton, equation), lus
    // une fois tous les mots connus : sans etat ce sont les options du
    // programme, avec etat dt et equation sont des lignes du fichier, nombre
    // et soliton sont refusés.
    std::vector<std::pair<std::string, std::string>> reglagesDonnes;
};

// Un mot : son nom, ses valeurs (pour l'aide) et sa lecture, qui rend 0 ou
// 1 avec le message d'erreur en français. Un mot seul, sans valeur (retour,
// independant), a valeurs nul ; sa lecture reçoit une valeur nulle.
struct motMesure {
    const char *nom;
    const char *valeurs; // nullptr : mot seul
    const char *effet;
    int (*lit)(reglages *reglages, const char *valeur, std::string *erreur);
    int ligne = -1; // mot d'une ligne du fichier de paramètres : son rang ; -1 sinon
};

extern const motMesure MOTS_MESURE[];
extern const int NOMBRE_MOTS_MESURE;

// Les mots des lignes du fichier de paramètres qui ne sont pas déjà des
// réglages du programme, dans l'ordre du fichier, faits depuis la table des
// paramètres (modele/parametres.h).
const std::vector<motMesure> &motsParametres();

// Dans la liste des mots d'une commande : tous les mots de motsParametres().
extern const char MOTS_DU_FICHIER[];

// La plage d'une ligne du fichier, telle que l'aide et les refus la disent.
std::string motPlage(int ligne);

// Valeurs de départ : les options par défaut du programme, en pause comme
// un programme lancé avec modePause -1.
void reglagesInitialise(reglages *reglages);

// Lit les mots (nom, valeur, nom, valeur... ; un mot seul sans valeur) ;
// seuls ceux de la liste acceptes (terminée par nullptr) sont permis, chacun
// une fois. Avec fichiers, ce qui n'est pas un mot permis est un nom de
// fichier, rangé dans reglages->fichiers. 0, ou 1 avec le message : mot
// inconnu ou refusé ici, valeur manquante ou refusée.
int motsLecture(reglages *reglages, const char *const *acceptes, int nb, const char *const *mots,
                std::string *erreur, bool fichiers = false);

// Le mot de ce nom, réglage de l'outil ou ligne du fichier ; nullptr sinon.
const motMesure *motCherche(const char *nom);
