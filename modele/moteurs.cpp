// modele/moteurs.cpp — le pas de temps et les moteurs : courant Josephson,
// générateur du premier pendule, injection d'un fluxon ; accesseurs
// validants, commandes et bornage de l'horloge.
#include "modele/moteurs.h"

#include "modele/console.h"    // consoleSortie()
#include "modele/constantes.h" // DEUXPI
#include "modele/parametres.h" // défauts, bornes et modes du générateur

#include <cmath> // sin(), fabs(), trunc(), isfinite()

// Keeps the clock, the generator, the Josephson current and the fluxon injection in one moteurs
// structure that every function here receives. The validating setters store an accepted value and
// return 0, or put the default back and return 1; the on/off switch of the current refuses
// nothing. The commands change a running state and leave a value as it was when the new one would
// pass its limits. At run time moteursSignal turns chrono and phi into a sample, and moteursJauge
// brings both back by whole turns so that the float phase keeps its precision. Set dt and
// frequence before moteurInitialiseFluxon, which derives its step from them.
int moteursInitialise(moteurs *m, float dt)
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
    return 0;
}

// Accesseurs validants

int moteursInitialiseDt(moteurs *m, float dt)
{
    if (parametreAccepte(&PARAMETRE_DT, dt)) {
        m->dt = dt;
        consoleSortie("(*moteurs).dt = %f\n", m->dt);
        return 0;
    }
    // A refused value does not leave the former dt in place: the default replaces it, and the 1
    // returned is the caller's sign that this happened. The other setters that can refuse follow
    // the same rule.
    m->dt = parametreDefaut(&PARAMETRE_DT);
    consoleSortie("ERREUR moteursInitialiseDt(%f) (*moteurs).dt = %f\n", dt, m->dt);
    return 1;
}

int moteursInitialiseChrono(moteurs *m, float chrono)
{
    // Une horloge infinie ou NaN rendrait le signal et son bornage insensés.
    if (parametreAccepte(&PARAMETRE_CHRONO, chrono)) {
        m->chrono = chrono;
        consoleSortie("(*moteurs).chrono = %f\n", m->chrono);
        return 0;
    }
    m->chrono = parametreDefaut(&PARAMETRE_CHRONO);
    consoleSortie("ERREUR moteursInitialiseChrono(%f) (*moteurs).chrono = %f\n", chrono, m->chrono);
    return 1;
}

int moteursInitialiseGenerateur(moteurs *m, int generateur)
{
    if (parametreEntierAccepte(&PARAMETRE_GENERATEUR, generateur)) {
        m->generateur = generateur;
        consoleSortie("(*moteurs).generateur = %d\n", m->generateur);
        return 0;
    }
    m->generateur = PARAMETRE_GENERATEUR.defaut;
    consoleSortie("ERREUR moteursInitialiseGenerateur(%d) (*moteurs).generateur = %d\n", generateur,
                  m->generateur);
    return 1;
}

int moteursInitialiseAmplitude(moteurs *m, float amplitude)
{
    if (parametreAccepte(&PARAMETRE_AMPLITUDE, amplitude)) {
        m->amplitude = amplitude;
        consoleSortie("(*moteurs).amplitude = %f\n", m->amplitude);
        return 0;
    }
    m->amplitude = parametreDefaut(&PARAMETRE_AMPLITUDE);
    consoleSortie("ERREUR moteursInitialiseAmplitude(%f) (*moteurs).amplitude = %f\n", amplitude,
                  m->amplitude);
    return 1;
}

int moteursInitialiseFrequence(moteurs *m, float frequence)
{
    if (parametreAccepte(&PARAMETRE_FREQUENCE, frequence)) {
        // phi is not adjusted here, so with a clock other than zero the signal may jump.
        // moteursChangeFrequence is the one that keeps the phase continuous.
        m->frequence = frequence;
        consoleSortie("(*moteurs).frequence = %f\n", m->frequence);
        return 0;
    }
    m->frequence = parametreDefaut(&PARAMETRE_FREQUENCE);
    consoleSortie("ERREUR (*moteurs).frequence = %f\n", m->frequence);
    return 1;
}

