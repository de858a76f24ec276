// mesure/diagramme.cpp — la commande diagramme (voir l'en-tête).
#include "mesure/diagramme.h"

#include <algorithm> // std::max()
#include <cmath>     // std::fabs(), std::isfinite()
#include <cstring>   // strcmp()

#include "mesure/deroulement.h"
#include "mesure/execution.h"
#include "mesure/fichier.h" // fichierNombre()
#include "mesure/figure.h"
#include "mesure/grandeurs.h"
#include "mesure/mots.h"
#include "mesure/png.h"
#include "mesure/statuts.h"    // MESURE_*
#include "modele/constantes.h" // DEUXPI
#include "modele/parametres.h" // modes des limites, de la dissipation et du générateur
#include "modele/scenarios.h"  // ETATS_PREPARES : le titre d'un état préparé
#include "modele/systeme.h"

namespace
{

// Simulates a chain and turns it into a space-time picture, one row per sampled instant and one
// column per pendulum, written as PNG and, on request, as CSV. diagrammeExecute drives the
// sequence: executionDebut opens the files and the chain, the matrix size is bounded, the matrix
// is filled while the cycles run, then it is drawn and written. Each path after a successful start
// ends in executionFin or executionAbandon. The matrix is filled once and then only read, so the
// picture and the CSV show the same values.
constexpr int LARGEUR_DEFAUT = 1000;
constexpr int HAUTEUR_DEFAUT = 750;
constexpr int LARGEUR_MIN = 800; // en deçà, graduations et titre ne se lisent plus
constexpr int HAUTEUR_MIN = 600;

// Four significant digits hide the residue of a float widened to double: a dt of 0.01f prints as
// 0.01, not 0.00999999978.
std::string nombre(double x)
{
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.4g", x);
    return texte;
}

} // namespace

// An empty name means the built-in starting chain; a name absent from the table of prepared states
// is shown without a title.
std::string diagrammeTitreEtat(const std::string &etat)
{
    if (etat.empty())
        return "chaîne de départ du programme";
    for (int i = 0; i < NOMBRE_ETATS_PREPARES; i++)
        if (etat == ETATS_PREPARES[i].nom)
            return "état " + etat + " : " + ETATS_PREPARES[i].titre;
    return "état " + etat;
}

std::string diagrammeReglages(const systeme *s, int pasParCycle)
{
    // Dans l'ordre des modes de modele/parametres.h.
    static const char *const LIMITES[] = {"anneau périodique", "extrémités libres",
                                          "extrémités fixes", "premier libre, dernier fixe",
                                          "premier fixe, dernier libre"};
    static const char *const GENERATEUR[] = {"éteint", "sinus", "carré", "impulsion"};
    const moteurs &m = s->moteurs;
    std::string texte = std::to_string(s->nombre) + " pendules, ";
    // The range test protects the table index: a mode outside the five known ones prints "limites
    // ?" instead of reading past LIMITES.
    texte += (s->libreFixe >= LIMITES_PERIODIQUES && s->libreFixe <= PREMIER_FIXE_DERNIER_LIBRE)
                 ? LIMITES[s->libreFixe]
                 : "limites ?";
    texte += ", équation " + std::to_string(s->equation);
    texte += " · couplage " + nombre(s->couplage) + " · gravitation " + nombre(s->gravitation);
    texte += " · masse " + nombre(s->masse);
    if (s->modeDissipation == DISSIPATION_NULLE)
        texte += " · sans dissipation";
    else
        texte += std::string(" · dissipation ") + nombre(s->dissipation) +
                 (s->modeDissipation == DISSIPATION_ABSORBANTE ? " (bout absorbant)" : "");
    if (m.etatJosephson == 1)
        texte += " · courant " + nombre(m.courantJosephson);
    // A generator that is off adds nothing to the subtitle; its entry in the table keeps the other
    // indexes aligned with the modes.
    if (m.generateur >= GENERATEUR_SINUS && m.generateur <= GENERATEUR_IMPULSION)
        texte +=
            std::string(" · générateur ") + GENERATEUR[m.generateur] + " " + nombre(m.frequence);
    texte += " · dt " + nombre(m.dt) + ", " + std::to_string(pasParCycle) + " pas par cycle";
    return texte;
}

// The extra row is instant 0: 100 cycles sampled every 10 give 11 rows. The division leaves no
// remainder when cycles comes from executionDebut, which rounds it up to a multiple of the sample.
long diagrammeLignes(long cycles, int echantillon)
{
    return cycles / std::max(1, echantillon) + 1;
}

