// mesure/fichier.h — les fichiers que l'outil écrit : à côté de leur cible,
// sous un nom temporaire, puis renommés d'un coup. Une mesure ratée ou
// interrompue ne laisse ni fichier partiel ni fichier vide.
#pragma once

#include <cstdio> // FILE
#include <string>

struct fichierSortie {
    std::string cible;      // nom final
    std::string temporaire; // voisin en cours d'écriture ; vide s'il n'existe pas
    FILE *flux;
};

// Ouvre le voisin temporaire de cible (même répertoire) : c'est là qu'un
// répertoire absent ou interdit se voit, avant tout calcul. 0, ou 1 et le
// message.
int fichierOuvre(fichierSortie *fichier, const std::string &cible, std::string *erreur);
// Vide et ferme le voisin, puis le renomme sur la cible. 0, ou 1 et le
// message (rien ne reste alors).
int fichierTermine(fichierSortie *fichier, std::string *erreur);
// Ferme et supprime le voisin ; sans effet sur un fichier terminé.
void fichierAbandonne(fichierSortie *fichier);

// Une interruption (SIGINT, SIGTERM, SIGHUP) supprime les voisins en cours
// avant de terminer le processus (statut 128 + signal).
void fichierProtegeSignaux();

// La raison d'un échec d'entrée-sortie (errno), en français.
const char *fichierRaison(int code);
