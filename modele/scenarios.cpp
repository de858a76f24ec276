// modele/scenarios.cpp — expériences préparées : angles analytiques posés à
// t = -dt et t = 0, et la table des états préparés (voir l'en-tête).
#include "modele/scenarios.h"

#include <algorithm> // std::min(), std::max()
#include <cmath>     // sqrt(), atan(), exp(), cosh(), sin(), cos(), asin(), asinh()
#include <cstring>   // strcmp()

#include "modele/changement.h" // changeModeDissipation(), changeCouplageDernier()
#include "modele/constantes.h" // DEUXPI, PI
#include "modele/parametres.h" // modes nommés
#include "modele/systeme.h"

// Au-delà, atan(exp(x)) et 1/cosh(x) ne changent plus en double.
constexpr double EXPOSANT_MAX = 50.0;

// The floats are widened to double before the division, so the ratio isn't rounded to float. Only
// parameters are read, so recipes can call this before the chain exists.
double scenarioPulsation(const systeme *systeme)
{
    return std::sqrt(double(systeme->gravitation) / double(systeme->longueur));
}

double scenarioCelerite(const systeme *systeme)
{
    return std::sqrt(double(systeme->couplage) / double(systeme->masse));
}

// A null coupling gives a width of 0, and a null gravitation gives a pulsation of 0.
// scenarioSolitons refuses both before dividing by the width.
double scenarioLargeur(const systeme *systeme)
{
    return scenarioCelerite(systeme) / scenarioPulsation(systeme);
}

// Resets the parameters, so it has to run before any setting specific to an experiment; chaineType
// calls it first for that reason.
void scenarioInitialise(systeme *systeme, int nombre, int equation)
{
    systemeInitialise(systeme, parametreDefaut(&PARAMETRE_DT), nombre, equation,
                      PARAMETRE_SOLITON.defaut);
    // Assigning an empty value releases nothing by itself, so the system passed in should no
    // longer hold a chain.
    systeme->chaine = chaine{};
}

// Builds from the parameters already in the system: limits, masses, coupling, dissipation and
// motors are set before this call, and the angles are posed after it.
int scenarioCreation(systeme *systeme)
{
    // A chain left from an earlier construction is deleted first, which lets the same system be
    // built again.
    if (systeme->chaine.nombre != 0)
        systemeSuppression(systeme);
    if (systemeCreation(systeme) != 0)
        return 1;
    // Ce que fait le chargement après la création : l'état enregistré se
    // relit ainsi à l'identique.
    changeModeDissipation(systeme, systeme->modeDissipation);
    changeCouplageDernier(systeme);
    return 0;
}

// Pose les angles angle(i, -dt) et angle(i, 0) de l'angle déroulé d'un état
// qui s'enroule de `tours` tours (de 0 à gauche à 2π tours à droite).
template <typename F> static int poseAngles(systeme *systeme, int tours, F angle)
{
    chaine *c = &systeme->chaine;
    // scenarioMode, scenarioImpulsion, scenarioEvanescente and scenarioUniforme make no check of
    // their own for a missing chain; they rely on this one.
    if (c->nombre == 0)
        return 1;
    const int mode = systeme->libreFixe;
    // Le dernier lien ne peut porter le saut de 2π tours que s'il n'agit pas
    // et que le dernier pendule est libre ; sinon le premier lien le prend.
    const bool torsion = tours != 0 && (mode == LIMITES_PERIODIQUES || mode == EXTREMITES_FIXES ||
                                        mode == PREMIER_LIBRE_DERNIER_FIXE);
    // For one kink at site 40 of a periodic chain of 150, the unrolled angle goes from about 0 at
    // site 0 to about 2π at site 149. Lowering sites 1 to 149 by 2π brings the last one back near
    // 0, so the closing link sees almost no difference and the first link carries the 2π.
    const double saut = torsion ? DEUXPI * tours : 0.0;
    // With a generator on, the first pendulum keeps the angle of the formula instead of being
    // forced to 0, even when the limits hold it fixed.
    const bool premierTenu = systeme->moteurs.generateur == GENERATEUR_ETEINT &&
                             (mode == EXTREMITES_FIXES || mode == PREMIER_FIXE_DERNIER_LIBRE);
    const bool dernierTenu = mode == EXTREMITES_FIXES || mode == PREMIER_LIBRE_DERNIER_FIXE;
    // The two angles encode the initial velocity as (b - a) / dt, so dt must have its final value
    // before the angles are posed.
    const double dt = systeme->moteurs.dt;
    const int dernier = c->nombre - 1;
    for (int i = 0; i < c->nombre; i++) {
        double a = angle(double(i), -dt);
        double b = angle(double(i), 0.0);
        // The jump is removed in double, before the conversion to float below: angles brought back
        // near 0 keep a finer absolute precision than angles near 2π. Pendulum 0 stays as it is,
        // since it lies before the twisted link.
        if (i != 0) {
            a -= saut;
            b -= saut;
        }
        // The tails of the analytic solutions are not exactly 0 at the ends. A held pendulum gets
        // 0 at both instants, hence no velocity either.
        if ((i == 0 && premierTenu) || (i == dernier && dernierTenu))
            a = b = 0.0;
        chainePose(c, i, float(a), float(b));
        // Entre deux cycles, nouveau vaut actuel : c'est ce qu'écrit
        // l'enregistrement, avec ancien.
        c->nouveau[i] = c->actuel[i];
    }
    // Written even when the jump is 0, which clears a torsion left by an earlier state. The link
    // and the system must hold the same value.
    c->dephasage[0] = float(saut);
    systeme->dephasage = float(saut);
    return 0;
}

