// modele/moteurs.cpp — le pas de temps et les moteurs : courant Josephson,
// générateur du premier pendule, injection d'un fluxon ; accesseurs
// validants, commandes et bornage de l'horloge.
#include "modele/moteurs.h"

#include "modele/console.h"    // consoleSortie()
#include "modele/constantes.h" // DEUXPI
#include "modele/parametres.h" // défauts, bornes et modes du générateur
#include "modele/sinus.h"      // sinusDeterministe() : le signal mène la chaîne

#include <cmath> // fabs(), trunc(), isfinite()

void moteursInitialise(moteurs *m, float dt)
{
    m->dt = dt;
    m->chrono = parametreDefaut(&PARAMETRE_CHRONO);
    m->generateur = PARAMETRE_GENERATEUR.defaut;
    m->amplitude = parametreDefaut(&PARAMETRE_AMPLITUDE);
    m->frequence = parametreDefaut(&PARAMETRE_FREQUENCE);
    m->phi = parametreDefaut(&PARAMETRE_PHI);
    m->etatJosephson = PARAMETRE_ETAT_JOSEPHSON.defaut;
    m->courantJosephson = parametreDefaut(&PARAMETRE_COURANT);
    m->fluxon = PARAMETRE_FLUXON.defaut;
    m->deltaDephasage = parametreDefaut(&PARAMETRE_DELTA_DEPHASAGE);
    m->dephasage = parametreDefaut(&PARAMETRE_DEPHASAGE_INJECTE);
}

// Accesseurs validants : celui de la table, sur le membre des moteurs.

static statutValeur moteursInitialiseReel(const parametreReel *p, float *membre, float x)
{
    // Aucun paramètre des moteurs n'a de bornes par pendule.
    return parametreInitialiseReel(p, membre, x, PARAMETRE_NOMBRE.defaut);
}

statutValeur moteursInitialiseDt(moteurs *m, float dt)
{
    return moteursInitialiseReel(&PARAMETRE_DT, &m->dt, dt);
}

statutValeur moteursInitialiseChrono(moteurs *m, float chrono)
{
    return moteursInitialiseReel(&PARAMETRE_CHRONO, &m->chrono, chrono);
}

statutValeur moteursInitialiseGenerateur(moteurs *m, int generateur)
{
    return parametreInitialiseEntier(&PARAMETRE_GENERATEUR, &m->generateur, generateur);
}

statutValeur moteursInitialiseAmplitude(moteurs *m, float amplitude)
{
    return moteursInitialiseReel(&PARAMETRE_AMPLITUDE, &m->amplitude, amplitude);
}

statutValeur moteursInitialiseFrequence(moteurs *m, float frequence)
{
    return moteursInitialiseReel(&PARAMETRE_FREQUENCE, &m->frequence, frequence);
}

statutValeur moteursInitialisePhi(moteurs *m, float phi)
{
    return moteursInitialiseReel(&PARAMETRE_PHI, &m->phi, phi);
}

statutValeur moteursInitialiseEtatJosephson(moteurs *m, int etat)
{
    return parametreInitialiseEntier(&PARAMETRE_ETAT_JOSEPHSON, &m->etatJosephson, etat);
}

statutValeur moteursInitialiseCourant(moteurs *m, float courant)
{
    return moteursInitialiseReel(&PARAMETRE_COURANT, &m->courantJosephson, courant);
}

statutValeur moteursInitialiseFluxon(moteurs *m, int fluxon)
{
    return parametreInitialiseEntier(&PARAMETRE_FLUXON, &m->fluxon, fluxon);
}

statutValeur moteursInitialiseDeltaDephasage(moteurs *m, float delta)
{
    return moteursInitialiseReel(&PARAMETRE_DELTA_DEPHASAGE, &m->deltaDephasage, delta);
}

statutValeur moteursInitialiseDephasage(moteurs *m, float dephasage)
{
    return moteursInitialiseReel(&PARAMETRE_DEPHASAGE_INJECTE, &m->dephasage, dephasage);
}

// Courant Josephson

void moteursSensCourant(moteurs *m, int sens)
{
    const float module = std::fabs(m->courantJosephson);
    m->courantJosephson = (sens > 0) ? module : -module;
}

statutValeur moteursChangeCourant(moteurs *m, float facteur)
{
    return parametreChangeReel(&PARAMETRE_COURANT, &m->courantJosephson, facteur,
                               PARAMETRE_NOMBRE.defaut);
}

// Générateur

void moteursChangeGenerateur(moteurs *m, int mode)
{
    m->chrono = 0.0f;
    m->phi = 0.0f;
    if (mode == GENERATEUR_BASCULE)
        m->generateur = (m->generateur != GENERATEUR_ETEINT) ? GENERATEUR_ETEINT : GENERATEUR_SINUS;
    else if (mode >= GENERATEUR_ETEINT && mode <= GENERATEUR_CARRE)
        m->generateur = mode;
    else if (mode == GENERATEUR_IMPULSION)
        moteursImpulsion(m);
    consoleSortie("etat générateur %d\n", m->generateur);
}

