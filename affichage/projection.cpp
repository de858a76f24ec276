// affichage/projection.cpp — point de vue, vecteurs de l'écran et projection
// orthogonale de la chaîne et de son support dans le graphe.
//
// La distance r du point de vue ne change pas l'image : seule la taille du
// modèle (largeur, hauteur) fait office de zoom.
#include "affichage/projection.h"

#include "affichage/fenetre.h" // FENETRE_LARGEUR, FENETRE_HAUTEUR
#include "modele/console.h"    // consoleSortie()
#include "modele/constantes.h" // PI, DEUXPI
#include "modele/numerique.h"  // numeriqueTronque()
#include "modele/parametres.h" // plages des aiguilles
#include "modele/systeme.h"    // la chaîne des pendules

#include <cmath> // std::sin(), std::cos(), std::log()

// Utilisées plus haut que leur définition.
static void projectionPointsGraphe(const projection *projection, graphe *graphe);
// Derives the two screen vectors from the point of view and the window size, so it has to run
// again after each change to either. The model size plays no part in it.
static void projectionCalculeVecteurs(projection *projection);

// Seuil des indicateurs de vue : pi/2.
static constexpr double DEMIPI = PI / 2;

// 1 / ln(maximum / minimum) de la plage du paramètre : un tour d'aiguille.
static float echelle(const parametreReel *parametre)
{
    // angleAiguille multiplies this by 2π and by ln(value / minimum): a value at the minimum gives
    // angle 0, one at the maximum a full turn, and the geometric mean of the two a half turn. The
    // plain ratio requires a minimum above zero and a maximum different from it.
    return static_cast<float>(1 / std::log(parametre->maximum / parametre->minimum));
}

void projectionInitialise(projection *projection)
{
    for (vecteur &coin : projection->pointsSupport)
        coin = vecteur{};
    projection->pointDeVue = vecteur{};
    projection->vecteurPhi = vecteur{};
    projection->vecteurPsi = vecteur{};
    // Matches the width below divided by ratioLH: 1900 / 3.99 = 476.19, truncated to 476, the same
    // rule projectionChangeTaille applies.
    projection->hauteur = 476;
    projection->largeur = 1900;
    projection->ratioLH = 3.99f;
    projection->fenetreX = FENETRE_LARGEUR;
    projection->fenetreY = FENETRE_HAUTEUR;
    projection->ratioXY =
        static_cast<float>(static_cast<double>(FENETRE_LARGEUR) / FENETRE_HAUTEUR);
    projection->rotation = 0;
    // The five needle scales depend only on constant parameter ranges, so they are set once here;
    // commandesActualise reads them and needs this initialisation to have run.
    projection->echelleCouplage = echelle(&PARAMETRE_COUPLAGE);
    projection->echelleDissipation = echelle(&PARAMETRE_DISSIPATION);
    projection->echelleJosephson = echelle(&PARAMETRE_COURANT);
    projection->echelleAmplitude = echelle(&PARAMETRE_AMPLITUDE);
    projection->echelleFrequence = echelle(&PARAMETRE_FREQUENCE);
    // Comes last because it computes the screen vectors, which read fenetreX, fenetreY and ratioXY
    // set above.
    projectionChangePointDeVue(projection, 1878.0f, 1.3007963f, 1.7807963f);
}

void projectionChangePointDeVue(projection *projection, float r, float psi, float phi)
{
    vecteurSpherique(&projection->pointDeVue, r, psi, phi);
    projectionCalculeVecteurs(projection);
}

void projectionChangeFenetre(projection *projection, int largeur, int hauteur)
{
    // Fenêtre réduite (taille nulle) : on garde la dernière disposition.
    if (largeur <= 0 || hauteur <= 0)
        return;
    projection->fenetreX = largeur;
    projection->fenetreY = hauteur;
    // The cast to double avoids an integer division, which would turn 868 / 626 into 1.
    projection->ratioXY = static_cast<float>(static_cast<double>(largeur) / hauteur);
    projectionCalculeVecteurs(projection);
}

void projectionChangePsi(projection *projection, float angle)
{
    const vecteur &v = projection->pointDeVue;
    // L'angle est un float : la somme arrondie décide du tour.
    float c = v.psi + angle;
    // One turn at most is removed or added, so psi stays within -π..π as long as the step itself
    // does not exceed a full turn. For example 3.0 + 0.5 = 3.5 becomes about -2.78.
    if (c > PI)
        c = static_cast<float>(c - DEUXPI);
    if (c < -PI)
        c = static_cast<float>(c + DEUXPI);
    vecteurSpherique(&projection->pointDeVue, v.r, c, v.phi);
    projectionCalculeVecteurs(projection);
}

