// sauvegarde/disque.h — ce que le moteur des emplacements et l'outil de
// mesure font de la même façon avec les fichiers : la lecture sûre, la
// raison d'un échec en français, l'écriture d'un fichier neuf mis sur le
// disque, le verrou d'un répertoire, et la fin d'une suite de renommages
// qu'un journal a engagée.
#pragma once

#include <cstddef> // size_t
#include <string>
#include <vector>

// Les raisons d'un échec qui ne sont pas un errno (ceux-ci sont positifs).
constexpr int DISQUE_LIEN = -1;         // un lien à ce nom, qu'on ne suit pas
constexpr int DISQUE_PAS_REGULIER = -2; // tube, périphérique, socket ou répertoire
constexpr int DISQUE_OCCUPE = -3;       // un autre processus tient le répertoire
constexpr int DISQUE_INACHEVE = -4;     // des renommages engagés restent à finir

// Le texte d'un fichier régulier (au plus max octets) du répertoire ouvert,
// lu sans attendre : false s'il manque, n'est pas régulier ou ne se lit pas,
// et *cause (s'il est donné) dit pourquoi. Avec suit, un lien à ce nom mène
// au fichier ; sans, il fait échouer. Rien ici ne regarde le contenu.
bool litFichier(int repertoire, const std::string &nom, size_t max, bool suit, std::string *texte,
                int *cause = nullptr);

// La raison d'un échec (errno ou DISQUE_*), en français : « disque plein ».
const char *disqueRaison(int cause);

// Écrit tout le texte ; false, errno posé, si l'écriture échoue.
bool disqueEcritTout(int fd, const std::string &texte);
// Met sur le disque le fichier ou le répertoire ; un système de fichiers
// qui ne sait pas le faire pour un répertoire (EINVAL) ne peut mieux.
bool disqueSynchronise(int fd);
// Crée le fichier nom (exclusivement, jamais au travers d'un lien), y écrit
// le texte et le met sur le disque. 0, ou l'errno (rien ne reste alors).
int disqueEcritNouveau(int repertoire, const std::string &nom, const std::string &texte);

// Verrou exclusif du répertoire ouvert, attendu au plus essais fois 20 ms.
// Un système de fichiers sans verrous laisse faire.
bool disqueVerrouille(int repertoire, int essais);

// Un renommage d'une suite engagée par un journal : le temporaire, de la
// taille annoncée, prend la place de la cible.
struct renommage {
    int repertoire; // celui du temporaire et de la cible
    std::string temporaire;
    std::string cible;
    size_t taille;
};

// Finit les renommages d'un journal complet : un temporaire absent est déjà
// renommé ; un qui n'est pas régulier ou pas de la taille annoncée n'est
// pas le sien et part. false si un renommage échoue (la suite reste à finir).
bool disqueFinit(const std::vector<renommage> &renommages);

// Taille décimale suivie de fin (un caractère) à la position p ; false sinon.
bool disqueLitTaille(const std::string &texte, size_t *p, char fin, size_t *taille);