// Angle d'un soliton au site i, à l'instant t.
static double angleSoliton(const soliton &s, double i, double t, double largeur, double pulsation,
                           double celerite)
{
    // Requires |vitesse| < celerite, checked by scenarioSolitons; at equality the Lorentz factor
    // would divide by 0.
    const double beta = s.vitesse / celerite;
    const double lorentz = 1.0 / std::sqrt(1.0 - beta * beta);
    // Distance to the centre, counted in contracted widths. At 0.6 c0 the factor is 1.25, so a
    // width of 6.5 sites shrinks to 5.2.
    const double x = lorentz * (i - s.position - s.vitesse * t) / largeur;
    if (s.charge != 0) {
        const double u = std::max(-EXPOSANT_MAX, std::min(EXPOSANT_MAX, x));
        // At the centre u = 0 and the angle is 4 atan(1) = π; far to the right it reaches 2π, far
        // to the left it tends to 0. The charge -1 gives the same curve with the opposite sign.
        return s.charge * 4.0 * std::atan(std::exp(u));
    }
    const double w = s.omega;
    // Inverse width of the envelope, in units of 1 / largeur. With omega = 0.6, k = 0.8 and the
    // peak at phase π/2 is 4 atan(0.8 / 0.6) = 3.71 rad. An omega strictly between 0 and 1 keeps k
    // real and the division by w finite.
    const double k = std::sqrt(1.0 - w * w);
    // Time in the frame of the breather, made dimensionless by w0. For a moving breather the
    // position term shifts the internal phase from site to site; at zero speed only t w0 remains.
    const double tPropre =
        lorentz * (t - s.vitesse * (i - s.position) / (celerite * celerite)) * pulsation;
    // cosh is even, so the absolute value is enough and only an upper bound is needed.
    const double u = std::min(EXPOSANT_MAX, std::fabs(k * x));
    return 4.0 * std::atan(k / w * std::sin(w * tPropre + s.phase) / std::cosh(u));
}

