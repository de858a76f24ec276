// modele/systeme.cpp — le système : paramètres, anneau des pendules, motifs
// de positions, accesseurs validants et pas de temps de Verlet.
//
// Équation du mouvement du pendule p, de voisins q = p.precedent et
// r = p.suivant (coefficients déjà multipliés par dt ou dt²) :
//
//   forceCouplage = (actuel - q.actuel + q.dephasage) q.kapa
//                 + (actuel - r.actuel - dephasage) kapa
//   force         = gamma sin(actuel)          (equation 1 ; gamma actuel en 2,
//                                               rien en 3 et 4)
//                 + forceCouplage
//                 + (actuel - ancien) alpha    (dissipation)
//                 + courant                    (dt² courantJosephson, s'il est appliqué)
//
// avec kapa = -c dt²/masse, gamma = -gravitation dt²/longueur,
// alpha = -d dt/(masse longueur). Schéma de Verlet en position :
//
//   nouveau = (force + 2 actuel) - ancien
//   puis ancien = actuel, actuel = nouveau.
#include "modele/systeme.h"

#include "modele/options.h" // options : dt, nombre, equation, soliton
#include "modele/constantes.h"  // DEUXPI, PI, DEPHASAGE_MAX, NOMBRE_MIN, NOMBRE_MAX
#include "modele/console.h"     // consoleSortie()

#include <cmath>   // trunc(), isfinite()
#include <cstdlib> // free()

// Couplage par défaut, rapporté au nombre de pendules.
static constexpr double COUPLAGE_PAR_PENDULE = 3.144852937738107;
static constexpr float DISSIPATION_DEFAUT = 3.316459f;
static constexpr float GRAVITATION_DEFAUT = 9.81f;
static constexpr int NOMBRE_DEFAUT = 150;

// Valeur comprise entre deux bornes incluses, arrondies en float comme elle ;
// un NaN échoue aux deux comparaisons.
static bool entre(float x, double bas, double haut)
{
    return x >= static_cast<float>(bas) && x <= static_cast<float>(haut);
}

int systemeInitialise(systeme *s, const options *o)
{
    moteursInitialise(&s->moteurs, o->dt);
    s->nombre = o->nombre;
    s->equation = o->equation;
    s->dephasage = static_cast<float>(2.0 * o->soliton * PI);
    s->libreFixe = 1;
    s->masse = 1.0f;
    s->longueur = 1.0f;
    s->couplage = static_cast<float>(s->nombre * COUPLAGE_PAR_PENDULE);
    s->gravitation = GRAVITATION_DEFAUT;
    s->modeDissipation = 0;
    s->dissipation = DISSIPATION_DEFAUT;
    return 0;
}

// Création et suppression de l'anneau

int systemeCreation(systeme *s)
{
    s->premier = chaineCreation(s->nombre);
    if (s->premier == nullptr)
        return 1;
    // Un anneau incomplet ne sert à rien : tout est rendu.
    const int attendu = (s->nombre > 1) ? s->nombre : 1;
    if (chaineLongueur(s->premier) < attendu) {
        chaineSuppression(s->premier);
        std::free(s->premier);
        s->premier = nullptr;
        return 1;
    }
    systemeInitialisePendules(s);
    systemeExtremiteAbsorbante(s);
    return 0;
}

int systemeInitialisePendules(systeme *s)
{
    chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    chaine *e = premier;
    do {
        pendule *p = &e->pendule;
        // La forme reçoit d'abord la dissipation : alpha est uniforme.
        penduleInitialiseParametres(p, s->masse, s->longueur, s->dissipation);
        penduleCoefficients(p, s->couplage, s->gravitation, s->moteurs.dt);
        penduleInitialisePosition(p, 0.0f, 0.0f);
        penduleInitialiseDephasage(p, 0.0f);
        e = e->suivant;
    } while (e != premier);
    premier->pendule.dephasage = s->dephasage;
    return 0;
}

int systemeExtremiteAbsorbante(systeme *s)
{
    chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    const int k = s->nombre / 6;
    chaine *dernier = premier->precedent;
    chaine *e = dernier;
    int j = 0;
    do {
        // Rampe sur le dernier sixième, la plus forte au bout.
        e->pendule.formeDissipation =
            (j < k) ? static_cast<float>((1.001 - static_cast<double>(j) / k) * 2.1) : 0.0f;
        j++;
        e = e->precedent;
    } while (e != dernier);
    return 0;
}

