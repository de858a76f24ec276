// controleur/navigateur.cpp — Vorn2 dans une page web : le tour de boucle
// que le navigateur rappelle à chaque trame, la taille de la fenêtre prise
// sur le canevas, les touches et la fermeture venues des boutons de la page.
// Construit seulement par Emscripten ; la page (web/page.js) fournit
// Module.vorn2Taille et, pour les mesures, Module.vorn2Cycle.
#include "controleur/navigateur.h"

#include <SDL.h>        // SDL_PollEvent(), SDL_PushEvent(), SDL_SetWindowSize()
#include <emscripten.h> // EM_ASM, EM_ASM_INT, EMSCRIPTEN_KEEPALIVE, emscripten_get_now()

#include "controleur/controleur.h"
#include "controleur/simulation.h"

// La fenêtre prend la taille du canevas affiché, comptée en pixels de
// l'écran : le dessin reste net quand un pixel CSS en vaut plusieurs, et la
// SDL ramène la souris à ces pixels. Le cycle suivant y voit un changement
// de taille et refait la disposition, comme sur le bureau.
static void navigateurAjusteFenetre(controleur *controleur)
{
    const int largeur = EM_ASM_INT({ return Module.vorn2Taille ? Module.vorn2Taille(0) : 0; });
    const int hauteur = EM_ASM_INT({ return Module.vorn2Taille ? Module.vorn2Taille(1) : 0; });
    if (largeur <= 0 || hauteur <= 0) // page pas encore disposée, ou canevas caché
        return;
    int actuelleX = 0, actuelleY = 0;
    SDL_GetWindowSize(controleur->interface.fenetre, &actuelleX, &actuelleY);
    // La SDL remet aussi la fenêtre à la taille CSS quand le navigateur change
    // de taille ; ce tour la corrige avant le prochain cycle.
    if (actuelleX != largeur || actuelleY != hauteur)
        SDL_SetWindowSize(controleur->interface.fenetre, largeur, hauteur);
}

int navigateurTour(controleur *controleur)
{
    navigateurAjusteFenetre(controleur);
    // Comme la boucle bloquante : l'événement qui met sortie à 1 est le dernier.
    while (controleur->sortie == 0 && SDL_PollEvent(&controleur->interface.evenement) == 1) {
        const bool cycle = controleur->interface.evenement.type == SDL_USEREVENT;
        const double debut = emscripten_get_now();
        controleurEvenement(controleur);
        if (cycle) // durée d'un cycle, en ms, pour la page de mesure
            EM_ASM(
                {
                    if (Module.vorn2Cycle)
                        Module.vorn2Cycle($0);
                },
                emscripten_get_now() - debut);
    }
    return controleur->sortie;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void navigateurTouche(int touche, int mod)
{
    SDL_Event evenement{};
    evenement.type = SDL_KEYDOWN;
    evenement.key.state = SDL_PRESSED;
    evenement.key.keysym.sym = touche;
    evenement.key.keysym.scancode = SDL_GetScancodeFromKey(touche);
    evenement.key.keysym.mod = static_cast<Uint16>(mod);
    SDL_PushEvent(&evenement);
}

EMSCRIPTEN_KEEPALIVE void navigateurArret()
{
    SDL_Event evenement{};
    evenement.type = SDL_QUIT;
    SDL_PushEvent(&evenement);
}
}
