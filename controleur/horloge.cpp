// controleur/horloge.cpp — minuteur de 110 ms : le fil de la SDL ne fait que
// pousser un événement utilisateur, tout le travail reste au fil principal.
#include "controleur/horloge.h"

SDL_Event evenementHorloge;

int horlogeCreation(horloge *horloge)
{
    evenementHorloge.type = SDL_USEREVENT;
    horloge->minuteur = SDL_AddTimer(PERIODE_HORLOGE, horlogeRappel, nullptr);
    return 0;
}

Uint32 horlogeRappel(Uint32 intervalle, void * /* parametre, inutilisé */)
{
    // SDL_PushEvent date l'événement qu'on lui passe : une copie garde le
    // modèle intact et le fil du minuteur sans écriture partagée.
    SDL_Event evenement = evenementHorloge;
    SDL_PushEvent(&evenement);
    return intervalle;
}

int horlogeSuppression(horloge *horloge)
{
    SDL_RemoveTimer(horloge->minuteur);
    return 0;
}