void projectionChangePhi(projection *projection, float angle)
{
    const vecteur &v = projection->pointDeVue;
    float c = v.phi + angle;
    // Unlike psi, phi does not wrap: it stops at the poles, 0 and π. From 1.78, a step of 2 would
    // give 3.78 and is held at π.
    if (c > PI)
        c = static_cast<float>(PI); // le float le plus proche de pi
    else if (c < 0)
        c = 0;
    vecteurSpherique(&projection->pointDeVue, v.r, v.psi, c);
    projectionCalculeVecteurs(projection);
}

// Zooms by scaling the model. The screen vectors do not depend on the size, so they are not
// recomputed; the new size reaches the pixels at the next projectionCalcule.
void projectionChangeTaille(projection *projection, float facteur)
{
    const int n = numeriqueTronque(projection->largeur * static_cast<double>(facteur));
    // A result out of range is refused, not clamped: at 2900, a factor of 1.1 would give 3190 and
    // the width stays 2900. Exactly 3000 and exactly 900 are accepted.
    if (n > 3000) {
        consoleSortie("Maximum de la taille ateinte\n");
        return;
    }
    if (n < 900) {
        consoleSortie("Minimum de la taille ateinte\n");
        return;
    }
    projection->largeur = n;
    // The height follows the width to keep the proportions: 2090 gives 2090 / 3.99 = 523.8, so
    // 523. A zero ratio leaves the old height instead of dividing by zero.
    if (projection->ratioLH != 0)
        projection->hauteur = numeriqueTronque(n / static_cast<double>(projection->ratioLH));
    consoleSortie("(*projection).hauteur = %d\n", projection->hauteur);
    consoleSortie("(*projection).largeur = %d\n", projection->largeur);
}

static void projectionCalculeVecteurs(projection *projection)
{
    // Les deux longueurs valent 0.000317 fenetreX : l'échelle suit la largeur.
    const float kPhi = static_cast<float>(0.000317 * projection->fenetreX);
    const float kPsi = static_cast<float>(0.000317 * projection->fenetreY *
                                          static_cast<double>(projection->ratioXY));
    vecteurInitialisePhi(&projection->pointDeVue, &projection->vecteurPhi, kPhi);
    vecteurInitialisePsi(&projection->pointDeVue, &projection->vecteurPsi, kPsi);
}

void projectionAffiche(const projection *projection)
{
    consoleSortie(" Point de vue\n");
    vecteurAffiche(&projection->pointDeVue);
    consoleSortie(" Vecteur psi\n");
    vecteurAffiche(&projection->vecteurPsi);
    consoleSortie(" Vecteur phi\n");
    vecteurAffiche(&projection->vecteurPhi);
    consoleSortie("(*projection).rotation = %d\n", projection->rotation);
    consoleSortie("(*projection).ratioXY = %f\n", static_cast<double>(projection->ratioXY));
    consoleSortie("(*projection).hauteur = %d\n", projection->hauteur);
    consoleSortie("(*projection).largeur = %d\n", projection->largeur);
    consoleSortie("(*projection).fenetreX = %d\n", projection->fenetreX);
    consoleSortie("(*projection).fenetreY = %d\n", projection->fenetreY);
}

// Takes the offset between the point and the point of view, then its scalar products with
// vecteurPsi for x and vecteurPhi for y. Nothing is divided by depth, so distant parts are not
// drawn smaller.
void projectionPoint(const projection *projection, const vecteur *point, int *x, int *y)
{
    // Origine de l'écran : le milieu de l'axe y est dessiné.
    const float x0 = static_cast<float>(numeriqueTronque(0.399 * projection->fenetreX));
    // In the 868 by 626 window the origin is (346, 164): 346.3 and 164.6, truncated before the
    // products are added.
    const float y0 = static_cast<float>(numeriqueTronque(0.263 * projection->fenetreY));
    vecteur d{};
    vecteurDifference(point, &projection->pointDeVue, &d);
    *x = numeriqueTronque(vecteurScalaire(&d, &projection->vecteurPsi) + x0);
    *y = numeriqueTronque(vecteurScalaire(&d, &projection->vecteurPhi) + y0);
}

void projectionCalcule(const systeme *systeme, projection *projection, graphe *graphe)
{
    // The model positions of the chain and the support come first, since the two projections that
    // follow read them to produce pixels.
    projectionCalculeChaine(systeme, projection, graphe);
    projectionCalculeSupport(projection);
    projectionPointsGraphe(projection, graphe);
    projectionPointsSupport(projection, graphe);
}

