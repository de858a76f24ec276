// modele/console.h — la console : deux canaux, la sortie standard et la
// sortie d'erreur, dont l'appelant choisit la destination.
//
// Par défaut chaque canal va au flux du processus, exactement comme printf()
// et fprintf(stderr) : mêmes octets, même mise en tampon, donc le même
// entrelacement à l'écran. Les essais prennent chaque canal dans un texte,
// les outils et les mesures le font taire. Rien d'autre n'écrit sur la
// console dans le modèle, l'affichage, le dessin et le contrôleur.
#pragma once

#include <cstdio> // FILE
#include <string>

// Où va un canal. Le type est fixé pour qu'une valeur inconnue reste définie
// (et soit refusée).
enum genreCanal : int {
    CANAL_PROCESSUS, // stdout ou stderr du processus, tels qu'ils sont à chaque écriture
    CANAL_FLUX,      // un flux ouvert par l'appelant
    CANAL_TEXTE,     // ajouté au bout d'un texte
    CANAL_MUET,      // nulle part
};

struct canalConsole {
    genreCanal genre;
    FILE *flux;         // CANAL_FLUX seulement
    std::string *texte; // CANAL_TEXTE seulement
};

struct destinationConsole {
    canalConsole sortie;
    canalConsole erreur;
};

// Les deux destinations d'usage : celle du départ, et le silence.
inline constexpr destinationConsole CONSOLE_DU_PROCESSUS = {{CANAL_PROCESSUS, nullptr, nullptr},
                                                            {CANAL_PROCESSUS, nullptr, nullptr}};
inline constexpr destinationConsole CONSOLE_MUETTE = {{CANAL_MUET, nullptr, nullptr},
                                                      {CANAL_MUET, nullptr, nullptr}};

// La destination en place ; au départ, les deux flux du processus.
destinationConsole consoleDestination();

// Met en place une destination. Un canal de flux sans flux, de texte sans
// texte ou d'un genre inconnu la fait refuser : 1, et rien ne change.
int consoleChoisit(const destinationConsole *destination);

// Écritures à la manière de printf(), sur chacun des deux canaux.
void consoleSortie(const char *format, ...) __attribute__((format(printf, 1, 2)));
void consoleErreur(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Vide les flux des deux canaux (fflush), pour ce qui doit paraître avant un
// abort() ; sans effet sur un texte ou un canal muet.
void consoleVidange();
