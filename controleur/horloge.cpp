// controleur/horloge.cpp — minuteur de 110 ms : le fil de la SDL ne fait que
// pousser un événement utilisateur, tout le travail reste au fil principal.
//
// Au plus un tic en file : le rappel ne pousse que si aucun tic n'attend et
// qu'aucun cycle ne tourne. Une période échue pendant un cycle n'est pas
// perdue : la fin du cycle pousse un tic, qui passe derrière les touches et
// la fermeture arrivées entre-temps. Un cycle plus long que la période fait
// donc tourner la simulation au pas du dessin sans que les tics s'empilent,
// et une touche ou une fermeture attend au plus la fin du cycle en cours.
#include "controleur/horloge.h"

SDL_Event evenementHorloge;

void horlogeCreation(horloge *horloge)
{
    evenementHorloge.type = SDL_USEREVENT;
    SDL_AtomicSet(&horloge->tic, HORLOGE_LIBRE);
    SDL_AtomicSet(&horloge->arret, 0);
    SDL_AtomicSet(&horloge->rappels, 0);
    horloge->echeance = 0;
    horloge->minuteur = SDL_AddTimer(PERIODE_HORLOGE, horlogeRappel, horloge);
}

// Pousse une copie du modèle : SDL_PushEvent date l'événement qu'on lui
// passe, le modèle reste intact et le fil du minuteur sans écriture partagée.
static bool horlogePousse()
{
    SDL_Event evenement = evenementHorloge;
    return SDL_PushEvent(&evenement) == 1;
}

// L'attente avant le rappel suivant. Dans le navigateur, le minuteur de la
// SDL repart de la fin de chaque rappel, que la page sert en retard quand
// elle est occupée : l'attente suivante en est raccourcie, et les tics
// gardent leur période en moyenne, comme sur le bureau. Plus d'une période
// de retard n'est pas rattrapée : on repart de maintenant. L'intervalle reçu
// est alors l'attente rendue la fois d'avant, pas la période.
static Uint32 horlogeAttente(horloge *h, Uint32 intervalle)
{
#ifdef __EMSCRIPTEN__
    (void)intervalle;
    const Uint64 maintenant = SDL_GetTicks64();
    if (h->echeance == 0 || maintenant >= h->echeance + PERIODE_HORLOGE)
        h->echeance = maintenant;
    h->echeance += PERIODE_HORLOGE;
    return h->echeance > maintenant ? static_cast<Uint32>(h->echeance - maintenant) : 1;
#else
    (void)h;
    return intervalle;
#endif
}

Uint32 horlogeRappel(Uint32 intervalle, void *parametre)
{
    if (parametre == nullptr) {
        horlogePousse();
        return intervalle;
    }
    horloge *h = static_cast<horloge *>(parametre);
    // Compté avant de lire l'arrêt : la suppression, qui pose l'arrêt puis
    // lit le compte, voit ce rappel ou bien ce rappel voit l'arrêt.
    SDL_AtomicIncRef(&h->rappels);
    if (SDL_AtomicGet(&h->arret) != 0) {
        SDL_AtomicDecRef(&h->rappels);
        return 0; // le minuteur s'arrête
    }
    SDL_atomic_t *tic = &h->tic;
    if (SDL_AtomicCAS(tic, HORLOGE_LIBRE, HORLOGE_EN_FILE)) {
        // File pleine ou événement filtré : rien n'attend, le suivant réessaiera.
        if (!horlogePousse())
            SDL_AtomicCAS(tic, HORLOGE_EN_FILE, HORLOGE_LIBRE);
    } else {
        // Un tic attend déjà (celui-ci est perdu), ou un cycle tourne : il
        // poussera le sien en finissant.
        SDL_AtomicCAS(tic, HORLOGE_CYCLE, HORLOGE_EN_RETARD);
    }
    SDL_AtomicDecRef(&h->rappels);
    return horlogeAttente(h, intervalle);
}

void horlogeDebutCycle(horloge *horloge)
{
    SDL_AtomicSet(&horloge->tic, HORLOGE_CYCLE);
}

void horlogeFinCycle(horloge *horloge)
{
    // Entre le début et la fin, seul le rappel change l'état, et seulement de
    // CYCLE à EN_RETARD : si le premier échange échoue, le second réussit.
    if (SDL_AtomicCAS(&horloge->tic, HORLOGE_CYCLE, HORLOGE_LIBRE))
        return;
    // En file avant d'être poussé : le rappel ne pousse pas un second tic.
    if (SDL_AtomicCAS(&horloge->tic, HORLOGE_EN_RETARD, HORLOGE_EN_FILE) && !horlogePousse())
        SDL_AtomicSet(&horloge->tic, HORLOGE_LIBRE);
}

void horlogeSuppression(horloge *horloge)
{
    // SDL_RemoveTimer n'attend pas un rappel déjà lancé : sans cela, un tic
    // pourrait encore être poussé (et la boucle réveillée par un envoi vers
    // la fenêtre) pendant que la fenêtre et la SDL sont défaites.
    SDL_AtomicSet(&horloge->arret, 1);
    SDL_RemoveTimer(horloge->minuteur);
    horloge->minuteur = 0;
    while (SDL_AtomicGet(&horloge->rappels) != 0)
        SDL_Delay(1);
}
