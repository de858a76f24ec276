// tests/modele/systeme_test_outils.h — aides des essais du système : options
// remplies à la main, système construit et libéré sans bruit, accès indexé
// aux pendules.
#pragma once

#include "commun.h"

#include "modele/options.h"
#include "modele/changement.h"
#include "modele/systeme.h"

#include <vector>

// Options par défaut du programme, nombre, équation et solitons choisis.
inline options optionsEssai(int nombre = 150, int equation = 1, int soliton = 0)
{
    options o{};
    donneesOptions(&o);
    o.nombre = nombre;
    o.equation = equation;
    o.soliton = soliton;
    return o;
}

// Les moteurs tels que les laisse leur initialisation, pour le pas dt.
inline void verifieMoteursParDefaut(const moteurs &m, float dt)
{
    EXPECT_EQ(dt, m.dt);
    EXPECT_EQ(0.0f, m.chrono);
    EXPECT_EQ(0, m.generateur);
    EXPECT_EQ(0.77f, m.amplitude);
    EXPECT_EQ(2.4459968f, m.frequence);
    EXPECT_EQ(0.0f, m.phi);
    EXPECT_EQ(0, m.etatJosephson);
    EXPECT_EQ(2.4459968f, m.courantJosephson);
    EXPECT_EQ(0, m.fluxon);
    EXPECT_EQ(0.0f, m.deltaDephasage);
    EXPECT_EQ(0.0f, m.dephasage);
}

// Un système construit, libéré à la fin de la portée.
struct SystemeEssai {
    systeme s{};
    std::string sortie; // ce qu'a écrit la mise en route

    // Création seule, comme systemeCreation la laisse.
    explicit SystemeEssai(const options &o)
    {
        systemeInitialise(&s, &o);
        EXPECT_EQ(0, systemeCreation(&s));
    }
    ~SystemeEssai()
    {
        sortieDe([&] { systemeSuppression(&s); });
    }
    SystemeEssai(const SystemeEssai &) = delete;
    SystemeEssai &operator=(const SystemeEssai &) = delete;

    // La séquence de démarrage du programme, sortie gardée.
    void demarre()
    {
        sortie = sortieDe([&] {
            changeModeDissipation(&s, 1);
            changeModeDissipation(&s, 0);
            changeCouplageDernier(&s);
            systemeInitialisePosition(&s, 9);
        });
    }

    // Les pendules dans l'ordre de l'anneau depuis premier.
    std::vector<pendule *> pendules()
    {
        std::vector<pendule *> v;
        chaine *e = s.premier;
        if (e == nullptr)
            return v;
        do {
            v.push_back(&e->pendule);
            e = e->suivant;
        } while (e != s.premier);
        return v;
    }
};
