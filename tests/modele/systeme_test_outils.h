// tests/modele/systeme_test_outils.h — aides des essais du système : système
// construit et libéré sans bruit, moteurs par défaut.
#pragma once

#include "commun.h"

#include "modele/changement.h"
#include "modele/parametres.h"
#include "modele/systeme.h"

// Les moteurs tels que les laisse leur initialisation, pour le pas dt.
inline void verifieMoteursParDefaut(const moteurs &m, float dt)
{
    EXPECT_EQ(dt, m.dt);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_CHRONO), m.chrono);
    EXPECT_EQ(GENERATEUR_ETEINT, m.generateur);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_AMPLITUDE), m.amplitude);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_FREQUENCE), m.frequence);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_PHI), m.phi);
    EXPECT_EQ(PARAMETRE_ETAT_JOSEPHSON.defaut, m.etatJosephson);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_COURANT), m.courantJosephson);
    EXPECT_EQ(PARAMETRE_FLUXON.defaut, m.fluxon);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_DELTA_DEPHASAGE), m.deltaDephasage);
    EXPECT_EQ(parametreDefaut(&PARAMETRE_DEPHASAGE_INJECTE), m.dephasage);
}

// Les paramètres du programme démarré sans option, nombre, équation et
// solitons choisis.
inline void systemeParDefaut(systeme *s, int nombre = PARAMETRE_NOMBRE.defaut,
                             int equation = EQUATION_SINUS, int soliton = 0)
{
    systemeInitialise(s, parametreDefaut(&PARAMETRE_DT), nombre, equation, soliton);
}

// Un système construit, libéré à la fin de la portée.
struct SystemeEssai {
    systeme s{};
    std::string sortie; // ce qu'a écrit la mise en route

    // Création seule, comme systemeCreation la laisse.
    explicit SystemeEssai(int nombre = PARAMETRE_NOMBRE.defaut, int equation = EQUATION_SINUS,
                          int soliton = 0)
    {
        systemeParDefaut(&s, nombre, equation, soliton);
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
            changeModeDissipation(&s, DISSIPATION_UNIFORME);
            changeModeDissipation(&s, DISSIPATION_NULLE);
            changeCouplageDernier(&s);
            systemeInitialisePosition(&s, 9);
        });
    }

    // La chaîne, ses colonnes indicées comme les pendules.
    chaine &c()
    {
        return s.chaine;
    }
};