int scenarioSolitons(systeme *systeme, const soliton *liste, int n)
{
    // An empty list is accepted, even with a null pointer: the sum is then 0 and the chain is
    // posed at rest.
    if (systeme->chaine.nombre == 0 || n < 0 || (n > 0 && liste == nullptr))
        return 1;
    const double largeur = scenarioLargeur(systeme);
    const double pulsation = scenarioPulsation(systeme);
    const double celerite = scenarioCelerite(systeme);
    // The negated comparisons also refuse NaN, which a plain "<= 0" would let through. The same
    // form is used for the speed and omega below.
    if (!(largeur > 0.0) || !(pulsation > 0.0))
        return 1;
    int tours = 0;
    for (int j = 0; j < n; j++) {
        const soliton &s = liste[j];
        if (s.charge < -1 || s.charge > 1 || !(std::fabs(s.vitesse) < celerite))
            return 1;
        // omega only matters for a breather; kinks and antikinks are passed with 0 here. The whole
        // list is checked before poseAngles runs, so a refused list leaves the angles untouched.
        if (s.charge == 0 && !(s.omega > 0.0 && s.omega < 1.0))
            return 1;
        // The charges add up to the winding of the whole state: 0 for a kink and antikink pair, 4
        // for four kinks, whose first link then carries 8π.
        tours += s.charge;
    }
    // Dans l'anneau périodique, les images voisines donnent les queues qui
    // traversent le lien de fermeture.
    const int images = systeme->libreFixe == LIMITES_PERIODIQUES ? 1 : 0;
    const double periode = systeme->nombre;
    // The angles of the solitons are simply added. As the sine-Gordon equation is not linear, the
    // sum is close to a solution only where the solitons barely overlap.
    return poseAngles(systeme, tours, [&](double i, double t) {
        double theta = 0.0;
        for (int j = 0; j < n; j++) {
            for (int m = -images; m <= images; m++) {
                // Works on a copy, so that moving the centre by one period doesn't alter the
                // caller's list.
                soliton s = liste[j];
                s.position += m * periode;
                theta += angleSoliton(s, i, t, largeur, pulsation, celerite);
                // The image one period to the left has already made its full turn when it reaches
                // the chain. Removing 2π per unit of charge leaves only its tail; the image on the
                // right is near 0 there and needs no correction.
                if (m < 0)
                    theta -= DEUXPI * s.charge;
            }
        }
        return theta;
    });
}

int scenarioKink(systeme *systeme, double position, double vitesse, int charge)
{
    // A charge of 0 would be taken for a breather by scenarioSolitons, so it is refused here.
    if (charge != 1 && charge != -1)
        return 1;
    const soliton s{charge, position, vitesse, 0.0, 0.0};
    return scenarioSolitons(systeme, &s, 1);
}

int scenarioPaire(systeme *systeme, double xKink, double xAntikink, double vitesse)
{
    // A positive speed brings the two together when xKink < xAntikink. The charges cancel, so no
    // link is twisted whatever the limits.
    const soliton paire[2] = {{1, xKink, vitesse, 0.0, 0.0}, {-1, xAntikink, -vitesse, 0.0, 0.0}};
    return scenarioSolitons(systeme, paire, 2);
}

int scenarioBreather(systeme *systeme, double position, double omega, double vitesse, double phase)
{
    const soliton s{0, position, vitesse, omega, phase};
    return scenarioSolitons(systeme, &s, 1);
}

int scenarioReseau(systeme *systeme, int n, double vitesse)
{
    // The upper bound is the size of the local array below, and the two must change together. The
    // lower bound also protects the division by n.
    if (n < 1 || n > 48)
        return 1;
    soliton reseau[48];
    const double pas = double(systeme->nombre) / n;
    // The half step centres each kink in its share of the chain: 4 kinks over 200 sites sit at 25,
    // 75, 125 and 175, and the gap across the closing link of the ring is 50 as well.
    for (int j = 0; j < n; j++)
        reseau[j] = {1, (j + 0.5) * pas, vitesse, 0.0, 0.0};
    return scenarioSolitons(systeme, reseau, n);
}

double scenarioPulsationMode(const systeme *systeme, int n)
{
    const double k = PI * n / systeme->nombre;
    // Only these two forces pull back towards 0; for the others the pulsation comes from the
    // coupling alone, and mode 0 has pulsation 0.
    const double locale =
        (systeme->equation == EQUATION_SINUS || systeme->equation == EQUATION_HARMONIQUE)
            ? double(systeme->gravitation) / double(systeme->longueur)
            : 0.0;
    const double s = std::sin(k / 2.0);
    return std::sqrt(locale + 4.0 * double(systeme->couplage) / double(systeme->masse) * s * s);
}

int scenarioMode(systeme *systeme, int n, double amplitude)
{
    const double k = PI * n / systeme->nombre;
    const double w = scenarioPulsationMode(systeme, n);
    // The cosine is even in time, so the angle at -dt equals the one expected at +dt. This places
    // t = 0 exactly at the maximum; copying actuel into ancien would shift it by half a step.
    return poseAngles(systeme, 0, [&](double i, double t) {
        return amplitude * std::cos(k * (i + 0.5)) * std::cos(w * t);
    });
}