// Expects a run fresh from deroulementDebut, with no cycle done, and a cycle count that is a
// multiple of echantillon, so that the last row falls on the last cycle.
void diagrammeEnregistre(systeme *s, deroulement *d, int grandeur, int echantillon,
                         matriceDiagramme *m)
{
    m->grandeur = grandeur;
    m->colonnes = s->nombre;
    m->lignes = static_cast<int>(diagrammeLignes(d->cycles, echantillon));
    m->intervalle = echantillon * d->dureeCycle;
    m->temps.clear();
    m->temps.reserve(static_cast<size_t>(m->lignes));
    // The cast comes first so that the product is computed in size_t rather than int. The full
    // size is set before the loop, so the loop never reallocates the matrix.
    m->valeurs.assign(static_cast<size_t>(m->lignes) * m->colonnes, 0.0f);
    int ligne = 0;
    m->temps.push_back(deroulementTemps(d));
    grandeursLigne(s, grandeur, &m->valeurs[0]);
    // Divergence does not end the loop: the rows announced in lignes are all filled, and the
    // figure and the CSV keep their full length.
    while (d->faits < d->cycles) {
        deroulementCycle(d, s);
        // With echantillon 5, cycles 1 to 4 are skipped and cycles 5, 10, 15 fill rows 1, 2, 3;
        // row 0 was written before the loop.
        if (d->faits % echantillon != 0)
            continue;
        ligne++;
        m->temps.push_back(deroulementTemps(d));
        float *valeurs = &m->valeurs[static_cast<size_t>(ligne) * m->colonnes];
        grandeursLigne(s, grandeur, valeurs);
        // Une densité d'énergie déborde avant les angles.
        for (int j = 0; j < m->colonnes && !d->diverge; j++)
            if (!std::isfinite(valeurs[j]))
                deroulementNonFini(d);
    }
}

// Success here only covers what the buffered stream has accepted; fichiersTermine flushes later
// and checks again.
int diagrammeDonnees(const matriceDiagramme *m, FILE *sortie)
{
    bool reussi = std::fputs("temps", sortie) >= 0;
    // The call stands before "&& reussi", so an earlier failure does not skip it but is still
    // remembered.
    for (int j = 0; j < m->colonnes; j++)
        reussi = std::fprintf(sortie, ",%d", j) >= 0 && reussi;
    reussi = std::fputc('\n', sortie) != EOF && reussi;
    for (int i = 0; i < m->lignes && reussi; i++) {
        reussi = std::fprintf(sortie, "%.17g", m->temps[static_cast<size_t>(i)]) >= 0;
        const float *rang = &m->valeurs[static_cast<size_t>(i) * m->colonnes];
        // Nine significant digits are enough to read back the same float, as the 17 above are for
        // the double time. A non-finite value is written nan.
        for (int j = 0; j < m->colonnes; j++)
            reussi = std::fprintf(sortie, ",%s",
                                  fichierNombre(static_cast<double>(rang[j]), 9).texte) >= 0 &&
                     reussi;
        reussi = std::fputc('\n', sortie) != EOF && reussi;
    }
    return reussi ? 0 : 1;
}

