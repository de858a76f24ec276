// tests/controleur/horloge_test.cpp — jamais plus d'un tic en file : le
// rappel du minuteur laisse tomber un tic quand un autre attend, et les
// périodes échues pendant un cycle donnent un seul tic, poussé à sa fin,
// derrière les événements arrivés pendant le cycle.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib> // setenv()
#include <thread>
#include <vector>

#include "controleur/horloge.h"

namespace
{

// La SDL sans écran ; la file vidée avant chaque essai.
class Horloge : public ::testing::Test
{
  protected:
    horloge h{};

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(0, SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO)) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        evenementHorloge = SDL_Event{};
        evenementHorloge.type = SDL_USEREVENT;
    }
    void TearDown() override
    {
        if (h.minuteur != 0)
            horlogeSuppression(&h);
        SDL_Quit();
    }

    static int tics()
    {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT);
    }
    // Les types en file, dans l'ordre, sans les retirer.
    static std::vector<Uint32> file()
    {
        SDL_Event evenements[16];
        const int n = SDL_PeepEvents(evenements, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::vector<Uint32> types;
        for (int i = 0; i < n; i++)
            types.push_back(evenements[i].type);
        return types;
    }
    // Le tic en file est pris par la boucle : son cycle commence.
    void prendTic()
    {
        SDL_Event recu{};
        ASSERT_EQ(1, SDL_PeepEvents(&recu, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT));
        horlogeDebutCycle(&h);
    }
};

TEST_F(Horloge, UnTicQuiArriveQuandUnAutreAttendEstPerdu)
{
    EXPECT_EQ(PERIODE_HORLOGE, horlogeRappel(PERIODE_HORLOGE, &h));
    EXPECT_EQ(1, tics());
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(PERIODE_HORLOGE, horlogeRappel(PERIODE_HORLOGE, &h));
    EXPECT_EQ(1, tics());
    EXPECT_EQ(HORLOGE_EN_FILE, SDL_AtomicGet(&h.tic));
}

TEST_F(Horloge, UnCyclePlusCourtQueLaPeriodeNePousseRien)
{
    horlogeRappel(PERIODE_HORLOGE, &h);
    prendTic();
    EXPECT_EQ(HORLOGE_CYCLE, SDL_AtomicGet(&h.tic));
    horlogeFinCycle(&h);
    EXPECT_EQ(0, tics());
    EXPECT_EQ(HORLOGE_LIBRE, SDL_AtomicGet(&h.tic));
    // La période suivante pousse de nouveau.
    horlogeRappel(PERIODE_HORLOGE, &h);
    EXPECT_EQ(1, tics());
}

TEST_F(Horloge, LesPeriodesEchuesPendantUnCycleDonnentUnTicApresLesTouches)
{
    horlogeRappel(PERIODE_HORLOGE, &h);
    prendTic();
    // Un long cycle : trois périodes échues, une touche et la fermeture arrivent.
    SDL_Event touche{};
    touche.type = SDL_KEYDOWN;
    horlogeRappel(PERIODE_HORLOGE, &h);
    SDL_PushEvent(&touche);
    horlogeRappel(PERIODE_HORLOGE, &h);
    SDL_Event fermeture{};
    fermeture.type = SDL_QUIT;
    SDL_PushEvent(&fermeture);
    horlogeRappel(PERIODE_HORLOGE, &h);
    EXPECT_EQ(0, tics()) << "tic poussé pendant le cycle";
    EXPECT_EQ(HORLOGE_EN_RETARD, SDL_AtomicGet(&h.tic));

    horlogeFinCycle(&h);
    const std::vector<Uint32> attendue = {SDL_KEYDOWN, SDL_QUIT, SDL_USEREVENT};
    EXPECT_EQ(attendue, file());
    EXPECT_EQ(HORLOGE_EN_FILE, SDL_AtomicGet(&h.tic));
    horlogeRappel(PERIODE_HORLOGE, &h);
    EXPECT_EQ(1, tics()) << "second tic derrière celui de la fin du cycle";
}

// Sans tic en file ni cycle en cours, la fin d'un cycle qui n'a pas commencé
// (un événement utilisateur venu d'ailleurs) ne pousse rien.
TEST_F(Horloge, UneFinSansDebutNePousseRien)
{
    horlogeFinCycle(&h);
    EXPECT_EQ(0, tics());
    EXPECT_EQ(HORLOGE_LIBRE, SDL_AtomicGet(&h.tic));
}

// Le vrai minuteur, sans personne pour prendre les tics pendant plusieurs
// périodes : un seul attend, même après un cycle plus long que la période.
TEST_F(Horloge, LeMinuteurNEmpileJamaisLesTics)
{
    horlogeCreation(&h);
    ASSERT_NE(0, h.minuteur) << SDL_GetError();
    auto attendTic = [&] {
        for (int i = 0; i < 500 && tics() == 0; i++)
            SDL_Delay(10);
    };
    attendTic();
    SDL_Delay(5 * PERIODE_HORLOGE);
    EXPECT_EQ(1, tics());
    prendTic();
    SDL_Delay(3 * PERIODE_HORLOGE);
    EXPECT_EQ(0, tics()) << "tic poussé pendant le cycle";
    horlogeFinCycle(&h);
    attendTic();
    SDL_Delay(3 * PERIODE_HORLOGE);
    EXPECT_EQ(1, tics());
}

// Un rappel en cours sur un autre fil quand le programme s'arrête : après
// la suppression, plus aucun tic n'arrive (la fenêtre va être détruite).
TEST_F(Horloge, ApresLaSuppressionAucunRappelNePousse)
{
    horlogeCreation(&h);
    std::atomic<bool> fini{false};
    std::atomic<long> appels{0};
    std::thread rappels([&] {
        while (!fini) {
            horlogeRappel(PERIODE_HORLOGE, &h);
            // Le tic pris aussitôt : chaque rappel en pousse un nouveau.
            SDL_AtomicSet(&h.tic, HORLOGE_LIBRE);
            appels++;
        }
    });
    while (appels < 1000)
        std::this_thread::yield();
    horlogeSuppression(&h);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const long avant = appels;
    while (appels < avant + 1000)
        std::this_thread::yield();
    fini = true;
    rappels.join();
    EXPECT_EQ(0, tics()) << "tic poussé après la suppression";
    EXPECT_EQ(0u, horlogeRappel(PERIODE_HORLOGE, &h)) << "un rappel tardif arrête le minuteur";
}

} // namespace
