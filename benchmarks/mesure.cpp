// benchmarks/mesure.cpp — coût de l'outil de mesure sur 601 pendules : la
// série (énergies, charge, tension, une ligne CSV par cycle) et le diagramme
// (une ligne de phases par cycle), chacun comparé, dans la même boucle, au
// seul systemeEvolution des mêmes pas sur une chaîne jumelle. Temps CPU du fil.
#include <benchmark/benchmark.h>

#include <time.h> // clock_gettime(CLOCK_THREAD_CPUTIME_ID)

#include <cstdio> // fopen("/dev/null")

#include "mesure/deroulement.h"
#include "mesure/diagramme.h"
#include "mesure/mots.h" // GRANDEUR_PHASE
#include "mesure/serie.h"
#include "modele/console.h" // consoleChoisit(), CONSOLE_MUETTE
#include "modele/scenarios.h"
#include "modele/systeme.h"

namespace
{

constexpr int PENDULES = 601;      // NOMBRE_MAX
constexpr int PAS_PAR_CYCLE = 100; // pas par cycle, celle du programme au départ
constexpr int CYCLES = 20;         // par itération : 2,2 unités de temps

// Un fluxon entraîné dans l'anneau de 601 pendules : courant, dissipation
// uniforme, la passe de bornage agit à chaque passage.
struct chaineMesuree {
    systeme s{};
    chaineMesuree()
    {
        const destinationConsole avant = consoleDestination();
        consoleChoisit(&CONSOLE_MUETTE);
        scenarioInitialise(&s, PENDULES, 1);
        s.libreFixe = 0;
        s.modeDissipation = 1;
        s.dissipation = 0.5f;
        s.moteurs.etatJosephson = 1;
        s.moteurs.courantJosephson = -2.0f;
        scenarioCreation(&s);
        scenarioKink(&s, 100.0, 0.0, 1);
        consoleChoisit(&avant);
    }
    ~chaineMesuree()
    {
        const destinationConsole avant = consoleDestination();
        consoleChoisit(&CONSOLE_MUETTE);
        systemeSuppression(&s);
        consoleChoisit(&avant);
    }
};

double cpu()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

// Le pas seul puis la commande, tour à tour ; leurs temps et leur rapport.
template <typename Commande> void compare(benchmark::State &etat, Commande commande)
{
    chaineMesuree nu, outil;
    double dureePas = 0.0, dureeOutil = 0.0;
    for (auto _ : etat) {
        const double t0 = cpu();
        for (int k = 0; k < CYCLES; k++)
            systemeEvolution(&nu.s, PAS_PAR_CYCLE);
        benchmark::ClobberMemory();
        const double t1 = cpu();
        commande(&outil.s);
        benchmark::ClobberMemory();
        const double t2 = cpu();
        dureePas += t1 - t0;
        dureeOutil += t2 - t1;
        etat.SetIterationTime(t2 - t1);
    }
    const double simule = double(etat.iterations()) * CYCLES * PAS_PAR_CYCLE * nu.s.moteurs.dt;
    etat.counters["temps_par_s_cpu_pas"] = dureePas > 0 ? simule / dureePas : 0.0;
    etat.counters["temps_par_s_cpu_outil"] = dureeOutil > 0 ? simule / dureeOutil : 0.0;
    etat.counters["rapport"] = dureePas > 0 ? dureeOutil / dureePas : 0.0;
}

void BM_SerieContrePas(benchmark::State &etat)
{
    FILE *nul = std::fopen("/dev/null", "w");
    compare(etat, [nul](systeme *s) {
        deroulement d;
        deroulementDebut(&d, s, PAS_PAR_CYCLE, CYCLES);
        d.terminal = false; // pas de barre dans une mesure
        serieCalcule(s, &d, 1, nul);
    });
    std::fclose(nul);
}
BENCHMARK(BM_SerieContrePas)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DiagrammeContrePas(benchmark::State &etat)
{
    compare(etat, [](systeme *s) {
        deroulement d;
        deroulementDebut(&d, s, PAS_PAR_CYCLE, CYCLES);
        d.terminal = false;
        matriceDiagramme m;
        diagrammeEnregistre(s, &d, GRANDEUR_PHASE, 1, &m);
        benchmark::DoNotOptimize(m.valeurs.data());
    });
}
BENCHMARK(BM_DiagrammeContrePas)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
