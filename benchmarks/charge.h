// benchmarks/charge.h — la chaîne la plus chargée d'un tic, mesurée sur le
// bureau (benchmarks/evolution.cpp) et dans le navigateur
// (benchmarks/navigateur/pas.cpp) : les deux chiffres parlent du même travail.
#pragma once

#include <cstddef> // size_t
#include <vector>

#include "modele/changement.h"
#include "modele/console.h" // consoleChoisit(), CONSOLE_MUETTE
#include "modele/options.h"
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
        options o{};
        donneesOptions(&o);
        o.nombre = PENDULES;
        systemeInitialise(&s, &o);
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
        systemeSuppression(&s); // l'anneau et les tableaux du pas
        consoleChoisit(&avant);
    }
    // Les angles que verra sin pendant un tic, pas par pas, dans l'ordre de
    // l'anneau ; la chaîne avance d'un tic.
    std::vector<double> anglesDUnTic()
    {
        std::vector<double> angles;
        angles.reserve(static_cast<size_t>(PENDULES) * PAS);
        for (int pas = 0; pas < PAS; pas++) {
            chaine *e = s.premier;
            do {
                angles.push_back(e->pendule.actuel);
                e = e->suivant;
            } while (e != s.premier);
            systemeCouplage(&s);
            systemeMouvement(&s);
            systemeIncremente(&s);
        }
        return angles;
    }
};
