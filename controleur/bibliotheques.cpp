// controleur/bibliotheques.cpp — bibliothèques gardées en mémoire sous les
// sanitizers. La SDL ouvre les bibliothèques X par dlopen et les referme à
// SDL_Quit, Mesa fait de même avec son pilote : le bilan des fuites, écrit
// après main, ne peut plus attribuer leurs blocs à un module, et les
// suppressions de scripts/lsan.supp (leak:libX11…) ne les reconnaissent plus.
// Marquées RTLD_NODELETE, elles restent chargées jusqu'à la fin du processus.
#include "controleur/bibliotheques.h"

#if defined(__SANITIZE_ADDRESS__)
#define BIBLIOTHEQUES_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define BIBLIOTHEQUES_SANITIZER 1
#endif
#endif

#ifdef BIBLIOTHEQUES_SANITIZER

#include <dlfcn.h> // dlopen(), RTLD_NOLOAD, RTLD_NODELETE
#include <link.h>  // dl_iterate_phdr()

// Une bibliothèque déjà chargée, ouverte sans chargement : la référence
// prise n'est jamais rendue, et RTLD_NODELETE interdit le déchargement même
// si d'autres dlclose ramènent le compte à zéro.
static int bibliothequeGarde(dl_phdr_info *info, size_t, void *echecs)
{
    // Le programme lui-même et le chargeur n'ont pas de nom, ou pas de fichier.
    if (info->dlpi_name == nullptr || info->dlpi_name[0] != '/')
        return 0;
    if (dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) == nullptr)
        ++*static_cast<int *>(echecs);
    return 0;
}

int bibliothequesGardeChargees()
{
    int echecs = 0;
    dl_iterate_phdr(bibliothequeGarde, &echecs);
    return echecs == 0 ? 0 : 1;
}

#else

int bibliothequesGardeChargees()
{
    return 0;
}

#endif