int scenarioImpulsion(systeme *systeme, double position, double sigma, double amplitude)
{
    // Refuses a null, negative or NaN width before the division by sigma.
    if (!(sigma > 0.0))
        return 1;
    const double c = scenarioCelerite(systeme);
    return poseAngles(systeme, 0, [&](double i, double t) {
        const double x = (i - position - c * t) / sigma;
        return amplitude * std::exp(-0.5 * x * x);
    });
}

int scenarioEvanescente(systeme *systeme, double amplitude, double pulsation)
{
    const double w0 = scenarioPulsation(systeme);
    // Without a local restoring force the model has no threshold, so no evanescent response
    // exists; at w0 or above, the square root below would be null or of a negative number.
    if (!(pulsation >= 0.0 && pulsation < w0) ||
        (systeme->equation != EQUATION_SINUS && systeme->equation != EQUATION_HARMONIQUE))
        return 1;
    const double s = std::sqrt((w0 * w0 - pulsation * pulsation) * double(systeme->masse) /
                               (4.0 * double(systeme->couplage)));
    const double q = 2.0 * std::asinh(s);
    // At t = 0 the sine is 0, so actuel is 0 along the whole chain. The motion lies entirely in
    // ancien, which holds the decreasing profile at -dt.
    return poseAngles(systeme, 0, [&](double i, double t) {
        return amplitude * std::exp(-q * i) * std::sin(pulsation * t);
    });
}

int scenarioUniforme(systeme *systeme, double angle)
{
    // The same angle at both instants means zero velocity. Held ends still receive 0 from
    // poseAngles, whatever the angle asked for.
    return poseAngles(systeme, 0, [&](double, double) { return angle; });
}

// ---------------------------------------------------------------------------
// États préparés

// Chaîne commune : pesanteur 4 × 9.81 (w0 = 6.26, seuil des ondes à 1.0
// période par unité de temps), kinks de 6.5 sites, c0 = 40.7 sites par unité
// de temps : un kink rapide fait le tour de 150 pendules en quelques secondes.
constexpr float GRAVITATION = 39.24f;
constexpr double LARGEUR = 6.5;

// Sets the width and derives the coupling from it, the inverse of scenarioLargeur: couplage = d²
// w0² masse. Call it before dissipationUniforme, courant or generateur, because it resets the
// parameters they write and the first two read w0.
static void chaineType(systeme *systeme, int nombre, int equation, int libreFixe,
                       double largeur = LARGEUR, float masse = 1.0f)
{
    scenarioInitialise(systeme, nombre, equation);
    systeme->libreFixe = libreFixe;
    systeme->masse = masse;
    systeme->gravitation = GRAVITATION;
    systeme->couplage =
        float(largeur * largeur * masse * double(GRAVITATION) / double(systeme->longueur));
}

// Dissipation uniforme d, donnée en taux d'amortissement d / (masse w0).
static void dissipationUniforme(systeme *systeme, double taux)
{
    systeme->modeDissipation = DISSIPATION_UNIFORME;
    systeme->dissipation = float(taux * systeme->masse * scenarioPulsation(systeme));
}

// Courant Josephson en fraction du courant critique w0² (au-delà, plus
// d'équilibre : toute la chaîne tourne).
static void courant(systeme *systeme, double fraction)
{
    systeme->moteurs.etatJosephson = 1;
    // Uses the gravitation and length already in the system, so a later change to them would alter
    // the fraction actually applied.
    systeme->moteurs.courantJosephson =
        float(fraction * scenarioPulsation(systeme) * scenarioPulsation(systeme));
}

// Tourne toute la chaîne de l'angle donné (fond incliné par le courant).
static void decale(systeme *systeme, double angle)
{
    // Called with asin(fraction), the angle at which gravity balances the current, so the
    // background starts in equilibrium. It must follow the posing of the angles, which would
    // overwrite the shift.
    chaineJauge(&systeme->chaine, float(angle));
}

static int kink(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, LIMITES_PERIODIQUES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioKink(s, 40.0, 0.6 * scenarioCelerite(s), 1);
}