int moteursInitialisePhi(moteurs *m, float phi)
{
    if (parametreAccepte(&PARAMETRE_PHI, phi)) {
        m->phi = phi;
        consoleSortie("(*moteurs).phi = %f\n", m->phi);
        return 0;
    }
    m->phi = parametreDefaut(&PARAMETRE_PHI);
    consoleSortie("ERREUR moteursInitialise(%f) (*moteurs).phi = %f\n", phi, m->phi);
    return 1;
}

int moteursInitialiseEtatJosephson(moteurs *m, int etat)
{
    // 1 allume, tout le reste éteint.
    m->etatJosephson = (etat == PARAMETRE_ETAT_JOSEPHSON.maximum)
                           ? PARAMETRE_ETAT_JOSEPHSON.maximum
                           : PARAMETRE_ETAT_JOSEPHSON.minimum;
    consoleSortie("(*moteurs).etatJosephson = %d\n", m->etatJosephson);
    return 0;
}

int moteursInitialiseCourant(moteurs *m, float courant)
{
    // Les bornes sont celles de la valeur absolue.
    if (parametreAccepte(&PARAMETRE_COURANT, std::fabs(courant))) {
        // The signed value is stored although its magnitude was tested: the sign carries the
        // direction of the current, so -x is accepted whenever x is.
        m->courantJosephson = courant;
        consoleSortie("(*moteurs).courantJosephson = %f\n", m->courantJosephson);
        return 0;
    }
    m->courantJosephson = parametreDefaut(&PARAMETRE_COURANT);
    consoleSortie("ERREUR moteursInitialiseCourant(%f) (*moteurs).courantJosephson = %f\n", courant,
                  m->courantJosephson);
    return 1;
}

int moteursInitialiseFluxon(moteurs *m, int fluxon)
{
    if (parametreEntierAccepte(&PARAMETRE_FLUXON, fluxon)) {
        // Only the flag changes. deltaDephasage and dephasage have their own setters, so an
        // injection under way can be restored field by field, whereas moteurInitialiseFluxon
        // starts a new one from zero.
        m->fluxon = fluxon;
        consoleSortie("(*moteurs).fluxon = %d\n", m->fluxon);
        return 0;
    }
    m->fluxon = PARAMETRE_FLUXON.defaut;
    consoleSortie("ERREUR moteursInitialiseFluxon(%d) (*moteurs).fluxon = %d\n", fluxon, m->fluxon);
    return 1;
}

int moteursInitialiseDeltaDephasage(moteurs *m, float delta)
{
    if (parametreAccepte(&PARAMETRE_DELTA_DEPHASAGE, delta)) {
        m->deltaDephasage = delta;
        consoleSortie("(*moteurs).deltaDephasage = %f\n", m->deltaDephasage);
        return 0;
    }
    m->deltaDephasage = parametreDefaut(&PARAMETRE_DELTA_DEPHASAGE);
    consoleSortie("ERREUR moteursInitialiseDeltaDephasage(%f) (*moteurs).deltaDephasage = %f\n",
                  delta, m->deltaDephasage);
    return 1;
}

int moteursInitialiseDephasage(moteurs *m, float dephasage)
{
    // Bornes exclues : l'injection en cours reste sous deux tours.
    if (parametreAccepte(&PARAMETRE_DEPHASAGE_INJECTE, dephasage)) {
        m->dephasage = dephasage;
        consoleSortie("(*moteurs).dephasage = %f\n", m->dephasage);
        return 0;
    }
    m->dephasage = parametreDefaut(&PARAMETRE_DEPHASAGE_INJECTE);
    consoleSortie("ERREUR moteursInitialiseDephasage(%f) (*moteurs).dephasage = %f\n", dephasage,
                  m->dephasage);
    return 1;
}

