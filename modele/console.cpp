// modele/console.cpp — les deux canaux de la console et leur destination
// (voir l'en-tête). Aucun tampon ici : un flux reçoit chaque écriture à
// l'instant, comme d'un consoleSortie().
#include "modele/console.h"

#include <cstdarg> // va_list, va_copy()
#include <cstdio>  // vfprintf(), vsnprintf(), fflush(), stdout, stderr

namespace
{

// Initialisée avant toute construction dynamique : les flux du processus
// servent dès la première écriture, quel que soit l'ordre des statiques.
destinationConsole actuelle = CONSOLE_DU_PROCESSUS;

bool canalValide(const canalConsole *canal)
{
    switch (canal->genre) {
    case CANAL_PROCESSUS:
    case CANAL_MUET:
        return true;
    case CANAL_FLUX:
        return canal->flux != nullptr;
    case CANAL_TEXTE:
        return canal->texte != nullptr;
    }
    return false;
}

// Le flux où écrit le canal, ou nullptr s'il n'en a pas.
FILE *fluxDe(const canalConsole *canal, FILE *processus)
{
    if (canal->genre == CANAL_PROCESSUS)
        return processus;
    if (canal->genre == CANAL_FLUX)
        return canal->flux;
    return nullptr;
}

void ajoute(std::string *texte, const char *format, va_list arguments)
{
    va_list mesure;
    va_copy(mesure, arguments);
    const int longueur = std::vsnprintf(nullptr, 0, format, mesure);
    va_end(mesure);
    if (longueur <= 0) // rien à écrire, ou erreur de codage : rien n'est ajouté
        return;
    const size_t debut = texte->size();
    // Un octet de plus pour le zéro final que vsnprintf() écrit toujours.
    texte->resize(debut + static_cast<size_t>(longueur) + 1);
    std::vsnprintf(&(*texte)[debut], static_cast<size_t>(longueur) + 1, format, arguments);
    texte->resize(debut + static_cast<size_t>(longueur));
}

void ecrit(const canalConsole *canal, FILE *processus, const char *format, va_list arguments)
{
    if (FILE *flux = fluxDe(canal, processus))
        std::vfprintf(flux, format, arguments);
    else if (canal->genre == CANAL_TEXTE)
        ajoute(canal->texte, format, arguments);
}

} // namespace

destinationConsole consoleDestination()
{
    return actuelle;
}

int consoleChoisit(const destinationConsole *destination)
{
    if (!canalValide(&destination->sortie) || !canalValide(&destination->erreur))
        return 1;
    actuelle = *destination;
    return 0;
}

void consoleSortie(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ecrit(&actuelle.sortie, stdout, format, arguments);
    va_end(arguments);
}

void consoleErreur(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ecrit(&actuelle.erreur, stderr, format, arguments);
    va_end(arguments);
}

void consoleVidange()
{
    if (FILE *flux = fluxDe(&actuelle.sortie, stdout))
        std::fflush(flux);
    if (FILE *flux = fluxDe(&actuelle.erreur, stderr))
        std::fflush(flux);
}
