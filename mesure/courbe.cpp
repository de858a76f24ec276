// mesure/courbe.cpp — la commande courbe (voir l'en-tête). Nombres en %.17g
// (en %.9g le courant, un float ; en %.15g γ, tel que le balayage le donne ;
// « nan » une fois la chaîne divergée).
#include "mesure/courbe.h"

#include <sched.h> // sched_getaffinity(), CPU_COUNT()

#include <algorithm> // std::min(), std::max()
#include <atomic>
#include <chrono> // std::chrono::duration
#include <cmath>  // std::sqrt(), std::fabs(), std::isfinite()
#include <condition_variable>
#include <cstdlib> // strtod()
#include <mutex>
#include <system_error>
#include <thread>

#include "mesure/depart.h" // departCopie(), departRemet()
#include "mesure/deroulement.h"
#include "mesure/diagramme.h" // diagrammeTitreEtat(), diagrammeReglages()
#include "mesure/execution.h"
#include "mesure/fichier.h" // fichierNombre()
#include "mesure/figure.h"
#include "mesure/mots.h"
#include "mesure/png.h"
#include "mesure/statuts.h"    // MESURE_*
#include "modele/constantes.h" // DEUXPI, PI
#include "modele/parametres.h" // PARAMETRE_COURANT, modes des limites et de la dissipation
#include "modele/systeme.h"

// courbeEcrit() writes five fields per point in this order, so the two must change together.
const char *const COURBE_COLONNES = "gamma,courant,tension,vitesse,sens\n";

namespace
{

constexpr int LARGEUR = 1000; // pixels de la figure
constexpr int HAUTEUR = 750;
constexpr int POINTS_THEORIE = 600;         // échantillons de la courbe de prédiction
constexpr double MARGE_AXES = 0.05;         // relative, autour des points
constexpr double BARRE_PERIODE_FILS = 0.05; // s entre deux regards sur les fils
constexpr double ZOOM_DES = 2.0;   // vitesses au-delà de 2 c0 : la marche agrandie à côté
constexpr double ZOOM_HAUT = 1.15; // le cadre agrandi monte à 1.15 c0

const couleurRVB BLEU = {31, 100, 180};
const couleurRVB ORANGE = {220, 110, 20};
const couleurRVB THEORIE = {30, 30, 30};
const couleurRVB GRIS_C0 = {120, 120, 120};

// Indexed by the test p.sens == SENS_RETOUR: false gives "montee", true gives "retour".
const char *const SENS[] = {"montee", "retour"};

// γ tel qu'il s'écrit : 0.15 et non 0.15000000000000002 ; le courant est
// calculé de cette valeur-là, celle que le fichier rend.
double arrondiEcrit(double gamma)
{
    // The longest text, such as -1.23456789012345e-308, has 22 characters and fits with its final
    // null.
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.15g", gamma);
    return std::strtod(texte, nullptr);
}

// Quatre chiffres suffisent aux figures ; une valeur refusée en prend
// assez pour se reconnaître.
std::string nombre(double x, int chiffres = 4)
{
    char texte[40];
    std::snprintf(texte, sizeof texte, "%.*g", chiffres, x);
    return texte;
}

// A zero or negative time gives 0 cycles without asking deroulementCycles(), which lets a point
// run with no waiting phase.
long cyclesPour(double temps, const reglages *r, const systeme *s)
{
    return temps > 0.0 ? deroulementCycles(temps, r->options.duree, s->moteurs.dt) : 0;
}

// Follows courbeAdiabatique(), which runs in the calling thread, so the bar can be moved directly.
// The context must be a deroulement.
void avanceBarre(void *contexte, const systeme *, const pointCourbe *, bool)
{
    deroulementAvance(static_cast<deroulement *>(contexte));
}

// Called by several threads at once, hence the atomic counter. Relaxed order is enough because the
// count publishes no other data; the thread that launched the work reads it and moves the bar.
void compteCycle(void *contexte, const systeme *, const pointCourbe *, bool)
{
    static_cast<std::atomic<long> *>(contexte)->fetch_add(1, std::memory_order_relaxed);
}

// The formula of courbePrediction() is drawn only for a periodic ring with uniform, strictly
// positive dissipation; elsewhere the figure shows the points alone and its legend says why.
bool prediction(const systeme *s)
{
    return s->libreFixe == LIMITES_PERIODIQUES && s->modeDissipation == DISSIPATION_UNIFORME &&
           s->dissipation > 0.0f;
}

} // namespace

