// controleur/principale.cpp — point d'entrée de Vorn2 : cinq étapes annoncées
// sur la sortie d'erreur, chacune vérifiée quelle que soit la configuration.
#include <SDL.h> // SDL_SetMainReady() ; enveloppe d'entrée de la SDL où elle existe

#include <cstdio>  // fprintf(), setvbuf()
#include <cstdlib> // abort()

#include "controleur/controleur.h"
#include "modele/options.h"
#include "controleur/simulation.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h> // emscripten_set_main_loop(), emscripten_force_exit()

#include "controleur/navigateur.h"
#endif

// Rapport à la manière d'assert, mais jamais retiré par NDEBUG : l'étape est
// appelée d'abord, son résultat vérifié ensuite.
[[noreturn]] static void principaleEchec(const char *expression, int ligne)
{
    std::fflush(stdout);
    std::fprintf(stderr, "vorn2: controleur/principale.cpp:%d: main: Assertion `%s' failed.\n",
                 ligne, expression);
    std::abort();
}

#define PRINCIPALE_ETAPE(appel)                                                                    \
    do {                                                                                           \
        const int statut = (appel);                                                                \
        if (statut != 0)                                                                           \
            principaleEchec(#appel "==0", __LINE__);                                               \
    } while (0)

// Grand enregistrement : en mémoire statique, donc rempli de zéros avant usage.
static controleur control;

// Après la boucle : destruction ordonnée et dernier message.
static int principaleFin()
{
    std::fprintf(stderr, "\nSuppression du controleur\n");
    PRINCIPALE_ETAPE(controleurDestruction(&control));

    std::fprintf(stderr, "\nSortie de Vorn2\n");
    return 0;
}

#ifdef __EMSCRIPTEN__
// Le navigateur ne rend jamais la main à une attente bloquante : il rappelle
// ce tour à chaque trame, et la fin vient au tour qui voit la fermeture.
static void principaleTour()
{
    if (navigateurTour(&control) != 0) {
        emscripten_cancel_main_loop();
        emscripten_force_exit(principaleFin()); // la boucle tenait le programme en vie
    }
}
#endif

int main(int nb, char *opt[])
{
    SDL_SetMainReady();
    // Une ligne à la fois, pour que les deux flux s'entrelacent lisiblement
    // quand la console est redirigée.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::fprintf(stderr, "\nDémarrage de Vorn2\n");

    std::fprintf(stderr, "\nInitialisations des options\n");
    PRINCIPALE_ETAPE(donneesOptions(&control.options));

    std::fprintf(stderr, "Traitement des options de la ligne de commande\n");
    PRINCIPALE_ETAPE(optionsTraitement(&control.options, nb, opt));

    std::fprintf(stderr, "Initialisations et créations\n");
    PRINCIPALE_ETAPE(donneesControleur(&control));

    std::fprintf(stderr, "Simulation graphique du système\n");
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop(principaleTour, 0, 1); // ne revient pas
#endif
    PRINCIPALE_ETAPE(controleurSimulationGraphique(&control));

    return principaleFin();
}