void moteursImpulsion(moteurs *m)
{
    m->generateur = GENERATEUR_IMPULSION;
    m->chrono = 0.0f;
    m->phi = 0.0f;
    consoleSortie("impulsion\n");
}

statutValeur moteursChangeAmplitude(moteurs *m, float facteur)
{
    return parametreChangeReel(&PARAMETRE_AMPLITUDE, &m->amplitude, facteur,
                               PARAMETRE_NOMBRE.defaut);
}

statutValeur moteursChangeFrequence(moteurs *m, float facteur)
{
    const float phase = static_cast<float>(DEUXPI * m->frequence * m->chrono + m->phi);
    const statutValeur statut =
        parametreChangeReel(&PARAMETRE_FREQUENCE, &m->frequence, facteur, PARAMETRE_NOMBRE.defaut);
    // Phase recalée avec la fréquence rangée, celle que lira le signal :
    // ainsi le signal ne saute pas.
    if (statut == VALEUR_PRISE)
        m->phi = static_cast<float>(phase + m->chrono * (-DEUXPI * m->frequence));
    return statut;
}

void moteursAfficheChrono(const moteurs *m)
{
    consoleSortie("(*moteurs).chrono = %6.3f\n", static_cast<double>(m->chrono));
}

// Injection d'un fluxon

void moteursInjecteFluxon(moteurs *m, int n)
{
    if (n == 0)
        return;
    // Un tour en une période du générateur, qu'il tourne ou non.
    m->deltaDephasage = static_cast<float>(DEUXPI * n * m->dt * m->frequence);
    m->fluxon = 1;
    m->dephasage = 0.0f;
    consoleSortie("moteurInitialiseFluxon(moteurs, fluxon)\n"); // le texte historique
}

// Pas de temps

float moteursCourant(const moteurs *m)
{
    return static_cast<float>(static_cast<double>(m->dt) *
                              (static_cast<double>(m->courantJosephson) * m->dt) *
                              m->etatJosephson);
}

float moteursSignal(moteurs *m)
{
    const float theta = static_cast<float>(DEUXPI * m->frequence * m->chrono + m->phi);
    const float s =
        static_cast<float>(m->amplitude * sinusDeterministe(static_cast<double>(theta)));
    if (m->generateur == GENERATEUR_CARRE)
        return (s > 0.0f) ? m->amplitude : -m->amplitude;
    if (m->generateur == GENERATEUR_IMPULSION && theta > DEUXPI)
        m->generateur = GENERATEUR_ETEINT; // l'impulsion dure une période
    return s;
}

bool moteursIncremente(moteurs *m)
{
    m->chrono = static_cast<float>(static_cast<double>(m->chrono) + m->dt);
    if (m->fluxon == 0)
        return false;
    m->dephasage = static_cast<float>(static_cast<double>(m->dephasage) + m->deltaDephasage);
    if (m->dephasage > DEUXPI || m->dephasage < -DEUXPI) {
        moteursFinFluxon(m); // le tour est fait : ce pas n'ajoute rien
        return false;
    }
    return true;
}

void moteursJauge(moteurs *m)
{
    // Une impulsion se termine sur sa phase brute : la ramener d'un tour la
    // prolongerait d'une période.
    if (m->generateur == GENERATEUR_IMPULSION)
        return;

    // Chaque boucle s'arrête aussi quand un tour ne change plus la valeur
    // (valeur immense ou infinie) ; un NaN n'y entre pas.
    while (m->phi > DEUXPI) {
        const float phi = static_cast<float>(m->phi - DEUXPI);
        if (phi == m->phi)
            break;
        m->phi = phi;
    }
    while (m->phi < -DEUXPI) {
        const float phi = static_cast<float>(m->phi + DEUXPI);
        if (phi == m->phi)
            break;
        m->phi = phi;
    }

    if (!std::isfinite(m->chrono))
        return;
    const float w = static_cast<float>(DEUXPI * m->frequence * m->chrono);
    if (w > DEUXPI || w < -DEUXPI) {
        // Nombre de tours gardé en double : aucune conversion hors limites.
        const double k = std::trunc(w / DEUXPI);
        const bool positif = w > DEUXPI;
        for (;;) {
            const float chrono = static_cast<float>(m->chrono - k / m->frequence);
            if (chrono == m->chrono || !std::isfinite(chrono))
                break;
            m->chrono = chrono;
            const double tours = static_cast<double>(m->frequence) * m->chrono;
            if (positif ? tours <= 1.0 : tours >= -1.0)
                break;
        }
    }
}

void moteursFinFluxon(moteurs *m)
{
    m->dephasage = 0.0f;
    m->fluxon = 0;
}
