// benchmarks/jonction.cpp — coût des mesures de la jonction : une courbe de
// 20 points sur l'anneau de 150 pendules du fluxon entraîné, et le spectre de
// 601 pendules sur 100 unités de temps, chacun comparé, dans la même boucle,
// aux seuls systemeEvolution des mêmes pas sur une chaîne jumelle (temps CPU
// du fil) ; puis les points indépendants sur un fil contre tous les cœurs
// (temps réel).
#include <benchmark/benchmark.h>

#include <time.h> // clock_gettime(CLOCK_THREAD_CPUTIME_ID)

#include <algorithm> // std::min()
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "mesure/bruit.h"
#include "mesure/courbe.h"
#include "mesure/depart.h"
#include "mesure/deroulement.h"
#include "mesure/mots.h"
#include "mesure/spectre.h"
#include "modele/console.h"    // consoleChoisit(), CONSOLE_MUETTE
#include "modele/parametres.h" // EXTREMITES_LIBRES, EQUATION_SINUS
#include "modele/scenarios.h"
#include "modele/systeme.h"

namespace
{

constexpr int POINTS = 20;               // de la courbe
constexpr double TEMPS_POINT = 1.1;      // attente puis moyenne de chaque point : 10 cycles
constexpr double TEMPS_POINT_FILS = 5.5; // 50 cycles : un point dure bien plus qu'un fil à lancer
constexpr int PENDULES_SPECTRE = 601;    // NOMBRE_MAX
constexpr double TEMPS_SPECTRE = 100.0;  // celui du spectre par défaut
constexpr double BRUIT = 0.01;           // rad
constexpr int PAS_PAR_CYCLE = 100;       // pas par cycle, celle du programme au départ

// Une chaîne construite et rendue console muette.
struct chaine {
    systeme s{};
    explicit chaine(int (*construit)(systeme *))
    {
        const destinationConsole avant = consoleDestination();
        consoleChoisit(&CONSOLE_MUETTE);
        construit(&s);
        consoleChoisit(&avant);
    }
    ~chaine()
    {
        const destinationConsole avant = consoleDestination();
        consoleChoisit(&CONSOLE_MUETTE);
        systemeSuppression(&s);
        consoleChoisit(&avant);
    }
};

int fluxon(systeme *s)
{
    return scenarioPrepare(s, "dd");
}

// 601 pendules pesants au repos, extrémités libres, bruités.
int chaineAuRepos(systeme *s)
{
    scenarioInitialise(s, PENDULES_SPECTRE, EQUATION_SINUS);
    s->libreFixe = EXTREMITES_LIBRES;
    if (scenarioCreation(s) != 0)
        return 1;
    scenarioUniforme(s, 0.0);
    bruitAjoute(s, BRUIT, 1);
    return 0;
}

double cpu()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

// Le plan d'une courbe de POINTS points, attente et moyenne de temps chacune.
planCourbe plan(const systeme *s, bool independant, double temps = TEMPS_POINT)
{
    reglages r;
    reglagesInitialise(&r);
    r.gammaDebut = 0.05;
    r.gammaPas = 0.04;
    r.gammaPoints = POINTS;
    r.gammaFin = r.gammaDebut + (POINTS - 1) * r.gammaPas;
    r.attente = temps;
    r.temps = temps;
    r.independant = independant;
    planCourbe p;
    std::string erreur;
    courbePlan(&r, s, &p, &erreur);
    return p;
}

// Le pas seul puis la mesure, tour à tour ; leurs temps et leur rapport.
template <typename Mesure>
void compare(benchmark::State &etat, int (*construit)(systeme *), long pas, Mesure mesure)
{
    chaine nu(construit), outil(construit);
    double dureePas = 0.0, dureeOutil = 0.0;
    for (auto _ : etat) {
        const double t0 = cpu();
        // Les mêmes pas par cycles de PAS_PAR_CYCLE, comme le programme les fait.
        for (long fait = 0; fait < pas; fait += PAS_PAR_CYCLE)
            systemeEvolution(&nu.s, static_cast<int>(std::min<long>(PAS_PAR_CYCLE, pas - fait)));
        benchmark::ClobberMemory();
        const double t1 = cpu();
        mesure(&outil.s);
        benchmark::ClobberMemory();
        const double t2 = cpu();
        dureePas += t1 - t0;
        dureeOutil += t2 - t1;
        etat.SetIterationTime(t2 - t1);
    }
    etat.counters["pas_s"] = dureePas / double(etat.iterations());
    etat.counters["mesure_s"] = dureeOutil / double(etat.iterations());
    etat.counters["rapport"] = dureePas > 0 ? dureeOutil / dureePas : 0.0;
}

void BM_CourbeContrePas(benchmark::State &etat)
{
    chaine modele(fluxon);
    const planCourbe p = plan(&modele.s, false);
    const long pas = long(p.points.size()) * (p.attente + p.moyenne) * p.pasParCycle;
    compare(etat, fluxon, pas, [&p](systeme *s) {
        planCourbe q = p;
        courbeAdiabatique(s, &q, nullptr);
        benchmark::DoNotOptimize(q.points.data());
    });
}
BENCHMARK(BM_CourbeContrePas)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SpectreContrePas(benchmark::State &etat)
{
    chaine modele(chaineAuRepos);
    const int pasReleve = spectrePas(&modele.s);
    const long cycles = spectreCycles(TEMPS_SPECTRE, pasReleve, modele.s.moteurs.dt);
    compare(etat, chaineAuRepos, cycles * pasReleve, [&](systeme *s) {
        spectreChaine sp;
        spectrePrepare(s, &sp);
        deroulement d;
        deroulementDebut(&d, s, pasReleve, cycles);
        d.terminal = false;
        spectreEnregistre(s, &d, &sp);
        spectreAnalyse(s, &sp);
        benchmark::DoNotOptimize(sp.pics.data());
    });
}
BENCHMARK(BM_SpectreContrePas)->UseManualTime()->Unit(benchmark::kMillisecond);

// Le plafond de la machine : les seuls pas de `points` points, répartis
// d'avance entre `fils` fils qui ont chacun leur chaîne et ne partagent rien.
// Temps réel.
double pasNus(const systeme *depart, int fils, int points, int cycles, int pasParCycle)
{
    std::vector<systeme> copies(static_cast<size_t>(fils));
    for (systeme &c : copies)
        departCopie(&c, depart);
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> equipe;
    for (int k = 0; k < fils; k++)
        equipe.emplace_back([&, k] {
            systeme *s = &copies[static_cast<size_t>(k)];
            for (int i = k; i < points; i += fils)
                for (int c = 0; c < cycles; c++)
                    systemeEvolution(s, pasParCycle);
            benchmark::DoNotOptimize(s->chaine.actuel);
        });
    for (std::thread &t : equipe)
        t.join();
    const auto t1 = std::chrono::steady_clock::now();
    for (systeme &c : copies)
        systemeSuppression(&c);
    return std::chrono::duration<double>(t1 - t0).count();
}

// Deux points par cœur : un fil puis tous, en temps réel, dans la même boucle ;
// et, pour savoir ce que la machine permet, les mêmes pas nus sur un fil puis
// sur tous. Une machine virtuelle dont les cœurs ne sont pas des cœurs
// entiers (ou qui baisse sa fréquence quand tous travaillent) n'accélère pas
// des fils qui ne partagent rien d'autant que de cœurs : `plafond` le dit, et
// `part_du_plafond` ce que les points indépendants en obtiennent.
void BM_CourbeIndependanteFils(benchmark::State &etat)
{
    chaine depart(fluxon);
    const int coeurs = courbeCoeurs();
    planCourbe p = plan(&depart.s, true, TEMPS_POINT_FILS);
    const pointCourbe modele = p.points.front();
    p.points.assign(static_cast<size_t>(2 * coeurs), modele);
    const int points = static_cast<int>(p.points.size());
    const int cycles = static_cast<int>(p.attente + p.moyenne);
    const int pasParCycle = static_cast<int>(p.pasParCycle);
    double un = 0.0, tous = 0.0, nuUn = 0.0, nuTous = 0.0;
    const destinationConsole avant = consoleDestination();
    consoleChoisit(&CONSOLE_MUETTE);
    for (auto _ : etat) {
        planCourbe a = p, b = p;
        const auto t0 = std::chrono::steady_clock::now();
        courbeIndependante(&depart.s, &a, 1, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        courbeIndependante(&depart.s, &b, coeurs, nullptr);
        const auto t2 = std::chrono::steady_clock::now();
        un += std::chrono::duration<double>(t1 - t0).count();
        tous += std::chrono::duration<double>(t2 - t1).count();
        etat.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        nuUn += pasNus(&depart.s, 1, points, cycles, pasParCycle);
        nuTous += pasNus(&depart.s, coeurs, points, cycles, pasParCycle);
    }
    consoleChoisit(&avant);
    const double acceleration = tous > 0 ? un / tous : 0.0;
    const double plafond = nuTous > 0 ? nuUn / nuTous : 0.0;
    etat.counters["coeurs"] = coeurs;
    etat.counters["acceleration"] = acceleration;
    etat.counters["acceleration_par_coeur"] = acceleration / coeurs;
    etat.counters["plafond"] = plafond;
    etat.counters["plafond_par_coeur"] = plafond / coeurs;
    etat.counters["part_du_plafond"] = plafond > 0 ? acceleration / plafond : 0.0;
}
BENCHMARK(BM_CourbeIndependanteFils)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