void projectionCalculeChaine(const systeme *systeme, projection *projection, graphe *graphe)
{
    const int N = systeme->nombre;
    const chaine *c = &systeme->chaine;
    // Reset before the early return, so that an empty chain leaves no points from the previous
    // tick to be projected.
    graphe->nombre = 0;
    // Sans chaîne, rien n'est calculé.
    if (c->nombre == 0 || N <= 0)
        return;
    const double nombre = static_cast<float>(N);
    const double largeur = static_cast<float>(projection->largeur);
    const float hauteur = static_cast<float>(projection->hauteur);

    // Bounds the writes to the fixed array graphe->points; pendulums beyond it are left out.
    const int points = c->nombre < POINTS_GRAPHE ? c->nombre : POINTS_GRAPHE;
    for (int i = 0; i < points; i++) {
        const int d = i - N / 2; // le pendule N/2 est au milieu de l'axe
        // nombre is a double, so the division keeps its fraction. With N = 100 and a width of
        // 1900, pendulum 0 is at -950 and pendulum 99 at 931, one step of 19 short of +950.
        const float x = static_cast<float>(d / nombre * largeur);
        const double angle = c->nouveau[i];
        pointGraphe *point = &graphe->points[i];
        point->pointAxe = vecteur{x, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        point->sinus = static_cast<float>(std::sin(angle));
        point->cosinus = static_cast<float>(std::cos(angle));
        // At angle 0 the mass is at z = +hauteur, hanging towards the floor, which lies at 1.2 h;
        // at π/2 it is level with the axis, at y = +hauteur.
        point->pointMasse =
            vecteur{x, point->sinus * hauteur, point->cosinus * hauteur, 0.0f, 0.0f, 0.0f};
    }
    // Set only once the points are filled, this count is the limit projectionPointsGraphe relies
    // on.
    graphe->nombre = points;
}

// The corners go in pairs, y = +0.4 h then -0.4 h, except the last two, which are the ends of the
// axis. For l = 1900 and h = 476, the floor is at z = 571.2 and runs from x = 1188 to -1235.6.
// projectionPointsSupport keeps the same indices in supportX and supportY, so the order matters.
void projectionCalculeSupport(projection *projection)
{
    const double h = projection->hauteur;
    const double l = projection->largeur;
    // Plancher à z = 1.2 h, bloc de 0.6 h au bout du premier pendule, axe.
    const double coins[COINS_SUPPORT][3] = {{0.5 * l + 0.5 * h, 0.4 * h, 1.2 * h},
                                            {0.5 * l + 0.5 * h, -0.4 * h, 1.2 * h},
                                            {0.5 * l, 0.4 * h, 1.2 * h},
                                            {0.5 * l, -0.4 * h, 1.2 * h},
                                            {-0.5 * l, 0.4 * h, 1.2 * h},
                                            {-0.5 * l, -0.4 * h, 1.2 * h},
                                            {-0.5 * l - 0.6 * h, 0.4 * h, 1.2 * h},
                                            {-0.5 * l - 0.6 * h, -0.4 * h, 1.2 * h},
                                            {-0.5 * l - 0.6 * h, 0.4 * h, -0.2 * h},
                                            {-0.5 * l - 0.6 * h, -0.4 * h, -0.2 * h},
                                            {-0.5 * l, 0.4 * h, -0.2 * h},
                                            {-0.5 * l, -0.4 * h, -0.2 * h},
                                            {-0.5 * l, 0.0, 0.0},
                                            {0.5 * l, 0.0, 0.0}};
    for (int i = 0; i < COINS_SUPPORT; i++)
        projection->pointsSupport[i] = vecteur{static_cast<float>(coins[i][0]),
                                               static_cast<float>(coins[i][1]),
                                               static_cast<float>(coins[i][2]),
                                               0.0f,
                                               0.0f,
                                               0.0f};
}

static void projectionPointsGraphe(const projection *projection, graphe *graphe)
{
    for (int i = 0; i < graphe->nombre; i++) {
        pointGraphe *point = &graphe->points[i];
        projectionPoint(projection, &point->pointMasse, &point->masseX, &point->masseY);
        projectionPoint(projection, &point->pointAxe, &point->axeX, &point->axeY);
    }
}

void projectionPointsSupport(const projection *projection, graphe *graphe)
{
    for (int i = 0; i < COINS_SUPPORT; i++)
        projectionPoint(projection, &projection->pointsSupport[i], &graphe->supportX[i],
                        &graphe->supportY[i]);
    const double psi = projection->pointDeVue.psi;
    const double phi = projection->pointDeVue.phi;
    // These flags come from the angles alone, not from the projected corners. The initial view,
    // psi about 1.30 and phi about 1.78, sets all three to 0; an angle of exactly π/2 also counts
    // as 0 in the two tests below.
    graphe->vueCoteNegatif = psi < 0 ? 1 : 0;
    graphe->vueCoteSupport = (psi > DEMIPI || psi < -DEMIPI) ? 1 : 0;
    graphe->vueDessous = phi < DEMIPI ? 1 : 0;
}