static int collision(systeme *s)
{
    chaineType(s, 200, EQUATION_SINUS, LIMITES_PERIODIQUES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioPaire(s, 50.0, 150.0, 0.5 * scenarioCelerite(s));
}

static int breather(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioBreather(s, 75.0, 0.6, 0.0, PI / 2.0);
}

// Courant -w0²/4 et amortissement 0.24 : le kink accélère vers les i
// croissants jusqu'à v = c0 / sqrt(1 + (4 taux / (π fraction))²), 0.63 c0.
constexpr double FLUXON_TAUX = 0.24;
constexpr double FLUXON_COURANT = -0.25;

static int fluxon(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, LIMITES_PERIODIQUES);
    dissipationUniforme(s, FLUXON_TAUX);
    courant(s, FLUXON_COURANT);
    if (scenarioCreation(s) != 0 || scenarioKink(s, 30.0, 0.0, 1) != 0)
        return 1;
    // asin(-0.25) is about -0.253 rad. The kink itself starts at rest and the current sets it
    // moving.
    decale(s, std::asin(FLUXON_COURANT));
    return 0;
}

// Discrétude forte : kinks de 0.7 site (masses de 2, ressorts faibles).
constexpr double PIEGE_LARGEUR = 0.7;

static int kinkPiege(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, LIMITES_PERIODIQUES, PIEGE_LARGEUR, 2.0f);
    dissipationUniforme(s, 0.05);
    if (scenarioCreation(s) != 0)
        return 1;
    // The centre lies halfway between sites 75 and 76. With this narrow width c0 is only 0.7 ×
    // 6.26 = 4.4 sites per unit of time, so the starting speed is about 3.
    return scenarioKink(s, 75.5, 0.7 * scenarioCelerite(s), 1);
}

// Même chaîne, courant au double du seuil de décrochage (0.1 w0²).
static int kinkDecroche(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, LIMITES_PERIODIQUES, PIEGE_LARGEUR, 2.0f);
    dissipationUniforme(s, 0.1);
    courant(s, -0.2);
    if (scenarioCreation(s) != 0 || scenarioKink(s, 20.5, 0.0, 1) != 0)
        return 1;
    // Must use the same fraction as the call to courant above, otherwise the background would
    // start away from its equilibrium.
    decale(s, std::asin(-0.2));
    return 0;
}

static int modeUn(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioMode(s, 1, 0.6);
}

static int modeQuatre(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    if (scenarioCreation(s) != 0)
        return 1;
    // The cosine covers 4π over the chain, that is two full waves with a maximum of amplitude at
    // each free end.
    return scenarioMode(s, 4, 0.6);
}