int systemeSuppression(systeme *s)
{
    if (s->premier != nullptr) {
        chaineSuppression(s->premier);
        std::free(s->premier);
        s->premier = nullptr;
    }
    consoleSortie("Système supprimé\n");
    return 0;
}

// Motifs de positions initiales

int systemeInitialisePosition(systeme *s, int n)
{
    float x = 0.0f;
    switch (n) {
    case 2: x = 1.0f; break;
    case 3: x = 2.0f; break;
    case 4: x = static_cast<float>(PI - 0.01); break;
    case 5: x = static_cast<float>(PI - 0.2); break;
    case 6: x = static_cast<float>(PI - 0.3); break;
    case 7: x = static_cast<float>(PI - 0.4); break;
    case 8: x = static_cast<float>(PI - 0.5); break;
    case 9: x = 3.0f; break;
    default: x = 0.0f; break;
    }
    chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    chaine *e = premier;
    do {
        // Vitesse infime à l'extrémité absorbante, ce qu'en garde l'arrondi.
        const float a = static_cast<float>(x + (-1e-7) * e->pendule.formeDissipation);
        penduleInitialisePosition(&e->pendule, a, x);
        e = e->suivant;
    } while (e != premier);
    return 0;
}

// Accesseurs validants

int systemeInitialiseEquation(systeme *s, int equation)
{
    if (equation >= 1 && equation <= 4) {
        s->equation = equation;
        consoleSortie("(*systeme).equation = %d\n", s->equation);
        return 0;
    }
    s->equation = 1;
    consoleSortie("ERREUR systemeInitialiseEquation(%d) (*systeme).equation = %d\n", equation,
                  s->equation);
    return 1;
}

int systemeInitialiseDephasage(systeme *s, float dephasage)
{
    if (entre(dephasage, -DEPHASAGE_MAX, DEPHASAGE_MAX)) {
        s->dephasage = dephasage;
        consoleSortie("(*systeme).dephasage = %f\n", s->dephasage);
        return 0;
    }
    s->dephasage = 0.0f;
    consoleSortie("ERREUR systemeInitialise(%f) (*systeme).dephasage = %f\n", dephasage,
                  s->dephasage);
    return 1;
}

int systemeInitialiseCouplage(systeme *s, float couplage)
{
    int n = s->nombre;
    if (n < NOMBRE_MIN || n > NOMBRE_MAX) {
        consoleSortie("ERREUR systemeInitialise() (*systeme).nombre = %d\n", s->nombre);
        n = NOMBRE_DEFAUT;
    }
    const double parPendule = static_cast<double>(couplage) / n;
    if (parPendule >= 0.099 && parPendule <= 99.9) {
        s->couplage = couplage;
        consoleSortie("(*systeme).couplage = %f\n", s->couplage);
        return 0;
    }
    s->couplage = static_cast<float>(COUPLAGE_PAR_PENDULE * n);
    consoleSortie("ERREUR systemeInitialiseCouplage(%f) (*systeme).couplage = %f\n", couplage,
                  s->couplage);
    return 1;
}

int systemeInitialiseModeDissipation(systeme *s, int mode)
{
    if (mode >= 0 && mode <= 2) {
        s->modeDissipation = mode;
        consoleSortie("(*systeme).modeDissipation = %d\n", s->modeDissipation);
        return 0;
    }
    s->modeDissipation = 0;
    consoleSortie("ERREUR systemeInitialiseModeDissipation(%d) (*systeme).modeDissipation = %d\n",
                  mode, s->modeDissipation);
    return 1;
}

int systemeInitialiseDissipation(systeme *s, float dissipation)
{
    if (entre(dissipation, 0.033, 333.3)) {
        s->dissipation = dissipation;
        consoleSortie("(*systeme).dissipation = %f\n", s->dissipation);
        return 0;
    }
    s->dissipation = DISSIPATION_DEFAUT;
    consoleSortie("ERREUR systemeInitialiseDissipation(%f) (*systeme).dissipation = %f\n",
                  dissipation, s->dissipation);
    return 1;
}