// Courant Josephson

int moteursSensCourant(moteurs *m, int sens)
{
    // Going through the magnitude makes the call repeatable: -0.5 with sens = 1 gives 0.5, and a
    // second identical call still gives 0.5. A sens of 0 counts as negative.
    const float module = std::fabs(m->courantJosephson);
    m->courantJosephson = (sens > 0) ? module : -module;
    return 0;
}

int moteursChangeCourant(moteurs *m, float facteur)
{
    // The product is formed in double so that the limit is tested before rounding to float. The
    // test bears on the magnitude while c keeps its sign, so a positive factor preserves the
    // direction. A current of zero stays at zero whatever finite factor is applied.
    const double c = static_cast<double>(facteur) * m->courantJosephson;
    const double module = std::fabs(c);
    if (parametreChange(&PARAMETRE_COURANT, module)) // bornes comprises
        m->courantJosephson = static_cast<float>(c);
    else
        consoleSortie("Courant Josephson limite atteint. ");
    consoleSortie("Courant Josephson = %6.3f\n", m->courantJosephson);
    return 0;
}

// Générateur

int moteursChangeGenerateur(moteurs *m, int mode)
{
    // The phase restarts before mode is examined, so even a mode that matches none of the branches
    // resets the clock and phi, while generateur keeps its value. The toggle switches off
    // whichever mode is running, and from the off state it starts the sine, not the mode used
    // before.
    m->chrono = 0.0f;
    m->phi = 0.0f;
    if (mode == GENERATEUR_BASCULE)
        m->generateur = (m->generateur != GENERATEUR_ETEINT) ? GENERATEUR_ETEINT : GENERATEUR_SINUS;
    else if (mode >= GENERATEUR_ETEINT && mode <= GENERATEUR_CARRE)
        m->generateur = mode;
    else if (mode == GENERATEUR_IMPULSION)
        moteursImpulsion(m);
    consoleSortie("etat générateur %d\n", m->generateur);
    return 0;
}

int moteursImpulsion(moteurs *m)
{
    // The pulse ends when the raw phase exceeds one turn, so it has to start from zero. With a phi
    // of 6 left over, moteursSignal would stop it after barely 0.28 rad.
    m->generateur = GENERATEUR_IMPULSION;
    m->chrono = 0.0f;
    m->phi = 0.0f;
    consoleSortie("impulsion\n");
    return 0;
}

int moteursChangeAmplitude(moteurs *m, float facteur)
{
    const double a = static_cast<double>(facteur) * m->amplitude;
    if (parametreChange(&PARAMETRE_AMPLITUDE, a))
        m->amplitude = static_cast<float>(a);
    else
        consoleSortie("Amplitude limite atteinte. ");
    consoleSortie("Amplitude générateur = %6.3f\n", m->amplitude);
    return 0;
}

int moteursChangeFrequence(moteurs *m, float facteur)
{
    const double f = static_cast<double>(facteur) * m->frequence;
    if (parametreChange(&PARAMETRE_FREQUENCE, f)) {
        // The current phase must be taken before frequence is overwritten. With frequence 1,
        // chrono 0.25 and phi 0 it is 1.571; doubling the frequency gives phi = 1.571 - 3.142 =
        // -1.571, and the signal again reads 3.142 - 1.571 = 1.571.
        const float phase = static_cast<float>(DEUXPI * m->frequence * m->chrono + m->phi);
        m->frequence = static_cast<float>(f);
        // Phase recalée avec la fréquence rangée, celle que lira le signal :
        // ainsi le signal ne saute pas.
        m->phi = static_cast<float>(phase + m->chrono * (-DEUXPI * m->frequence));
    } else {
        consoleSortie("Fréquence limite atteinte. ");
    }
    consoleSortie("Fréquence générateur = %6.3f\n", m->frequence);
    return 0;
}

int moteursAfficheChrono(const moteurs *m)
{
    consoleSortie("(*moteurs).chrono = %6.3f\n", m->chrono);
    return 0;
}