// Limit speed of the waves, in sites per unit of time: couplage 4 and masse 1 give 2. The cast
// comes before the division so that it is done in double.
double courbeCelerite(const systeme *s)
{
    return std::sqrt(static_cast<double>(s->couplage) / s->masse);
}

// Dissipation made dimensionless by the proper pulsation w0. With dissipation 0.1, masse 1,
// longueur 1 and gravitation 4, w0 is 2 and the result 0.05.
double courbeAmortissement(const systeme *s)
{
    const double w0 = std::sqrt(static_cast<double>(s->gravitation) / s->longueur);
    return static_cast<double>(s->dissipation) / (static_cast<double>(s->masse) * s->longueur) / w0;
}

// Balance between drive and friction for one fluxon: the speed tends to c0 when |γ| is large and
// to 0 when it is small. With α = 0.1 and γ = 0.4/π, r is 1 and u is c0/√2. The zero case is apart
// because r divides by γ, and the sign of γ gives the direction.
double courbePrediction(const systeme *s, double gamma)
{
    if (gamma == 0.0)
        return 0.0;
    const double r = 4.0 * courbeAmortissement(s) / (PI * std::fabs(gamma));
    const double u = courbeCelerite(s) / std::sqrt(1.0 + r * r);
    return gamma < 0.0 ? -u : u;
}

// Lists the whole sweep first, checks its currents, then keeps the points of the requested part. A
// refused current returns 1 with the reason in erreur; plan is then incomplete and must not be
// run. The system must already be loaded, since currents and cycle counts depend on it.
int courbePlan(const reglages *r, const systeme *s, planCourbe *plan, std::string *erreur)
{
    plan->points.clear();
    // The bounds are those of the full sweep, not of the part kept, so figures of different parts
    // share the same γ axis.
    plan->gammaDebut = arrondiEcrit(r->gammaDebut);
    plan->gammaFin = arrondiEcrit(r->gammaDebut + (r->gammaPoints - 1) * r->gammaPas);
    std::vector<pointCourbe> tous;
    // Each γ comes from a product and not from repeated additions, so rounding errors do not pile
    // up along the sweep.
    for (int k = 0; k < r->gammaPoints; k++)
        tous.push_back(
            {arrondiEcrit(r->gammaDebut + k * r->gammaPas), 0.0f, 0.0, 0.0, SENS_MONTEE, 0});
    // The descent starts one below the top, which is not run twice: 4 points give the indices 0 1
    // 2 3 2 1 0. Values are copied from the ascent so that both directions have exactly the same
    // γ.
    if (r->retour)
        for (int k = r->gammaPoints - 2; k >= 0; k--)
            tous.push_back({tous[static_cast<size_t>(k)].gamma, 0.0f, 0.0, 0.0, SENS_RETOUR, 0});
    // Le courant du modèle : ω0² γ arrondi au float, dans les bornes de sa valeur absolue.
    const double w02 = static_cast<double>(s->gravitation) / s->longueur;
    // The rank is set before the selection by part, so it stays the place in the full sweep.
    // Currents are checked for points of other parts too: a bad sweep is refused by every part
    // alike.
    for (size_t i = 0; i < tous.size(); i++) {
        pointCourbe &p = tous[i];
        p.rang = static_cast<long>(i);
        p.courant = static_cast<float>(p.gamma * w02);
        // γ = 0 escapes the bounds because courbePoint() then switches the current off. The
        // absolute value lets negative γ through under the same limits.
        if (p.gamma != 0.0 && !parametreAccepte(&PARAMETRE_COURANT, std::fabs(p.courant))) {
            *erreur = "« gamma » : γ = " + nombre(p.gamma, 15) + " donne le courant " +
                      nombre(p.courant, 9) +
                      " (γ × gravitation / longueur), que le modèle refuse : " + "de " +
                      nombre(PARAMETRE_COURANT.minimum) + " à " +
                      nombre(PARAMETRE_COURANT.maximum) + " en valeur absolue, soit γ de " +
                      nombre(PARAMETRE_COURANT.minimum / w02) + " à " +
                      nombre(PARAMETRE_COURANT.maximum / w02) + " (ou 0, sans courant)";
            return 1;
        }
        // partie counts from 1: with 3 parts, part 2 takes ranks 1, 4, 7 and so on, which spreads
        // neighbouring γ over the parts. Testing parties == 0 first keeps everything and avoids a
        // modulo by zero.
        if (r->parties == 0 || p.rang % r->parties == r->partie - 1)
            plan->points.push_back(p);
    }
    // A negative attente stands for the default, whereas 0 is a real choice: no waiting.
    plan->attente = cyclesPour(r->attente < 0.0 ? COURBE_ATTENTE_DEFAUT : r->attente, r, s);
    plan->moyenne = cyclesPour(r->temps, r, s);
    plan->pasParCycle = r->options.duree;
    plan->independant = r->independant;
    return 0;
}