int systemeInitialiseLongueur(systeme *s, float longueur)
{
    // Le rendu suppose des pendules de longueur unité.
    if (longueur == 1.0f) {
        s->longueur = longueur;
        consoleSortie("(*systeme).longueur = %f\n", s->longueur);
        return 0;
    }
    s->longueur = 1.0f;
    consoleSortie("ERREUR systemeInitialiseLongueur(%f) (*systeme).longueur = %f\n", longueur,
                  s->longueur);
    return 1;
}

int systemeInitialiseMasse(systeme *s, float masse)
{
    if (entre(masse, 0.7, 77.7)) {
        s->masse = masse;
        consoleSortie("(*systeme).masse = %f\n", s->masse);
        return 0;
    }
    s->masse = 1.0f;
    consoleSortie("ERREUR systemeInitialiseMasse(%f) (*systeme).masse = %f\n", masse, s->masse);
    return 1;
}

int systemeInitialiseGravitation(systeme *s, float gravitation)
{
    if (entre(gravitation, 0.07, 77.7)) {
        s->gravitation = gravitation;
        consoleSortie("(*systeme).gravitation = %f\n", s->gravitation);
        return 0;
    }
    s->gravitation = GRAVITATION_DEFAUT;
    consoleSortie("ERREUR systemeInitialiseGravitation(%f) (*systeme).gravitation = %f\n",
                  gravitation, s->gravitation);
    return 1;
}

int systemeInitialiseNombre(systeme *s, int nombre)
{
    if (nombre >= NOMBRE_MIN && nombre <= NOMBRE_MAX) {
        s->nombre = nombre;
        consoleSortie("(*systeme).nombre = %d\n", s->nombre);
        return 0;
    }
    s->nombre = NOMBRE_DEFAUT;
    consoleSortie("ERREUR systemeInitialiseNombre(%d) (*systeme).nombre = %d\n", nombre, s->nombre);
    return 1;
}

int systemeInitialiseLibreFixe(systeme *s, int libreFixe)
{
    if (libreFixe >= 0 && libreFixe <= 4) {
        s->libreFixe = libreFixe;
        consoleSortie("(*systeme).libreFixe = %d\n", s->libreFixe);
        return 0;
    }
    s->libreFixe = 1;
    consoleSortie("ERREUR systemeInitialiseLibreFixe(%d) (*systeme).libreFixe = %d\n", libreFixe,
                  s->libreFixe);
    return 1;
}

// Évolution

// Force d'entraînement du courant, nulle s'il n'est pas appliqué.
static float systemeCourant(const moteurs *m)
{
    return static_cast<float>(static_cast<double>(m->dt) * (static_cast<double>(m->courantJosephson) * m->dt)
                              * m->etatJosephson);
}

// Horloge et injection du fluxon, la part des moteurs dans l'incrément.
static void systemeIncrementeMoteurs(systeme *s)
{
    moteurs *m = &s->moteurs;
    m->chrono = static_cast<float>(static_cast<double>(m->chrono) + m->dt);
    if (m->fluxon != 0) {
        m->dephasage = static_cast<float>(static_cast<double>(m->dephasage) + m->deltaDephasage);
        if (m->dephasage > DEUXPI || m->dephasage < -DEUXPI)
            moteursFinFluxon(m); // le tour est fait : ce pas n'ajoute rien
        else
            penduleAjouteDephasage(&s->premier->pendule, m->deltaDephasage);
    }
}

