// benchmarks/charge.h — la chaîne la plus chargée d'un tic, mesurée sur le
// bureau (benchmarks/evolution.cpp) et dans le navigateur
// (benchmarks/navigateur/pas.cpp) : les deux chiffres parlent du même travail.
#pragma once

#include <cstddef> // size_t
#include <vector>

#include "modele/changement.h"
#include "modele/console.h"    // consoleChoisit(), CONSOLE_MUETTE
#include "modele/parametres.h" // les plus fortes charges, modes nommés
#include "modele/systeme.h"

constexpr int PENDULES = PARAMETRE_NOMBRE.maximum;
constexpr int PAS = PARAMETRE_DUREE.maximum;

// La chaîne la plus chargée : sinus, périodique, courant appliqué,
// dissipation uniforme, presque debout, un fluxon en route.
struct Charge {
    systeme s{};
    Charge()
    {
        systemeInitialise(&s, parametreDefaut(&PARAMETRE_DT), PENDULES, EQUATION_SINUS,
                          PARAMETRE_SOLITON.defaut);
        systemeCreation(&s);
        // Les messages des changements n'ont rien à faire dans les mesures.
        const destinationConsole avant = consoleDestination();
        consoleChoisit(&CONSOLE_MUETTE);
        changeModeDissipation(&s, DISSIPATION_UNIFORME);
        changeLibreFixe(&s, LIMITES_PERIODIQUES);
        systemeInitialisePosition(&s, 5);
        changeFluxon(&s, 1);
        consoleChoisit(&avant);
        s.moteurs.etatJosephson = 1;
    }
    ~Charge()
    {
        const destinationConsole avant = consoleDestination();
        consoleChoisit(&CONSOLE_MUETTE);
        systemeSuppression(&s);
        consoleChoisit(&avant);
    }
    // Les angles que verra sin pendant un tic, pas par pas, dans l'ordre de
    // la chaîne ; la chaîne avance d'un tic, un pas à la fois (à un bornage
    // de tours entiers près, les angles du tic lui-même).
    std::vector<double> anglesDUnTic()
    {
        std::vector<double> angles;
        angles.reserve(static_cast<size_t>(PENDULES) * PAS);
        for (int pas = 0; pas < PAS; pas++) {
            angles.insert(angles.end(), s.chaine.actuel, s.chaine.actuel + s.chaine.nombre);
            systemeEvolution(&s, 1);
        }
        return angles;
    }
};