// Runs one point from the state in which s stands, without resetting it; the caller decides
// whether that is the end of the previous point or the starting state. Results go into p, and s
// keeps the final state and the current. suivi may be null.
void courbePoint(systeme *s, const planCourbe *plan, pointCourbe *p, const suiviCourbe *suivi)
{
    moteurs *m = &s->moteurs;
    if (p->gamma == 0.0) {
        m->etatJosephson = 0;
    } else {
        // Set again at each nonzero point, because an earlier point at γ = 0 may have switched the
        // current off.
        m->etatJosephson = 1;
        m->courantJosephson = p->courant;
    }
    deroulement d;
    deroulementDebut(&d, s, plan->pasParCycle, plan->attente + plan->moyenne);
    d.terminal = false; // la barre est celle du balayage
    for (long k = 0; k < plan->attente; k++) {
        deroulementCycle(&d, s);
        if (suivi != nullptr)
            suivi->cycle(suivi->contexte, s, p, false);
    }
    deroulementTension(&d); // la moyenne part d'ici
    for (long k = 0; k < plan->moyenne; k++) {
        deroulementCycle(&d, s);
        if (suivi != nullptr)
            suivi->cycle(suivi->contexte, s, p, true);
    }
    // The tension runs from the previous call, so only the averaging cycles count and the
    // transient of the waiting phase is left out.
    p->tension = deroulementTension(&d);
    // One fluxon going round the ring turns each pendulum by 2π. With 100 pendulums and a tension
    // of 2π/50, a lap takes 50 units of time, hence 2 sites per unit.
    p->vitesse = p->tension * s->nombre / DEUXPI;
    // Must come before the two copies below, so that a divergence seen only in the tension is also
    // carried to the point.
    if (!std::isfinite(p->tension))
        deroulementNonFini(&d);
    p->diverge = d.diverge;
    p->tempsDivergence = d.tempsDivergence;
}

// First in the order of the plan, not in time of computation. The pointer goes into plan->points
// and holds only while that vector is not changed.
const pointCourbe *courbeDivergence(const planCourbe *plan)
{
    for (const pointCourbe &p : plan->points)
        if (p.diverge)
            return &p;
    return nullptr;
}

