// benchmarks/evolution.cpp — coût du pas de temps à la plus forte charge d'un
// tic (601 pendules, 601 pas), comparé aux seuls appels au sin de la
// bibliothèque C sur les mêmes angles (le plancher de l'ancien pas) et au
// seul sinus vectoriel de SLEEF ; le pas avec chaque jeu d'instructions du
// passage ; nombre d'allocations pendant l'évolution.
#include <benchmark/benchmark.h>

#include "benchmarks/charge.h" // Charge, PENDULES, PAS
#include "modele/passe.h"      // jeux d'instructions du passage
#include "modele/systeme.h"

#include "allocations.h" // nombreAllocations(), définie ici

#include <atomic>  // compteur d'allocations
#include <chrono>  // mesure séparée du pas et du plancher
#include <cmath>   // sin()
#include <cstdlib> // size_t
#include <string>
#include <vector>

// Compteur des allocations du programme : malloc et consorts sont remplacés
// par des relais vers ceux de la glibc. Pas sous l'assainisseur, qui a déjà
// les siens.
#if !defined(__SANITIZE_ADDRESS__)
static std::atomic<long> allocations{0};
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *malloc(size_t n)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t taille)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, taille);
}
void *realloc(void *p, size_t n)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void *p)
{
    __libc_free(p);
}
}
long nombreAllocations()
{
    return allocations.load(std::memory_order_relaxed);
}
#else
long nombreAllocations()
{
    return 0;
}
#endif

namespace
{

double plancher(const std::vector<double> &angles)
{
    double somme = 0.0;
    for (double a : angles) {
        double s = std::sin(a);
        benchmark::DoNotOptimize(s);
        somme += s;
    }
    return somme;
}

void compteurs(benchmark::State &etat)
{
    etat.counters["ns_par_pendule_pas"] =
        benchmark::Counter(double(PENDULES) * PAS, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Un tic de 601 pas sur 601 pendules.
void BM_PasDeTemps(benchmark::State &etat)
{
    Charge charge;
    systemeEvolution(&charge.s, PAS); // mise en régime
    const long avant = nombreAllocations();
    for (auto _ : etat) {
        systemeEvolution(&charge.s, PAS);
        benchmark::ClobberMemory();
    }
    etat.counters["allocations"] = double(nombreAllocations() - avant);
    compteurs(etat);
}
BENCHMARK(BM_PasDeTemps)->Unit(benchmark::kMicrosecond);

// Le pas avec un jeu imposé, celui du processeur rendu ensuite ; un jeu que
// ce processeur n'exécute pas est sauté.
void BM_PasDeTempsJeu(benchmark::State &etat, jeuInstructions jeu)
{
    if (!passeJeuExecutable(jeu)) {
        etat.SkipWithError("jeu absent de ce processeur");
        return;
    }
    Charge charge;
    passeImposeJeu(jeu);
    systemeEvolution(&charge.s, PAS);
    for (auto _ : etat) {
        systemeEvolution(&charge.s, PAS);
        benchmark::ClobberMemory();
    }
    passeImposeJeu(JEUX);
    compteurs(etat);
}
const bool JEUX_ENREGISTRES = [] {
    for (int j = JEU_C; j < JEUX; j++) {
        const jeuInstructions jeu = static_cast<jeuInstructions>(j);
        benchmark::RegisterBenchmark((std::string("BM_PasDeTempsJeu/") + passeNomJeu(jeu)).c_str(),
                                     BM_PasDeTempsJeu, jeu)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

// Le seul sinus vectoriel de SLEEF, avec le jeu du processeur, sur les
// angles d'un tic réel.
void BM_SinusSleef(benchmark::State &etat)
{
    Charge charge;
    const std::vector<double> angles = charge.anglesDUnTic();
    std::vector<double> sinus(angles.size());
    for (auto _ : etat) {
        passeSinusJeu(passeJeu(), angles.data(), sinus.data(), static_cast<int>(angles.size()));
        benchmark::DoNotOptimize(sinus.data());
        benchmark::ClobberMemory();
    }
    compteurs(etat);
}
BENCHMARK(BM_SinusSleef)->Unit(benchmark::kMicrosecond);

// Le plancher : autant d'appels à sin, sur les angles d'un tic réel.
void BM_SinusSeuls(benchmark::State &etat)
{
    Charge charge;
    const std::vector<double> angles = charge.anglesDUnTic();
    for (auto _ : etat)
        benchmark::DoNotOptimize(plancher(angles));
    compteurs(etat);
}
BENCHMARK(BM_SinusSeuls)->Unit(benchmark::kMicrosecond);

// Les deux mesurés tour à tour dans la même boucle : leur rapport.
void BM_RapportPasSinus(benchmark::State &etat)
{
    using horloge = std::chrono::steady_clock;
    Charge charge;
    std::vector<double> angles = charge.anglesDUnTic();
    double dureePas = 0.0, dureeSinus = 0.0;
    for (auto _ : etat) {
        const auto t0 = horloge::now();
        systemeEvolution(&charge.s, PAS);
        benchmark::ClobberMemory();
        const auto t1 = horloge::now();
        benchmark::DoNotOptimize(plancher(angles));
        const auto t2 = horloge::now();
        const double pas = std::chrono::duration<double>(t1 - t0).count();
        dureePas += pas;
        dureeSinus += std::chrono::duration<double>(t2 - t1).count();
        etat.SetIterationTime(pas);
    }
    const double n = double(etat.iterations()) * PENDULES * PAS;
    etat.counters["ns_pas"] = dureePas / n * 1e9;
    etat.counters["ns_sinus"] = dureeSinus / n * 1e9;
    etat.counters["rapport"] = dureeSinus > 0 ? dureePas / dureeSinus : 0.0;
}
BENCHMARK(BM_RapportPasSinus)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
