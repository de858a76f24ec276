// benchmarks/navigateur/pas.cpp — le pas de temps mesuré dans le navigateur :
// la charge de benchmarks/evolution.cpp (601 pendules, 601 pas par tic),
// tic après tic, avec l'horloge de la page. Écrit la médiane et le minimum
// en nanosecondes par pendule et par pas ; benchmarks/navigateur/mesure.mjs
// les lit dans la console et les met à côté de la mesure native.
// Construit seulement par Emscripten (vorn2pas.html).
#include <algorithm> // sort()
#include <chrono>    // steady_clock : performance.now() dans le navigateur
#include <cstdio>    // printf()
#include <vector>

#include "benchmarks/charge.h" // Charge, PENDULES, PAS

constexpr int TICS = 60; // mesurés, après un tic de mise en régime

int main()
{
    using horloge = std::chrono::steady_clock;
    Charge charge;
    systemeEvolution(&charge.s, PAS);
    std::vector<double> mesures;
    for (int tic = 0; tic < TICS; tic++) {
        const auto debut = horloge::now();
        systemeEvolution(&charge.s, PAS);
        const std::chrono::duration<double, std::nano> duree = horloge::now() - debut;
        mesures.push_back(duree.count() / (double(PENDULES) * PAS));
    }
    std::sort(mesures.begin(), mesures.end());
    std::printf("ns_par_pendule_pas mediane %.3f minimum %.3f tics %d\n", mesures[TICS / 2],
                mesures[0], TICS);
    return 0;
}