// The same chain goes through all points without a reset, each one starting from the end of the
// previous. The order of the plan therefore matters: it is what lets montée and retour differ at
// equal γ. On return s is in the state of the last point.
void courbeAdiabatique(systeme *s, planCourbe *plan, const suiviCourbe *suivi)
{
    for (pointCourbe &p : plan->points)
        courbePoint(s, plan, &p, suivi);
}

int courbeCoeurs()
{
    // Ceux que l'ordonnanceur laisse au processus (tâche d'une grappe, taskset),
    // pas tous ceux de la machine.
    cpu_set_t ensemble;
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0 && CPU_COUNT(&ensemble) > 0)
        return CPU_COUNT(&ensemble);
    // Used when the affinity cannot be read, for instance on a machine with more processors than
    // cpu_set_t can hold. The standard allows 0 for "unknown", taken here as one.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

// Shares the points among threads, each with its own copy of the chain. Since each point restarts
// from depart, the results do not depend on the number of threads or on who takes what. Returns 1,
// with nothing run, if a copy fails. barre may be null.
int courbeIndependante(const systeme *depart, planCourbe *plan, int fils, deroulement *barre)
{
    const size_t n = plan->points.size();
    // No more threads than points, and at least one: an empty plan gives one thread, which finds
    // nothing to do.
    fils = std::max(1, std::min(fils, static_cast<int>(n)));
    // Les copies se font ici : la console et l'allocation restent à ce fil.
    std::vector<systeme> copies(static_cast<size_t>(fils));
    for (int k = 0; k < fils; k++)
        if (departCopie(&copies[static_cast<size_t>(k)], depart) != 0) {
            // Only the copies already made, 0 to k - 1, are released here.
            for (int j = 0; j < k; j++)
                systemeSuppression(&copies[static_cast<size_t>(j)]);
            return 1;
        }
    std::atomic<size_t> suivant{0};
    std::atomic<long> cycles{0};
    std::mutex verrou;
    std::condition_variable fin;
    int finis = 0; // sous le verrou
    const suiviCourbe compte = {compteCycle, &cycles};
    // Each thread takes the next free index until none is left, so a slow point does not hold up
    // the others. fetch_add() gives an index to one thread only: writes into plan->points never
    // meet, provided the vector is not resized meanwhile.
    auto travail = [&](systeme *s) {
        for (size_t i; (i = suivant.fetch_add(1)) < n;) {
            // Erases what the previous point left in this copy, state and current included;
            // without it a result would depend on the sharing.
            departRemet(s, depart);
            courbePoint(s, plan, &plan->points[i], &compte);
        }
        std::lock_guard<std::mutex> garde(verrou);
        finis++;
        fin.notify_one();
    };
    std::vector<std::thread> equipe;
    for (int k = 0; k < fils; k++) {
        try {
            equipe.emplace_back(travail, &copies[static_cast<size_t>(k)]);
        } catch (const std::system_error &) {
            break; // les fils lancés prennent les points restants
        }
    }
    // If no thread could start, this one does all the points. lances is then 0, so the waiting
    // loop below is skipped.
    if (equipe.empty())
        travail(&copies[0]);
    const int lances = static_cast<int>(equipe.size());
    // Ce fil avance la barre en attendant que les autres finissent.
    for (std::unique_lock<std::mutex> garde(verrou); finis < lances;) {
        // The timeout wakes this thread to move the bar even when nobody finishes. Early wakes do
        // no harm because finis is tested again under the lock, which the wait releases for the
        // workers.
        fin.wait_for(garde, std::chrono::duration<double>(BARRE_PERIODE_FILS));
        while (barre != nullptr && barre->faits < cycles.load(std::memory_order_relaxed))
            deroulementAvance(barre);
    }
    for (std::thread &t : equipe)
        t.join();
    // After the joins the count is final; this catches up the cycles added since the last look.
    while (barre != nullptr && barre->faits < cycles.load())
        deroulementAvance(barre);
    for (systeme &c : copies)
        systemeSuppression(&c);
    return 0;
}