// *pixels is written only on success. The matrix must hold at least one row, since the first and
// last times are read.
int diagrammeFigure(const matriceDiagramme *m, const systeme *s, const std::string &etat,
                    int pasParCycle, int largeur, int hauteur, std::vector<unsigned char> *pixels,
                    std::string *erreur)
{
    figure f;
    if (figureCreation(&f, largeur, hauteur, erreur) != 0)
        return 1;
    // These defaults suit the phase, whose scale is fixed at 0 to 2π whatever the data; the other
    // quantities replace them with bounds taken from the matrix.
    int palette = PALETTE_CYCLIQUE;
    double bas = 0.0, haut = DEUXPI;
    std::string quoi, nom;
    std::vector<graduation> graduations;
    if (m->grandeur == GRANDEUR_PHASE) {
        quoi = "Phase";
        nom = "θ mod 2π (rad)";
        graduations = {{0.0, "0"},
                       {DEUXPI / 4, "π/2"},
                       {DEUXPI / 2, "π"},
                       {3 * DEUXPI / 4, "3π/2"},
                       {DEUXPI, "2π"}};
    } else {
        // Non-finite values are left out, so a diverged run still gets a finite scale from its
        // remaining values.
        double maximum = 0.0;
        for (float v : m->valeurs)
            if (std::isfinite(v))
                maximum = std::max(maximum, std::fabs(static_cast<double>(v)));
        // A matrix of zeros, such as the speeds of a chain at rest, would give a scale of zero
        // width; 1 keeps bas below haut.
        if (!(maximum > 0.0))
            maximum = 1.0;
        if (m->grandeur == GRANDEUR_VITESSE) {
            quoi = "Vitesse angulaire";
            nom = "dθ/dt (rad par unité de temps)";
            palette = PALETTE_DIVERGENTE;
            // Symmetric bounds put zero speed at the middle of the scale: a largest magnitude of
            // 2.5 gives -2.5 to 2.5.
            bas = -maximum;
        } else {
            quoi = "Densité d'énergie";
            nom = "énergie par pendule";
            palette = PALETTE_SEQUENTIELLE;
            bas = 0.0;
        }
        haut = maximum;
    }
    figureTitre(&f, quoi + " — " + diagrammeTitreEtat(etat), diagrammeReglages(s, pasParCycle));
    figureCarte(&f, m->valeurs, m->lignes, m->colonnes, palette, bas, haut);
    // The axes run half a cell past the first and last samples, so each graduation falls on the
    // centre of its cell. 100 pendulums span -0.5 to 99.5; times 0 to 100 every 2 span -1 to 101,
    // which is 51 rows of height 2.
    const double t0 = m->temps.front(), t1 = m->temps.back();
    figureAxes(&f, -0.5, m->colonnes - 0.5, "pendule (site)", t0 - m->intervalle / 2,
               t1 + m->intervalle / 2, "temps (unités de temps du modèle)");
    figureBarre(&f, palette, bas, haut, nom, graduations);
    *pixels = f.pixels;
    figureSuppression(&f);
    return 0;
}

int diagrammeExecute(const reglages *r)
{
    // A width of 0 means no size was asked for. The test precedes executionDebut, so a refusal has
    // no file or chain to release.
    if (r->largeur > 0 && (r->largeur < LARGEUR_MIN || r->hauteur < HAUTEUR_MIN)) {
        mesureMessage("« taille " + std::to_string(r->largeur) + "x" + std::to_string(r->hauteur) +
                      " » : un diagramme lisible a au moins 800 × 600 pixels");
        return MESURE_REFUSEE;
    }
    execution x;
    // On failure executionDebut has already cleaned up and printed the message, so only the status
    // is passed on.
    const int debut = executionDebut(&x, r);
    if (debut != MESURE_REUSSIE)
        return debut;
    // Counted before the matrix is allocated and before any cycle runs, so an oversized request
    // costs no simulation.
    const long valeurs = diagrammeLignes(x.cycles, r->echantillon) * x.systeme.nombre;
    if (valeurs > DIAGRAMME_VALEURS_MAX) {
        // Taking one row off the limit leaves room for instant 0. For 100000 cycles of 1000
        // pendulums, 100000000 / 49999000 + 1 gives 3; a sample of 2 would still need 50001000
        // values.
        const long echantillon =
            (x.cycles * x.systeme.nombre) / (DIAGRAMME_VALEURS_MAX - x.systeme.nombre) + 1;
        x.erreur = "diagramme trop grand (" + std::to_string(valeurs) +
                   " valeurs) : prendre au moins echantillon " + std::to_string(echantillon);
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    matriceDiagramme m;
    diagrammeEnregistre(&x.systeme, &x.deroulement, r->grandeur, r->echantillon, &m);

    const int largeur = r->largeur > 0 ? r->largeur : LARGEUR_DEFAUT;
    const int hauteur = r->hauteur > 0 ? r->hauteur : HAUTEUR_DEFAUT;
    std::vector<unsigned char> pixels;
    if (diagrammeFigure(&m, &x.systeme, r->etat, r->options.duree, largeur, hauteur, &pixels,
                        &x.erreur) != 0)
        return executionAbandon(&x, MESURE_ECHOUEE);
    // This goes to the temporary file; the target keeps its old content until executionFin puts
    // the outputs in place.
    if (pngEcrit(x.sortie.flux, largeur, hauteur, pixels.data()) != 0) {
        x.erreur = fichierEchecEcriture(&x.sortie);
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    // A null stream means that no CSV was requested.
    if (x.donnees.flux != nullptr && diagrammeDonnees(&m, x.donnees.flux) != 0) {
        x.erreur = fichierEchecEcriture(&x.donnees);
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    return executionFin(&x, r, "diagramme");
}
