// controleur/principale.cpp — point d'entrée de Vorn2 : cinq étapes annoncées
// sur la sortie d'erreur, chacune vérifiée quelle que soit la configuration.
#include <SDL.h> // SDL_SetMainReady() ; enveloppe d'entrée de la SDL où elle existe

#include <cstdio>  // setvbuf(), stdout
#include <cstdlib> // abort(), exit()

#include "controleur/bibliotheques.h" // bibliothequesGardeChargees()
#include "controleur/controleur.h"
#include "controleur/erreursX.h" // erreursXTolereLeReveil()
#include "controleur/options.h"
#include "controleur/simulation.h"
#include "modele/console.h" // consoleErreur(), consoleVidange()

#ifdef __EMSCRIPTEN__
#include <emscripten.h> // emscripten_set_main_loop(), emscripten_force_exit()

#include "controleur/navigateur.h"
#endif

// Rapport à la manière d'assert, mais jamais retiré par NDEBUG : l'étape est
// appelée d'abord, son résultat vérifié ensuite.
[[noreturn]] static void principaleEchec(const char *expression, int ligne)
{
    // abort() ne vide aucun tampon : la sortie en attente paraît d'abord, le
    // rapport ensuite.
    consoleVidange();
    consoleErreur("vorn2: controleur/principale.cpp:%d: main: Assertion `%s' failed.\n", ligne,
                  expression);
    consoleVidange();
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
static void principaleFin()
{
    // Sous les sanitizers, avant que la SDL ne referme ce qu'elle a ouvert.
    bibliothequesGardeChargees();

    consoleErreur("\nSuppression du controleur\n");
    PRINCIPALE_ETAPE(controleurDestruction(&control));

    consoleErreur("\nSortie de Vorn2\n");
}

#ifdef __EMSCRIPTEN__
// Le navigateur ne rend jamais la main à une attente bloquante : il rappelle
// ce tour à chaque trame, et la fin vient au tour qui voit la fermeture.
static void principaleTour()
{
    if (navigateurTour(&control) != 0) {
        emscripten_cancel_main_loop();
        principaleFin();
        emscripten_force_exit(0); // la boucle tenait le programme en vie
    }
}
#endif

int main(int nb, char *opt[])
{
    SDL_SetMainReady();
    // Avant la SDL, qui garde le gestionnaire d'erreurs X qu'elle trouve.
    erreursXTolereLeReveil();
    // Une ligne à la fois, pour que les deux flux s'entrelacent lisiblement
    // quand la console est redirigée.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    consoleErreur("\nDémarrage de Vorn2\n");

    consoleErreur("\nInitialisations des options\n");
    PRINCIPALE_ETAPE(donneesOptions(&control.options));

    consoleErreur("Traitement des options de la ligne de commande\n");
    const statutOptions lecture = optionsTraitement(&control.options, nb, opt);
    if (lecture == OPTIONS_AIDE) {
        optionsAide();
        consoleErreur("\nSortie de Vorn2\n");
        // Sortie normale : les tampons de la console sont vidés.
        std::exit(1);
    }
    PRINCIPALE_ETAPE(lecture);

    consoleErreur("Initialisations et créations\n");
    PRINCIPALE_ETAPE(donneesControleur(&control));

    consoleErreur("Simulation graphique du système\n");
#ifdef __EMSCRIPTEN__
    // 60 tours par seconde au minuteur du navigateur plutôt qu'à chaque image :
    // comme la boucle du bureau, elle tourne encore dans un onglet caché, au
    // pas que le navigateur y laisse aux tics. Ne revient pas.
    emscripten_set_main_loop(principaleTour, 60, 1);
#endif
    PRINCIPALE_ETAPE(controleurSimulationGraphique(&control));

    principaleFin();
    return 0;
}