int courbeEcrit(const planCourbe *plan, FILE *sortie)
{
    bool reussi = std::fputs(COURBE_COLONNES, sortie) >= 0;
    // reussi is tested after the fprintf(), so lines are still written after a failure, and one
    // failure is enough to return 1.
    for (const pointCourbe &p : plan->points)
        reussi =
            std::fprintf(sortie, "%.15g,%.9g,%s,%s,%s\n", p.gamma, static_cast<double>(p.courant),
                         fichierNombre(p.tension, 17).texte, fichierNombre(p.vitesse, 17).texte,
                         SENS[p.sens == SENS_RETOUR]) >= 0 &&
            reussi;
    return reussi ? 0 : 1;
}

namespace
{

// Une vue de la courbe dans le cadre courant de la figure : axes, c0,
// prédiction, points de montée et de retour dans [v0, v1].
void vueCourbe(figure *f, const planCourbe *plan, const systeme *s, double g0, double g1, double v0,
               double v1, const std::string &nomY)
{
    // The vertical bounds go top first, v1 then v0.
    figureAxes(f, g0, g1, "γ = courantJosephson × longueur / gravitation", v1, v0, nomY);
    if (prediction(s)) {
        const double c0 = courbeCelerite(s);
        figureCourbe(f, {g0, g1}, {c0, c0}, GRIS_C0, 1.5, true);
        figureNote(f, "c0", g0 + 0.01 * (g1 - g0), c0 + 0.01 * (v1 - v0), GRIS_C0);
        std::vector<double> x, y;
        // Both ends are included, hence 601 points for 600 intervals.
        for (int i = 0; i <= POINTS_THEORIE; i++) {
            const double g = g0 + (g1 - g0) * i / POINTS_THEORIE;
            x.push_back(g);
            y.push_back(courbePrediction(s, g));
        }
        figureCourbe(f, x, y, THEORIE, 2.0, false);
    }
    for (int sens : {SENS_MONTEE, SENS_RETOUR}) {
        std::vector<double> x, y;
        for (const pointCourbe &p : plan->points)
            if (p.sens == sens) {
                x.push_back(p.gamma);
                y.push_back(p.vitesse);
            }
        const couleurRVB c = sens == SENS_MONTEE ? BLEU : ORANGE;
        // Les points d'un balayage se suivent ; des points indépendants non.
        if (!plan->independant)
            figureCourbe(f, x, y, c, 1.0, false);
        // In the enlarged view, points above the frame get no mark. A "nan" speed fails both
        // comparisons and gets none either.
        for (size_t i = 0; i < x.size(); i++)
            if (y[i] >= v0 && y[i] <= v1)
                figureMarque(f, x[i], y[i], sens == SENS_MONTEE ? MARQUE_DISQUE : MARQUE_CERCLE, c,
                             f->echelle / 3.0);
    }
}

} // namespace

