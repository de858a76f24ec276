// modele/systeme.cpp — le système : paramètres, anneau des pendules, motifs
// de positions, accesseurs validants et pas de temps de Verlet, fait sur des
// tableaux contigus recopiés depuis l'anneau.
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

#include "modele/console.h"    // consoleSortie(), consoleErreur()
#include "modele/constantes.h" // DEUXPI, PI
#include "modele/options.h"    // options : dt, nombre, equation, soliton
#include "modele/parametres.h" // défauts, bornes et modes

#include <cmath>   // sin(), trunc(), isfinite()
#include <cstdlib> // calloc(), free()

// Utilisées plus haut que leur définition.
static int systemeExtremiteAbsorbante(systeme *systeme);
static int systemeInitialisePendules(systeme *systeme);

int systemeInitialise(systeme *s, const options *o)
{
    moteursInitialise(&s->moteurs, o->dt);
    s->nombre = o->nombre;
    s->equation = o->equation;
    s->dephasage = static_cast<float>(2.0 * o->soliton * PI);
    s->libreFixe = PARAMETRE_LIBRE_FIXE.defaut;
    s->masse = parametreDefaut(&PARAMETRE_MASSE);
    s->longueur = parametreDefaut(&PARAMETRE_LONGUEUR);
    // Le défaut du couplage est par pendule.
    s->couplage = static_cast<float>(s->nombre * PARAMETRE_COUPLAGE.defaut);
    s->gravitation = parametreDefaut(&PARAMETRE_GRAVITATION);
    s->modeDissipation = PARAMETRE_MODE_DISSIPATION.defaut;
    s->dissipation = parametreDefaut(&PARAMETRE_DISSIPATION);
    return 0;
}

// Les tableaux du pas de temps : une colonne par membre du pendule que lit ou
// écrit le pas, dans l'ordre de l'anneau depuis premier. Ils ne valent que le
// temps d'un appel à systemeEvolution ; entre deux appels, l'anneau tient tout.
constexpr int PENDULES_MAX = PARAMETRE_NOMBRE.maximum; // le plus long anneau qu'ils tiennent
struct systemeTableaux {
    double *ancien; // les trois colonnes d'angles, qui tournent à chaque pas
    double *actuel;
    double *nouveau;
    double angles[3][PENDULES_MAX];
    double forceCouplage[PENDULES_MAX];
    double forceLocale[PENDULES_MAX]; // terme local du pas en cours, gamma sin(actuel) en 1
    // Les coefficients, floats dans le pendule, élargis une fois par appel :
    // l'élargissement est exact, et le pas le referait à chaque lecture.
    double dephasage[PENDULES_MAX];
    double kapa[PENDULES_MAX];
    double alpha[PENDULES_MAX];
    double gamma[PENDULES_MAX];
};

// Allocations des tableaux restant avant un échec simulé ; négatif : jamais.
static int allocationsAvantEchec = -1;

void systemeEchecAllocation(int n)
{
    allocationsAvantEchec = n;
}

static systemeTableaux *systemeAlloueTableaux()
{
    if (allocationsAvantEchec == 0)
        return nullptr;
    if (allocationsAvantEchec > 0)
        allocationsAvantEchec--;
    systemeTableaux *t = static_cast<systemeTableaux *>(std::calloc(1, sizeof(systemeTableaux)));
    if (t != nullptr) {
        t->ancien = t->angles[0];
        t->actuel = t->angles[1];
        t->nouveau = t->angles[2];
    }
    return t;
}

// Création et suppression de l'anneau

int systemeCreation(systeme *s)
{
    s->tableaux = nullptr;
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
    s->tableaux = systemeAlloueTableaux();
    if (s->tableaux == nullptr) {
        consoleErreur("erreur de malloc dans systemeCreation");
        chaineSuppression(s->premier);
        std::free(s->premier);
        s->premier = nullptr;
        return 1;
    }
    systemeInitialisePendules(s);
    systemeExtremiteAbsorbante(s);
    return 0;
}

static int systemeInitialisePendules(systeme *s)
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

static int systemeExtremiteAbsorbante(systeme *s)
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
    std::free(s->tableaux);
    s->tableaux = nullptr;
    consoleSortie("Système supprimé\n");
    return 0;
}

// Motifs de positions initiales