// Un pas entier en un seul parcours de l'anneau, au même résultat, bit pour
// bit, que couplage, mouvement puis incrément : le nouvel angle d'un pendule
// ne dépend que de sa force et de ses propres angles, et un pendule ne change
// d'angle actuel qu'une fois lu par ses deux voisins. Le premier, lu par le
// dernier, bouge et s'incrémente donc à la fin, le dernier aussi.
static void systemeUnPas(systeme *s)
{
    chaine *premier = s->premier;
    chaine *dernier = premier->precedent;
    moteurs *m = &s->moteurs;
    const float courant = systemeCourant(m);
    const float signal = moteursSignal(m);
    const int libreFixe = s->libreFixe;
    const int equation = s->equation;
    const bool premierTenu = libreFixe == 2 || libreFixe == 4;
    const bool dernierTenu = libreFixe == 2 || libreFixe == 3;

    penduleCouplage(&dernier->pendule, &premier->pendule, &premier->suivant->pendule);

    chaine *avant = premier;
    for (chaine *e = premier->suivant; e != premier; e = e->suivant) {
        penduleCouplage(&avant->pendule, &e->pendule, &e->suivant->pendule);
        if (e == dernier && dernierTenu)
            penduleInitialisePosition(&e->pendule, 0.0f, 0.0f);
        else
            penduleEvolution(&e->pendule, equation, courant);
        if (avant != premier)
            penduleIncremente(&avant->pendule);
        avant = e;
    }

    if (m->generateur != 0)
        penduleInitialisePosition(&premier->pendule, signal, signal);
    else if (premierTenu)
        penduleInitialisePosition(&premier->pendule, 0.0f, 0.0f);
    else
        penduleEvolution(&premier->pendule, equation, courant);

    systemeIncrementeMoteurs(s);
    penduleIncremente(&dernier->pendule);
    penduleIncremente(&premier->pendule);
}

void systemeEvolution(systeme *s, int count)
{
    if (s->premier == nullptr)
        return;
    for (int i = 0; i < count; i++) {
        if (s->premier->suivant != s->premier) {
            systemeUnPas(s);
        } else { // un pendule seul est à la fois premier et dernier
            systemeCouplage(s);
            systemeMouvement(s);
            systemeIncremente(s);
        }
    }
    if (s->moteurs.generateur != 0)
        moteursJauge(&s->moteurs);
    else
        systemeJauge(s);
}

int systemeCouplage(systeme *s)
{
    chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    // Toutes les forces viennent des angles actuels : rien ne bouge ici.
    chaine *e = premier;
    do {
        penduleCouplage(&e->precedent->pendule, &e->pendule, &e->suivant->pendule);
        e = e->suivant;
    } while (e != premier);
    return 0;
}

int systemeMouvement(systeme *s)
{
    chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    moteurs *m = &s->moteurs;
    const float courant = systemeCourant(m);
    // Calculé à chaque pas, même générateur éteint : il termine l'impulsion.
    const float signal = moteursSignal(m);

    chaine *dernier = premier->precedent;
    const int libreFixe = s->libreFixe;
    const int equation = s->equation;

    if (m->generateur != 0)
        penduleInitialisePosition(&premier->pendule, signal, signal);
    else if (libreFixe == 2 || libreFixe == 4)
        penduleInitialisePosition(&premier->pendule, 0.0f, 0.0f);
    else
        penduleEvolution(&premier->pendule, equation, courant);

    if (libreFixe == 2 || libreFixe == 3)
        penduleInitialisePosition(&dernier->pendule, 0.0f, 0.0f);
    else
        penduleEvolution(&dernier->pendule, equation, courant);

    for (chaine *e = premier->suivant; e != dernier; e = e->suivant)
        penduleEvolution(&e->pendule, equation, courant);
    return 0;
}

int systemeIncremente(systeme *s)
{
    chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    systemeIncrementeMoteurs(s);
    chaine *e = premier;
    do {
        penduleIncremente(&e->pendule);
        e = e->suivant;
    } while (e != premier);
    return 0;
}

int systemeJauge(systeme *s)
{
    chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    const float x = static_cast<float>(premier->pendule.nouveau);
    // Un angle infini ou NaN n'a pas de nombre de tours : on n'y touche pas.
    if (!std::isfinite(x))
        return 0;
    // Tours entiers gardés en double : défini pour tout angle fini.
    const double k = std::trunc(x / DEUXPI);
    if (k == 0.0)
        return 0;
    const float w = static_cast<float>(-DEUXPI * k);
    chaine *e = premier;
    do {
        penduleJauge(&e->pendule, w);
        e = e->suivant;
    } while (e != premier);
    return 0;
}

int systemeDiverge(const systeme *s)
{
    const chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    // Un angle infini ou NaN gagne ses voisins à chaque pas et ne redevient
    // jamais fini : seules de nouvelles positions ramènent la chaîne.
    const chaine *e = premier;
    do {
        if (!std::isfinite(e->pendule.actuel) || !std::isfinite(e->pendule.ancien))
            return 1;
        e = e->suivant;
    } while (e != premier);
    return 0;
}