int courbeFigure(const planCourbe *plan, const systeme *s, const std::string &etat, int largeur,
                 int hauteur, std::vector<unsigned char> *pixels, std::string *erreur)
{
    figure f;
    if (figureCreation(&f, largeur, hauteur, erreur) != 0)
        return 1;
    const bool theorie = prediction(s);
    const double c0 = courbeCelerite(s);

    // The sweep may go down in γ; the axis still needs its lower bound first.
    double g0 = std::min(plan->gammaDebut, plan->gammaFin);
    double g1 = std::max(plan->gammaDebut, plan->gammaFin);
    double v0 = 0.0, v1 = theorie ? c0 : 0.0;
    bool retour = false;
    for (const pointCourbe &p : plan->points) {
        // A diverged point must not enter the bounds, or an infinite speed would ruin the scale.
        if (std::isfinite(p.vitesse)) {
            v0 = std::min(v0, p.vitesse);
            v1 = std::max(v1, p.vitesse);
        }
        retour = retour || p.sens == SENS_RETOUR;
    }
    // Without prediction, and with all speeds at zero, the axis would have no height.
    if (!(v1 > v0))
        v1 = v0 + 1.0;
    // Des marges, que 0 ait sa graduation et que les points ne touchent pas le cadre.
    const double mg = g1 > g0 ? MARGE_AXES * (g1 - g0) : 0.05;
    g0 -= mg;
    g1 += mg;
    const double mv = MARGE_AXES * (v1 - v0);
    v0 -= mv;
    v1 += mv;

    // Le courant du titre serait celui de l'état chargé, que la courbe remplace.
    systeme reglage = *s;
    // Changes only the local copy; the caller's system keeps its current.
    reglage.moteurs.etatJosephson = 0;
    // Turns cycles back into simulated time, so the title shows what was really run: 100 cycles of
    // 10 steps at dt = 0.01 give 10.
    const double dureeCycle = plan->pasParCycle * static_cast<double>(s->moteurs.dt);
    std::string sousTitre = diagrammeReglages(&reglage, plan->pasParCycle);
    sousTitre += " · α = " + nombre(courbeAmortissement(s)) + " · c0 = " + nombre(c0) +
                 " · par point : attente " + nombre(plan->attente * dureeCycle) + ", moyenne " +
                 nombre(plan->moyenne * dureeCycle) +
                 (plan->independant ? ", points indépendants" : ", balayage adiabatique");
    figureTitre(&f, "Courbe courant–tension — " + diagrammeTitreEtat(etat), sousTitre);

    // Au-delà de la marche du fluxon (la chaîne entière tourne), un second
    // cadre agrandit la marche, où se lit l'accord avec la prédiction.
    const bool agrandie = theorie && v1 > ZOOM_DES * c0;
    const int ligne = f.echelle;
    const int droite = f.largeur - 2 * ligne;
    if (agrandie) {
        const int gauche = f.gauche, marge = f.gauche + ligne;
        // Leaves two frames of equal width with a margin for the second one's labels. With gauche
        // 80, ligne 20 and droite 960, marge is 100 and milieu 470: the frames go from 80 to 470
        // and from 570 to 960, 390 pixels each.
        const int milieu = (gauche + droite - marge) / 2;
        f.droite = milieu;
        vueCourbe(&f, plan, s, g0, g1, v0, v1,
                  "vitesse = tension × nombre / 2π (sites par unité de temps)");
        f.gauche = milieu + marge;
        f.droite = droite;
        vueCourbe(&f, plan, s, g0, g1, -MARGE_AXES * c0, ZOOM_HAUT * c0,
                  "vitesse, agrandie sous " + nombre(ZOOM_HAUT) + " c0");
    } else {
        f.droite = droite;
        vueCourbe(&f, plan, s, g0, g1, v0, v1,
                  "vitesse = tension × nombre / 2π (sites par unité de temps)");
    }
    std::vector<entreeLegende> legende;
    // The line sample follows vueCourbe(), which joins the points of a sweep but not independent
    // ones.
    legende.push_back({plan->independant ? "points indépendants" : "montée", BLEU,
                       !plan->independant, false, MARQUE_DISQUE});
    if (retour)
        legende.push_back({"retour", ORANGE, true, false, MARQUE_CERCLE});
    if (theorie) {
        legende.push_back({"McLaughlin et Scott (1978), un fluxon", THEORIE, true, false, -1});
        legende.push_back({"c0 = √(couplage / masse)", GRIS_C0, true, true, -1});
    } else {
        legende.push_back({"sans prédiction : anneau périodique à dissipation uniforme seulement",
                           THEORIE, false, false, -1});
    }
    // En bas à droite du dernier cadre : la marche monte à gauche vers c0.
    figureLegende(&f, legende, LEGENDE_BAS_DROITE);
    *pixels = f.pixels;
    figureSuppression(&f);
    return 0;
}

