// controleur/horloge.h — le minuteur périodique de 110 ms, qui ne fait que
// pousser un événement utilisateur dans la file de la SDL.
#pragma once

#include <SDL.h>

constexpr Uint32 PERIODE_HORLOGE = 110; // ms

struct horloge {
    SDL_TimerID minuteur;
};

// Modèle de l'événement poussé à chaque tic ; écrit une fois par horlogeCreation.
extern SDL_Event evenementHorloge;

int horlogeCreation(horloge *horloge);
Uint32 horlogeRappel(Uint32 intervalle, void *parametre);
int horlogeSuppression(horloge *horloge);