// La même impulsion dans la chaîne harmonique et dans la chaîne de ressorts.
static int impulsionHarmonique(systeme *s)
{
    chaineType(s, 200, EQUATION_HARMONIQUE, EXTREMITES_LIBRES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioImpulsion(s, 30.0, 4.0, 1.2);
}

// Size, position, width and amplitude must stay equal to those of impulsionHarmonique for the two
// to be comparable. chaineType derives the coupling from the same gravity in both cases, so c0 is
// the same too.
static int impulsionRessorts(systeme *s)
{
    chaineType(s, 200, EQUATION_RESSORTS, EXTREMITES_LIBRES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioImpulsion(s, 30.0, 4.0, 1.2);
}

// Générateur sur le premier pendule, extrémité absorbante au bout.
static void generateur(systeme *s, int mode, float frequence, float amplitude)
{
    // Goes between chaineType, which would reset these fields, and scenarioCreation, which applies
    // the dissipation mode. The dissipation is given here as a raw coefficient, not as a rate like
    // in dissipationUniforme.
    s->modeDissipation = DISSIPATION_ABSORBANTE;
    s->dissipation = 10.0f;
    s->moteurs.generateur = mode;
    s->moteurs.frequence = frequence;
    s->moteurs.amplitude = amplitude;
}

static int ondesAuDessusDuSeuil(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    generateur(s, GENERATEUR_SINUS, 2.0f, 0.5f);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioUniforme(s, 0.0);
}

static int ondesSousLeSeuil(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    generateur(s, GENERATEUR_SINUS, 0.6f, 0.77f);
    if (scenarioCreation(s) != 0)
        return 1;
    // Amplitude and frequency are read back from the motors so that the posed profile matches the
    // generator. The frequency is in periods per unit of time: 0.6 gives a pulsation of 3.77,
    // below w0 = 6.26, and an amplitude divided by e about every 8 sites.
    return scenarioEvanescente(s, s->moteurs.amplitude, DEUXPI * s->moteurs.frequence);
}

// Fondamental sous le seuil, harmoniques 3, 5... au-dessus : seules elles partent.
static int generateurCarre(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    generateur(s, GENERATEUR_CARRE, 0.6f, 0.5f);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioUniforme(s, 0.0);
}

static int impulsionUnique(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    generateur(s, GENERATEUR_IMPULSION, 1.5f, 1.0f);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioUniforme(s, 0.0);
}

static int reseauKinks(systeme *s)
{
    chaineType(s, 200, EQUATION_SINUS, LIMITES_PERIODIQUES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioReseau(s, 4, 0.4 * scenarioCelerite(s));
}

// Un peu d'amortissement : ils s'écartent puis se posent aux antipodes.
static int repulsion(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, LIMITES_PERIODIQUES);
    dissipationUniforme(s, 0.05);
    if (scenarioCreation(s) != 0)
        return 1;
    // The kinks are 26 sites apart on one side of the ring and 124 on the other. Two charges of +1
    // put a torsion of 4π on the first link.
    const soliton kinks[2] = {{1, 62.0, 0.0, 0.0, 0.0}, {1, 88.0, 0.0, 0.0, 0.0}};
    return scenarioSolitons(s, kinks, 2);
}

static int antikink(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, LIMITES_PERIODIQUES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioKink(s, 40.0, 0.5 * scenarioCelerite(s), -1);
}

static int grandBreather(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    if (scenarioCreation(s) != 0)
        return 1;
    // A smaller omega gives a higher and slower breather: the peak is 4 atan(0.98 / 0.2) = 5.48
    // rad, against 3.71 for omega = 0.6.
    return scenarioBreather(s, 75.0, 0.2, 0.0, PI / 2.0);
}

static int breatherMobile(systeme *s)
{
    chaineType(s, 200, EQUATION_SINUS, LIMITES_PERIODIQUES);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioBreather(s, 50.0, 0.7, 0.4 * scenarioCelerite(s), PI / 2.0);
}

static int reflexionFixe(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_FIXES);
    if (scenarioCreation(s) != 0)
        return 1;
    // The negative speed sends it towards the first pendulum. With both ends fixed, the turn of
    // -2π is carried by the first link and the last pendulum is held at 0.
    return scenarioKink(s, 100.0, -0.5 * scenarioCelerite(s), -1);
}

static int reflexionLibre(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    if (scenarioCreation(s) != 0)
        return 1;
    // With free ends no torsion is posed: the pendulums to the right of the kink really stand near
    // 2π.
    return scenarioKink(s, 50.0, 0.5 * scenarioCelerite(s), 1);
}

// Presque à la verticale, une légère ondulation décide du côté de la chute.
static int chute(systeme *s)
{
    chaineType(s, 200, EQUATION_SINUS, EXTREMITES_LIBRES);
    dissipationUniforme(s, 0.1);
    if (scenarioCreation(s) != 0)
        return 1;
    const double n = s->nombre;
    // The function ignores t, so the chain is released without velocity. Three periods of 0.05 rad
    // lean some stretches to one side of π and others to the other.
    return poseAngles(
        s, 0, [&](double i, double) { return PI + 0.05 * std::sin(DEUXPI * 3.0 * (i + 0.5) / n); });
}

static int paireAuRepos(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, EXTREMITES_LIBRES);
    dissipationUniforme(s, 0.05);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioPaire(s, 55.0, 95.0, 0.0);
}

// Amortissement plus faible que pour le fluxon seul : à la vitesse
// d'équilibre, 0.89 c0, la paire se traverse au lieu de s'annihiler.
constexpr double PAIRE_TAUX = 0.1;

static int fluxonAntifluxon(systeme *s)
{
    chaineType(s, 200, EQUATION_SINUS, LIMITES_PERIODIQUES);
    dissipationUniforme(s, PAIRE_TAUX);
    courant(s, FLUXON_COURANT);
    // Lancés à la vitesse d'équilibre, ils se traversent à chaque rencontre.
    const double r = 4.0 * PAIRE_TAUX / (PI * std::fabs(FLUXON_COURANT));
    // Only the parameters are needed for this speed, so it can be computed before the chain is
    // built. r = 0.4 / (0.25π) = 0.51, hence v = 0.89 c0.
    const double v = scenarioCelerite(s) / std::sqrt(1.0 + r * r);
    if (scenarioCreation(s) != 0 || scenarioPaire(s, 50.0, 150.0, v) != 0)
        return 1;
    decale(s, std::asin(FLUXON_COURANT));
    return 0;
}

