// mesure/fichier.h — les fichiers que l'outil écrit, mis en place ensemble
// comme les deux fichiers d'un emplacement (sauvegarde/emplacement.h) :
//
//  1. chaque résultat s'écrit dans son temporaire, à côté de sa cible et au
//     nom fixe « cible.vorn2mesure.tmp », créé exclusivement (jamais au
//     travers d'un lien) et verrouillé le temps de la mesure : une autre
//     mesure qui vise la même cible le voit et s'arrête ;
//  2. à la fin, les répertoires verrouillés, tous les temporaires sont
//     vidés, mis sur le disque et fermés avant le premier renommage ;
//  3. à plusieurs résultats, un journal « cible.vorn2mesure.journal » est
//     posé à côté de chacun (la taille et le chemin de chaque temporaire),
//     celui du résultat principal en dernier : complet et sur le disque, il
//     engage la mise en place ;
//  4. les temporaires sont renommés sur leurs cibles, puis les journaux
//     retirés, celui du principal en dernier.
// Le lancement suivant qui vise l'une des cibles trouve ce qu'un processus
// tué a laissé : un journal engagé fait finir les renommages, sinon
// temporaires et journaux partent et les anciens résultats restent. Une
// cible est remplacée d'un coup, même un lien ou un tube à sa place (rien
// n'est écrit au travers) ; un répertoire ne l'est pas.
#pragma once

#include <cstdio> // FILE
#include <functional>
#include <string>

struct fichierSortie {
    std::string cible;      // chemin absolu, pour les messages
    std::string nom;        // la cible dans son répertoire
    std::string temporaire; // son temporaire ; vide s'il n'existe pas
    int repertoire = -1;    // le répertoire de la cible, ouvert
    int descripteur = -1;   // le temporaire, ouvert et verrouillé
    FILE *flux = nullptr;   // écrit dans le temporaire
    int cause = 0;          // de la première écriture ratée (errno)
};

// Range ce que laisse une mesure interrompue à cette cible, puis ouvre son
// temporaire : c'est là qu'un répertoire absent ou interdit se voit, avant
// tout calcul. 0, ou 1 et le message.
int fichierOuvre(fichierSortie *fichier, const std::string &cible, std::string *erreur);
// Met en place les n sorties ouvertes ensemble (la première est la
// principale). avant est appelée quand tous les temporaires sont fermés et
// sur le disque, juste avant le journal et les renommages : son échec
// (1 et le message) défait tout. 0, ou 1 et le message : rien n'a changé,
// sauf si un renommage a échoué après un autre (le journal reste, le
// lancement suivant finira).
int fichiersTermine(fichierSortie *const *sorties, int n,
                    const std::function<int(std::string *)> &avant, std::string *erreur);
// Ferme et retire le temporaire ; sans effet sur un fichier terminé.
void fichierAbandonne(fichierSortie *fichier);

// « écriture de « cible » impossible : disque plein ».
std::string fichierEchecEcriture(const fichierSortie *fichier);

// Une interruption (SIGINT, SIGTERM, SIGHUP) retire les temporaires en
// cours avant de terminer le processus (statut 128 + signal).
void fichierProtegeSignaux();
// Entre les deux, une interruption attend : ce qui se met en place le fait
// en entier.
void fichierRetientSignaux();
void fichierRendSignaux();

// Un nombre tel que le CSV l'écrit, "%.*g" ; non fini, toujours « nan »
// (ni « inf » ni « -nan »).
struct texteNombre {
    char texte[40];
};
texteNombre fichierNombre(double x, int chiffres);