int courbeExecute(const reglages *r)
{
    // Contradictory words are refused before executionDebut(), so there is nothing to undo.
    std::string refus;
    if (r->gammaPoints == 0)
        refus = "courbe demande le mot gamma DEBUT:FIN:PAS (par exemple gamma 0.05:0.9:0.05)";
    else if (r->retour && r->independant)
        refus = "retour ne va qu'avec un balayage adiabatique : des points indépendants partent "
                "tous de l'état chargé, sans mémoire de la montée";
    else if (r->parties > 0 && !r->independant)
        refus = "partie ne partage que des points indépendants : ajouter independant (un "
                "balayage adiabatique ne se coupe pas, chaque point part du précédent)";
    else if (!r->enregistre.empty() && r->independant)
        refus = "enregistre ne va qu'avec un balayage adiabatique : des points indépendants "
                "n'ont pas d'état final commun";
    // La courbe règle elle-même le courant de chaque point.
    for (const surchargeLigne &l : r->surcharges)
        if (CHAMPS_FICHIER[l.ligne].entier == &PARAMETRE_ETAT_JOSEPHSON ||
            CHAMPS_FICHIER[l.ligne].reel == &PARAMETRE_COURANT)
            refus = std::string("« ") + parametreMot(CHAMPS_FICHIER[l.ligne]) +
                    " » : la courbe règle elle-même le courant de chaque point (mot gamma)";
    if (!refus.empty()) {
        mesureMessage(refus);
        return MESURE_REFUSEE;
    }
    execution x;
    const int debut = executionDebut(&x, r);
    if (debut != MESURE_REUSSIE)
        return debut;
    planCourbe plan;
    // Comes after the loading, since the currents depend on gravitation and longueur. From here
    // on, failures leave through executionAbandon() with the reason in x.erreur.
    if (courbePlan(r, &x.systeme, &plan, &x.erreur) != 0)
        return executionAbandon(&x, MESURE_REFUSEE);
    // This deroulement only counts for the bar: 18 points of 300 cycles make 5400. The chain
    // itself is advanced by the one local to each courbePoint().
    deroulementDebut(&x.deroulement, &x.systeme, plan.pasParCycle,
                     static_cast<long>(plan.points.size()) * (plan.attente + plan.moyenne));
    if (plan.independant) {
        if (courbeIndependante(&x.systeme, &plan, courbeCoeurs(), &x.deroulement) != 0) {
            x.erreur = "mémoire insuffisante pour les copies de la chaîne";
            return executionAbandon(&x, MESURE_ECHOUEE);
        }
    } else {
        const suiviCourbe barre = {avanceBarre, &x.deroulement};
        courbeAdiabatique(&x.systeme, &plan, &barre);
    }
    // Written before the figure, so a failure in the drawing comes after the numbers have gone to
    // the stream.
    if (courbeEcrit(&plan, x.sortie.flux) != 0) {
        x.erreur = fichierEchecEcriture(&x.sortie);
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    if (x.graphique.flux != nullptr) {
        std::vector<unsigned char> pixels;
        if (courbeFigure(&plan, &x.systeme, r->etat, LARGEUR, HAUTEUR, &pixels, &x.erreur) != 0)
            return executionAbandon(&x, MESURE_ECHOUEE);
        if (pngEcrit(x.graphique.flux, LARGEUR, HAUTEUR, pixels.data()) != 0) {
            x.erreur = fichierEchecEcriture(&x.graphique);
            return executionAbandon(&x, MESURE_REFUSEE);
        }
    }
    // Chaque point a son déroulement : la divergence se dit au premier touché.
    if (const pointCourbe *p = courbeDivergence(&plan)) {
        x.deroulement.diverge = true;
        // This time counts from the start of the point, not of the sweep, hence the text below
        // that names its γ.
        x.deroulement.tempsDivergence = p->tempsDivergence;
        char gamma[32];
        std::snprintf(gamma, sizeof gamma, "%.15g", p->gamma);
        x.divergence = std::string("depuis le début du point γ = ") + gamma;
    }
    return executionFin(&x, r, "courbe");
}
