// controleur/horloge.h — le minuteur périodique de 110 ms, qui ne fait que
// pousser un événement utilisateur dans la file de la SDL, et jamais plus
// d'un à la fois : un cycle plus long que la période ne fait pas de retard.
#pragma once

#include <SDL.h>

constexpr Uint32 PERIODE_HORLOGE = 110; // ms

// États du tic, partagés entre le fil du minuteur et le fil principal.
enum etatHorloge {
    HORLOGE_LIBRE = 0,     // aucun tic en file, aucun cycle en cours
    HORLOGE_EN_FILE = 1,   // un tic attend dans la file
    HORLOGE_CYCLE = 2,     // un cycle tourne, la période n'est pas échue
    HORLOGE_EN_RETARD = 3, // un cycle tourne et la période est échue
};

struct horloge {
    SDL_TimerID minuteur;
    SDL_atomic_t tic;     // etatHorloge
    SDL_atomic_t arret;   // 1 dès la suppression : un rappel tardif ne pousse plus rien
    SDL_atomic_t rappels; // rappels en cours sur le fil du minuteur
    Uint64 echeance;      // navigateur : l'échéance du prochain rappel (ms de SDL_GetTicks64)
};

// Modèle de l'événement poussé à chaque tic ; écrit une fois par horlogeCreation.
extern SDL_Event evenementHorloge;

void horlogeCreation(horloge *horloge);
// parametre : l'horloge dont le rappel tient l'état ; nul, chaque appel pousse un tic.
Uint32 horlogeRappel(Uint32 intervalle, void *parametre);
// Encadrent un cycle, sur le fil principal : une période échue pendant le
// cycle donne un seul tic, poussé à sa fin, derrière les événements arrivés.
void horlogeDebutCycle(horloge *horloge);
void horlogeFinCycle(horloge *horloge);
// Arrête le minuteur et attend le rappel en cours s'il y en a un : après
// elle, aucun tic n'est poussé.
void horlogeSuppression(horloge *horloge);