// Injection d'un fluxon

int moteurInitialiseFluxon(moteurs *m, int n)
{
    // Zero leaves an injection under way untouched. Otherwise the step is fixed from the present
    // dt and frequence: dt = 0.01 and frequence = 0.5 give 0.0314 rad, hence 200 steps for one
    // turn. A later change of frequency does not alter it.
    if (n == 0)
        return 0;
    // Un tour en une période du générateur, qu'il tourne ou non.
    m->deltaDephasage = static_cast<float>(DEUXPI * n * m->dt * m->frequence);
    // The flag is 1 for either sign of n; the direction lives only in the sign of deltaDephasage.
    // Starting again during an injection also restarts the running total.
    m->fluxon = 1;
    m->dephasage = 0.0f;
    consoleSortie("moteurInitialiseFluxon(moteurs, fluxon)\n");
    return 0;
}

// Pas de temps

float moteursSignal(moteurs *m)
{
    // The off mode is not tested here: the sine is computed for it as well, so the caller has to
    // look at generateur. In square mode a sine of exactly zero falls on the negative side, so a
    // positive amplitude gives -amplitude just after a phase reset.
    const float theta = static_cast<float>(DEUXPI * m->frequence * m->chrono + m->phi);
    const float s = static_cast<float>(m->amplitude * std::sin(static_cast<double>(theta)));
    if (m->generateur == GENERATEUR_CARRE)
        return (s > 0.0f) ? m->amplitude : -m->amplitude;
    // The sample is already computed when the pulse is switched off, so this call still returns
    // it: a theta of 6.3 gives about 0.017 times the amplitude.
    if (m->generateur == GENERATEUR_IMPULSION && theta > DEUXPI)
        m->generateur = GENERATEUR_ETEINT; // l'impulsion dure une période
    return s;
}

int moteursJauge(moteurs *m)
{
    // Une impulsion se termine sur sa phase brute : la ramener d'un tour la
    // prolongerait d'une période.
    if (m->generateur == GENERATEUR_IMPULSION)
        return 0;

    // Chaque boucle s'arrête aussi quand un tour ne change plus la valeur
    // (valeur immense ou infinie) ; un NaN n'y entre pas.
    while (m->phi > DEUXPI) {
        // Removing a whole turn leaves the sine unchanged: 7.0 becomes about 0.717. Values between
        // minus one and plus one turn stay as they are, so phi may remain negative.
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

    // phi is already bounded at this point; a clock that is not finite has no number of turns to
    // remove and keeps its value.
    if (!std::isfinite(m->chrono))
        return 0;
    const float w = static_cast<float>(DEUXPI * m->frequence * m->chrono);
    // With frequence 0.5 and chrono 5, w is 15.7, k is 2 and the clock becomes 5 - 2/0.5 = 1,
    // exactly two turns less. A zero frequency gives w = 0 and never reaches the division.
    if (w > DEUXPI || w < -DEUXPI) {
        // Nombre de tours gardé en double : aucune conversion hors limites.
        const double k = std::trunc(w / DEUXPI);
        // The side is recorded before the clock moves, because the loop below decides its end by
        // the sign the phase had at the start.
        const bool positif = w > DEUXPI;
        for (;;) {
            const float chrono = static_cast<float>(m->chrono - k / m->frequence);
            if (chrono == m->chrono || !std::isfinite(chrono))
                break;
            m->chrono = chrono;
            // The test uses the clock as rounded and stored, since that rounding can leave
            // slightly more than one turn; another pass then removes k turns again.
            const double tours = static_cast<double>(m->frequence) * m->chrono;
            if (positif ? tours <= 1.0 : tours >= -1.0)
                break;
        }
    }
    return 0;
}

int moteursFinFluxon(moteurs *m)
{
    // The running total goes back to zero with the flag, while deltaDephasage keeps its last
    // value.
    m->dephasage = 0.0f;
    m->fluxon = 0;
    return 0;
}
