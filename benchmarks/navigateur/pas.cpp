// benchmarks/navigateur/pas.cpp — le pas de temps mesuré dans le navigateur :
// la charge de benchmarks/evolution.cpp (601 pendules, 601 pas par tic),
// quatre tics par mesure, avec l'horloge de la page. Écrit la médiane et le minimum
// en nanosecondes par pendule et par pas ; benchmarks/navigateur/mesure.mjs
// les lit dans la console et les met à côté de la mesure native.
// Construit seulement par Emscripten (vorn2pas.html).
#include <algorithm> // sort()
#include <chrono>    // steady_clock : performance.now() dans le navigateur
#include <cstdio>    // printf()
#include <vector>

#include "benchmarks/charge.h" // Charge, PENDULES, PAS

constexpr int MESURES = 60;          // chacune de TICS_PAR_MESURE tics : l'horloge
constexpr int TICS_PAR_MESURE = 4;   // d'une page ne compte que par 0,1 ms
constexpr double MISE_EN_REGIME = 2; // s de tics d'abord : le navigateur recompile
                                     // le code chaud en optimisé, en tâche de fond

int main()
{
    using horloge = std::chrono::steady_clock;
    Charge charge;
    const auto depart = horloge::now();
    while (std::chrono::duration<double>(horloge::now() - depart).count() < MISE_EN_REGIME)
        systemeEvolution(&charge.s, PAS);
    std::vector<double> mesures;
    for (int mesure = 0; mesure < MESURES; mesure++) {
        const auto debut = horloge::now();
        for (int tic = 0; tic < TICS_PAR_MESURE; tic++)
            systemeEvolution(&charge.s, PAS);
        const std::chrono::duration<double, std::nano> duree = horloge::now() - debut;
        mesures.push_back(duree.count() / (double(PENDULES) * PAS * TICS_PAR_MESURE));
    }
    std::sort(mesures.begin(), mesures.end());
    std::printf("ns_par_pendule_pas mediane %.3f minimum %.3f tics %d\n", mesures[MESURES / 2],
                mesures[0], MESURES * TICS_PAR_MESURE);
    return 0;
}