int systemeInitialisePosition(systeme *s, int n)
{
    float x = 0.0f;
    switch (n) {
    case 2:
        x = 1.0f;
        break;
    case 3:
        x = 2.0f;
        break;
    case 4:
        x = static_cast<float>(PI - 0.01);
        break;
    case 5:
        x = static_cast<float>(PI - 0.2);
        break;
    case 6:
        x = static_cast<float>(PI - 0.3);
        break;
    case 7:
        x = static_cast<float>(PI - 0.4);
        break;
    case 8:
        x = static_cast<float>(PI - 0.5);
        break;
    case 9:
        x = 3.0f;
        break;
    default:
        x = 0.0f;
        break;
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
    if (parametreEntierAccepte(&PARAMETRE_EQUATION, equation)) {
        s->equation = equation;
        consoleSortie("(*systeme).equation = %d\n", s->equation);
        return 0;
    }
    s->equation = PARAMETRE_EQUATION.defaut;
    consoleSortie("ERREUR systemeInitialiseEquation(%d) (*systeme).equation = %d\n", equation,
                  s->equation);
    return 1;
}

int systemeInitialiseDephasage(systeme *s, float dephasage)
{
    if (parametreAccepte(&PARAMETRE_DEPHASAGE, dephasage)) {
        s->dephasage = dephasage;
        consoleSortie("(*systeme).dephasage = %f\n", s->dephasage);
        return 0;
    }
    s->dephasage = parametreDefaut(&PARAMETRE_DEPHASAGE);
    consoleSortie("ERREUR systemeInitialise(%f) (*systeme).dephasage = %f\n", dephasage,
                  s->dephasage);
    return 1;
}

int systemeInitialiseCouplage(systeme *s, float couplage)
{
    int n = s->nombre;
    if (!parametreEntierAccepte(&PARAMETRE_NOMBRE, n)) {
        consoleSortie("ERREUR systemeInitialise() (*systeme).nombre = %d\n", s->nombre);
        n = PARAMETRE_NOMBRE.defaut;
    }
    // Bornes par pendule, comparées en double.
    const double parPendule = static_cast<double>(couplage) / n;
    if (parametreAccepteDouble(&PARAMETRE_COUPLAGE, parPendule)) {
        s->couplage = couplage;
        consoleSortie("(*systeme).couplage = %f\n", s->couplage);
        return 0;
    }
    s->couplage = static_cast<float>(PARAMETRE_COUPLAGE.defaut * n);
    consoleSortie("ERREUR systemeInitialiseCouplage(%f) (*systeme).couplage = %f\n", couplage,
                  s->couplage);
    return 1;
}

int systemeInitialiseModeDissipation(systeme *s, int mode)
{
    if (parametreEntierAccepte(&PARAMETRE_MODE_DISSIPATION, mode)) {
        s->modeDissipation = mode;
        consoleSortie("(*systeme).modeDissipation = %d\n", s->modeDissipation);
        return 0;
    }
    s->modeDissipation = PARAMETRE_MODE_DISSIPATION.defaut;
    consoleSortie("ERREUR systemeInitialiseModeDissipation(%d) (*systeme).modeDissipation = %d\n",
                  mode, s->modeDissipation);
    return 1;
}

int systemeInitialiseDissipation(systeme *s, float dissipation)
{
    if (parametreAccepte(&PARAMETRE_DISSIPATION, dissipation)) {
        s->dissipation = dissipation;
        consoleSortie("(*systeme).dissipation = %f\n", s->dissipation);
        return 0;
    }
    s->dissipation = parametreDefaut(&PARAMETRE_DISSIPATION);
    consoleSortie("ERREUR systemeInitialiseDissipation(%f) (*systeme).dissipation = %f\n",
                  dissipation, s->dissipation);
    return 1;
}

int systemeInitialiseLongueur(systeme *s, float longueur)
{
    // Le rendu suppose des pendules de longueur unité : une plage d'un point.
    if (parametreAccepte(&PARAMETRE_LONGUEUR, longueur)) {
        s->longueur = longueur;
        consoleSortie("(*systeme).longueur = %f\n", s->longueur);
        return 0;
    }
    s->longueur = parametreDefaut(&PARAMETRE_LONGUEUR);
    consoleSortie("ERREUR systemeInitialiseLongueur(%f) (*systeme).longueur = %f\n", longueur,
                  s->longueur);
    return 1;
}

int systemeInitialiseMasse(systeme *s, float masse)
{
    if (parametreAccepte(&PARAMETRE_MASSE, masse)) {
        s->masse = masse;
        consoleSortie("(*systeme).masse = %f\n", s->masse);
        return 0;
    }
    s->masse = parametreDefaut(&PARAMETRE_MASSE);
    consoleSortie("ERREUR systemeInitialiseMasse(%f) (*systeme).masse = %f\n", masse, s->masse);
    return 1;
}

int systemeInitialiseGravitation(systeme *s, float gravitation)
{
    if (parametreAccepte(&PARAMETRE_GRAVITATION, gravitation)) {
        s->gravitation = gravitation;
        consoleSortie("(*systeme).gravitation = %f\n", s->gravitation);
        return 0;
    }
    s->gravitation = parametreDefaut(&PARAMETRE_GRAVITATION);
    consoleSortie("ERREUR systemeInitialiseGravitation(%f) (*systeme).gravitation = %f\n",
                  gravitation, s->gravitation);
    return 1;
}

int systemeInitialiseNombre(systeme *s, int nombre)
{
    if (parametreEntierAccepte(&PARAMETRE_NOMBRE, nombre)) {
        s->nombre = nombre;
        consoleSortie("(*systeme).nombre = %d\n", s->nombre);
        return 0;
    }
    s->nombre = PARAMETRE_NOMBRE.defaut;
    consoleSortie("ERREUR systemeInitialiseNombre(%d) (*systeme).nombre = %d\n", nombre, s->nombre);
    return 1;
}

int systemeInitialiseLibreFixe(systeme *s, int libreFixe)
{
    if (parametreEntierAccepte(&PARAMETRE_LIBRE_FIXE, libreFixe)) {
        s->libreFixe = libreFixe;
        consoleSortie("(*systeme).libreFixe = %d\n", s->libreFixe);
        return 0;
    }
    s->libreFixe = PARAMETRE_LIBRE_FIXE.defaut;
    consoleSortie("ERREUR systemeInitialiseLibreFixe(%d) (*systeme).libreFixe = %d\n", libreFixe,
                  s->libreFixe);
    return 1;
}

// Évolution

// Force d'entraînement du courant, nulle s'il n'est pas appliqué.
static float systemeCourant(const moteurs *m)
{
    return static_cast<float>(static_cast<double>(m->dt) *
                              (static_cast<double>(m->courantJosephson) * m->dt) *
                              m->etatJosephson);
}

// Horloge et injection du fluxon, la part des moteurs dans l'incrément. Vrai
// si le premier lien reçoit deltaDephasage à ce pas.
static bool systemeIncrementeMoteurs(moteurs *m)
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

// Le pas sur les tableaux : les opérations de penduleCouplage,
// penduleEvolution, penduleInitialisePosition et penduleIncremente, aux
// mêmes arrondis, sur des colonnes contiguës plutôt que sur l'anneau.

// Terme local, comme penduleGravitation.
template <int EQUATION> static inline double systemeGravitation(double actuel, double gamma)
{
    if (EQUATION == EQUATION_SINUS)
        return std::sin(actuel) * gamma;
    if (EQUATION == EQUATION_HARMONIQUE)
        return gamma * actuel;
    return 0.0; // ajouté tel quel : 0.0 + (-0.0) vaut +0.0
}

// Nouvel angle, comme penduleEvolution, le terme local donné.
static inline double systemeNouvelAngle(double locale, double forceCouplage, double ancien,
                                        double actuel, double alpha, float courant)
{
    const double force = ((locale + forceCouplage) + (actuel - ancien) * alpha) + courant;
    return (force + 2.0 * actuel) - ancien;
}

// penduleInitialisePosition(a, b) puis penduleIncremente : ancien = b,
// actuel = nouveau = 2b - a.
static inline void systemePose(double *ancien, double *actuel, float a, float b)
{
    *ancien = b;
    *actuel = 2.0 * b - a;
}

// Un pas entier, au même résultat, bit pour bit, que couplage, mouvement puis
// incrément. Tout se lit dans les angles actuels, que le pas ne touche pas :
// d'abord les sinus, une boucle de seuls appels ; puis un seul parcours forme
// chaque force de couplage et le nouvel angle sans aucun appel, ce qui laisse
// le compilateur traiter deux pendules à la fois, aux mêmes opérations IEEE
// (sans contraction en FMA) ; l'incrément n'est qu'une rotation des trois
// colonnes d'angles. Un bout tenu ou mené est posé ensuite.
template <int EQUATION> static void systemeUnPas(systeme *s, systemeTableaux *t, int n)
{
    moteurs *m = &s->moteurs;
    const float courant = systemeCourant(m);
    // Calculé à chaque pas, même générateur éteint : il termine l'impulsion.
    const float signal = moteursSignal(m);
    const int libreFixe = s->libreFixe;
    const bool premierTenu =
        libreFixe == EXTREMITES_FIXES || libreFixe == PREMIER_FIXE_DERNIER_LIBRE;
    const bool dernierTenu =
        libreFixe == EXTREMITES_FIXES || libreFixe == PREMIER_LIBRE_DERNIER_FIXE;

    const double *__restrict ancien = t->ancien;
    const double *__restrict actuel = t->actuel;
    double *__restrict nouveau = t->nouveau;
    double *__restrict forceCouplage = t->forceCouplage;
    double *__restrict forceLocale = t->forceLocale;
    const double *__restrict dephasage = t->dephasage;
    const double *__restrict kapa = t->kapa;
    const double *__restrict alpha = t->alpha;
    const double *__restrict gamma = t->gamma;
    const int d = n - 1; // le dernier

    for (int i = 0; i < n; i++)
        forceLocale[i] = systemeGravitation<EQUATION>(actuel[i], gamma[i]);

    // Le premier et le dernier se lisent l'un l'autre par le lien de fermeture.
    forceCouplage[0] = (actuel[0] - actuel[d] + dephasage[d]) * kapa[d] +
                       (actuel[0] - actuel[1] - dephasage[0]) * kapa[0];
    nouveau[0] = systemeNouvelAngle(forceLocale[0], forceCouplage[0], ancien[0], actuel[0],
                                    alpha[0], courant);
    for (int i = 1; i < d; i++) {
        const double f = (actuel[i] - actuel[i - 1] + dephasage[i - 1]) * kapa[i - 1] +
                         (actuel[i] - actuel[i + 1] - dephasage[i]) * kapa[i];
        forceCouplage[i] = f;
        nouveau[i] = systemeNouvelAngle(forceLocale[i], f, ancien[i], actuel[i], alpha[i], courant);
    }
    forceCouplage[d] = (actuel[d] - actuel[d - 1] + dephasage[d - 1]) * kapa[d - 1] +
                       (actuel[d] - actuel[0] - dephasage[d]) * kapa[d];
    nouveau[d] = systemeNouvelAngle(forceLocale[d], forceCouplage[d], ancien[d], actuel[d],
                                    alpha[d], courant);

    // Incrément : ancien = actuel, actuel = nouveau.
    t->nouveau = t->ancien;
    t->ancien = t->actuel;
    t->actuel = nouveau;

    // Un bout tenu ou mené n'évolue pas : son nouvel angle est remplacé.
    if (dernierTenu)
        systemePose(&t->ancien[d], &t->actuel[d], 0.0f, 0.0f);
    if (m->generateur != GENERATEUR_ETEINT)
        systemePose(&t->ancien[0], &t->actuel[0], signal, signal);
    else if (premierTenu)
        systemePose(&t->ancien[0], &t->actuel[0], 0.0f, 0.0f);

    // Même arrondi que penduleAjouteDephasage.
    if (systemeIncrementeMoteurs(m))
        t->dephasage[0] = static_cast<float>(t->dephasage[0] + m->deltaDephasage);
}

// Recopie l'anneau dans les tableaux, depuis premier ; rend le nombre de
// pendules, 0 s'il n'y a pas de tableaux ou que l'anneau n'y tient pas.
static int systemeRassemble(systeme *s)
{
    systemeTableaux *t = s->tableaux;
    if (t == nullptr)
        return 0;
    int n = 0;
    const chaine *e = s->premier;
    do {
        if (n == PENDULES_MAX)
            return 0;
        const pendule *p = &e->pendule;
        t->ancien[n] = p->ancien;
        t->actuel[n] = p->actuel;
        t->dephasage[n] = p->dephasage;
        t->kapa[n] = p->kapa;
        t->alpha[n] = p->alpha;
        t->gamma[n] = p->gamma;
        n++;
        e = e->suivant;
    } while (e != s->premier);
    return n;
}

// Rend à l'anneau ce que les pas ont changé. Après un incrément, nouveau est
// une copie d'actuel ; des torsions, seule celle du premier lien bouge.
static void systemeDisperse(systeme *s, int n)
{
    const systemeTableaux *t = s->tableaux;
    chaine *e = s->premier;
    for (int i = 0; i < n; i++) {
        pendule *p = &e->pendule;
        p->ancien = t->ancien[i];
        p->actuel = t->actuel[i];
        p->nouveau = t->actuel[i];
        p->forceCouplage = t->forceCouplage[i];
        e = e->suivant;
    }
    s->premier->pendule.dephasage = static_cast<float>(t->dephasage[0]);
}

// count > 0 pas sur les tableaux, l'équation choisie une fois pour l'appel.
template <int EQUATION> static void systemePas(systeme *s, int n, int count)
{
    for (int i = 0; i < count; i++)
        systemeUnPas<EQUATION>(s, s->tableaux, n);
}

// La passe de bornage : toute la chaîne tourne de tours entiers pour que le
// premier angle reste dans ]-2π, 2π[ ; rend le décalage ajouté à chaque angle.
static float systemeJaugeDecalage(systeme *s)
{
    chaine *premier = s->premier;
    if (premier == nullptr)
        return 0.0f;
    const float x = static_cast<float>(premier->pendule.nouveau);
    // Un angle infini ou NaN n'a pas de nombre de tours : on n'y touche pas.
    if (!std::isfinite(x))
        return 0.0f;
    // Tours entiers gardés en double : défini pour tout angle fini.
    const double k = std::trunc(x / DEUXPI);
    if (k == 0.0)
        return 0.0f;
    const float w = static_cast<float>(-DEUXPI * k);
    chaine *e = premier;
    do {
        penduleJauge(&e->pendule, w);
        e = e->suivant;
    } while (e != premier);
    return w;
}

void systemeEvolution(systeme *s, int count)
{
    systemeEvolutionJauge(s, count);
}

float systemeEvolutionJauge(systeme *s, int count)
{
    if (s->premier == nullptr)
        return 0.0f;
    if (count > 0) {
        // Un pendule seul est à la fois premier et dernier ; un anneau fait
        // hors de systemeCreation n'a pas de tableaux, un anneau de plus de
        // PENDULES_MAX pendules n'y tient pas : ils avancent par les trois
        // sous-pas, au même résultat.
        const int n = (s->premier->suivant != s->premier) ? systemeRassemble(s) : 0;
        if (n >= 2) {
            if (s->equation == EQUATION_SINUS)
                systemePas<EQUATION_SINUS>(s, n, count);
            else if (s->equation == EQUATION_HARMONIQUE)
                systemePas<EQUATION_HARMONIQUE>(s, n, count);
            else
                systemePas<EQUATION_RESSORTS>(s, n, count); // sans terme local
            systemeDisperse(s, n);
        } else {
            for (int i = 0; i < count; i++) {
                systemeCouplage(s);
                systemeMouvement(s);
                systemeIncremente(s);
            }
        }
    }
    if (s->moteurs.generateur != GENERATEUR_ETEINT) {
        moteursJauge(&s->moteurs);
        return 0.0f;
    }
    return systemeJaugeDecalage(s);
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

    if (m->generateur != GENERATEUR_ETEINT)
        penduleInitialisePosition(&premier->pendule, signal, signal);
    else if (libreFixe == EXTREMITES_FIXES || libreFixe == PREMIER_FIXE_DERNIER_LIBRE)
        penduleInitialisePosition(&premier->pendule, 0.0f, 0.0f);
    else
        penduleEvolution(&premier->pendule, equation, courant);

    if (libreFixe == EXTREMITES_FIXES || libreFixe == PREMIER_LIBRE_DERNIER_FIXE)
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
    if (systemeIncrementeMoteurs(&s->moteurs))
        penduleAjouteDephasage(&premier->pendule, s->moteurs.deltaDephasage);
    chaine *e = premier;
    do {
        penduleIncremente(&e->pendule);
        e = e->suivant;
    } while (e != premier);
    return 0;
}

int systemeJauge(systeme *s)
{
    systemeJaugeDecalage(s);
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