static int kinkRapide(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, LIMITES_PERIODIQUES);
    if (scenarioCreation(s) != 0)
        return 1;
    // At 0.9 c0 the Lorentz factor is 2.29, which narrows the kink from 6.5 to about 2.8 sites.
    return scenarioKink(s, 40.0, 0.9 * scenarioCelerite(s), 1);
}

static int kinkFreine(systeme *s)
{
    chaineType(s, 150, EQUATION_SINUS, LIMITES_PERIODIQUES);
    dissipationUniforme(s, 0.1);
    if (scenarioCreation(s) != 0)
        return 1;
    return scenarioKink(s, 30.0, 0.8 * scenarioCelerite(s), 1);
}

// The names are the search keys and must stay unique, since the first match wins. The order of the
// lines has no other effect, and "aaa" to "ddd" share their construction with "aa" to "dd".
const etatPrepare ETATS_PREPARES[] = {
    {"aaa", "Kink voyageur dans l'anneau périodique", kink},
    {"bbb", "Collision d'un kink et d'un antikink", collision},
    {"ccc", "Breather du sine-Gordon", breather},
    {"ddd", "Fluxon entraîné par le courant Josephson", fluxon},
    {"aa", "Kink voyageur dans l'anneau périodique", kink},
    {"bb", "Collision d'un kink et d'un antikink", collision},
    {"cc", "Breather du sine-Gordon", breather},
    {"dd", "Fluxon entraîné par le courant Josephson", fluxon},
    {"ee", "Kink piégé par la discrétude", kinkPiege},
    {"ff", "Kink décroché par le courant, de site en site", kinkDecroche},
    {"gg", "Mode normal 1 de la chaîne libre", modeUn},
    {"hh", "Mode normal 4 de la chaîne libre", modeQuatre},
    {"ii", "Impulsion dans la chaîne harmonique : dispersion", impulsionHarmonique},
    {"jj", "Impulsion dans la chaîne de ressorts : sans dispersion", impulsionRessorts},
    {"kk", "Générateur au-dessus du seuil : ondes absorbées au bout", ondesAuDessusDuSeuil},
    {"ll", "Générateur sous le seuil : réponse évanescente", ondesSousLeSeuil},
    {"mm", "Générateur carré : seules les harmoniques se propagent", generateurCarre},
    {"nn", "Impulsion unique du générateur", impulsionUnique},
    {"oo", "Réseau de quatre kinks en mouvement", reseauKinks},
    {"pp", "Répulsion de deux kinks", repulsion},
    {"qq", "Antikink voyageur", antikink},
    {"rr", "Breather de grande amplitude", grandBreather},
    {"ss", "Breather en mouvement", breatherMobile},
    {"tt", "Réflexion d'un antikink sur une extrémité fixe", reflexionFixe},
    {"uu", "Réflexion d'un kink sur une extrémité libre", reflexionLibre},
    {"vv", "Chaîne presque retournée qui tombe", chute},
    {"ww", "Kink et antikink au repos : attraction", paireAuRepos},
    {"xx", "Fluxon et antifluxon entraînés en sens contraires", fluxonAntifluxon},
    {"yy", "Kink rapide, contracté", kinkRapide},
    {"zz", "Kink freiné par la dissipation", kinkFreine},
};
// Derived from the table, so adding a line is enough to have it found.
const int NOMBRE_ETATS_PREPARES = int(sizeof(ETATS_PREPARES) / sizeof(ETATS_PREPARES[0]));

// A null or unknown name returns 1 without touching the system; otherwise the result of the
// construction is passed on as it is.
int scenarioPrepare(systeme *systeme, const char *nom)
{
    if (nom == nullptr)
        return 1;
    for (int j = 0; j < NOMBRE_ETATS_PREPARES; j++)
        if (std::strcmp(ETATS_PREPARES[j].nom, nom) == 0)
            return ETATS_PREPARES[j].construction(systeme);
    return 1;
}
