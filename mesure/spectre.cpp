// mesure/spectre.cpp — la commande spectre (voir l'en-tête). Plans FFTW en
// FFTW_ESTIMATE : choisis sans chronométrer, ils sont les mêmes à chaque
// lancement, et les résultats aussi. Nombres en %.17g ; « nan » pour une
// chaîne divergée.
#include "mesure/spectre.h"

#include <fftw3.h> // fftw_plan_many_r2r(), fftw_plan_many_dft_r2c(), fftw_plan_many_dft()

#include <algorithm> // std::max(), std::min()
#include <cmath>     // sqrt(), sin(), cos(), log(), log10(), floor(), isfinite()
#include <limits>    // quiet_NaN()

#include "mesure/bruit.h" // bruitAjoute()
#include "mesure/deroulement.h"
#include "mesure/diagramme.h" // diagrammeTitreEtat(), diagrammeReglages()
#include "mesure/execution.h"
#include "mesure/fichier.h" // fichierNombre()
#include "mesure/figure.h"
#include "mesure/mots.h"
#include "mesure/png.h"
#include "mesure/statuts.h"    // MESURE_*
#include "modele/constantes.h" // DEUXPI, PI
#include "modele/parametres.h" // modes des limites et des équations
#include "modele/systeme.h"

namespace
{

constexpr int LARGEUR = 1000; // pixels de l'image
constexpr int HAUTEUR = 750;
// Le haut de la bande à 1 / MARGE_NYQUIST de la fréquence de Nyquist.
constexpr double MARGE_NYQUIST = 1.1;
constexpr double HAUT_IMAGE = 1.15; // ω montré : jusqu'à 1.15 fois le haut de la bande
constexpr double DECADES = 8.0;     // étendue de la couleur logarithmique
constexpr int CERCLES_THEORIE = 40; // marques de la relation de dispersion
const couleurRVB THEORIE = {235, 50, 40};

const char *const COLONNES = "k,omega,omega_theorie,puissance\n";

std::string nombre(double x)
{
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.4g", x);
    return texte;
}

// Un tableau de FFTW, rendu quoi qu'il arrive.
struct tableauFftw {
    fftw_complex *z = nullptr;
    double *x = nullptr;
    ~tableauFftw()
    {
        fftw_free(z);
        fftw_free(x);
    }
};

// Exécute un plan et le rend ; 1 s'il n'a pu être fait.
int execute(fftw_plan plan)
{
    if (plan == nullptr)
        return 1;
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return 0;
}

// La série d'un mode : moyenne retirée (la forme immobile de l'état), puis
// la fenêtre ; T valeurs espacées de pas (1 réel, 2 complexe, par partie).
void fenetre(double *v, int T, int pas, const std::vector<double> &poids)
{
    for (int partie = 0; partie < pas; partie++) {
        double moyenne = 0.0;
        for (int j = 0; j < T; j++)
            moyenne += v[static_cast<size_t>(j) * pas + partie];
        moyenne /= T;
        for (int j = 0; j < T; j++) {
            double &x = v[static_cast<size_t>(j) * pas + partie];
            x = (x - moyenne) * poids[static_cast<size_t>(j)];
        }
    }
}

// Décalage du sommet d'une parabole par trois points, dans [-½, ½].
double sommet(double a, double b, double c)
{
    const double courbure = a - 2.0 * b + c;
    if (!(courbure < 0.0))
        return 0.0;
    const double d = 0.5 * (a - c) / courbure;
    return std::max(-0.5, std::min(0.5, d));
}

} // namespace

double spectreTheorie(const systeme *s, double k)
{
    const double locale = (s->equation == EQUATION_SINUS || s->equation == EQUATION_HARMONIQUE)
                              ? static_cast<double>(s->gravitation) / s->longueur
                              : 0.0;
    const double sinus = std::sin(k / 2.0);
    return std::sqrt(locale + 4.0 * static_cast<double>(s->couplage) / s->masse * sinus * sinus);
}

int spectrePas(const systeme *s)
{
    const double haut = spectreTheorie(s, PI);
    const double dt = s->moteurs.dt;
    if (!(haut > 0.0) || !(dt > 0.0))
        return 1;
    const double pas = std::floor(PI / (dt * haut * MARGE_NYQUIST));
    return pas < 1.0 ? 1 : pas > 1e6 ? 1000000 : static_cast<int>(pas);
}

long spectreCycles(double temps, int pas, float dt)
{
    // Relevés : l'instant 0 et un par cycle ; leur nombre, sans facteur
    // premier au-delà de 7, fait une transformée en temps rapide.
    long releves = deroulementCycles(temps, pas, dt) + 1;
    for (;; releves++) {
        long reste = releves;
        for (long facteur : {2, 3, 5, 7})
            while (reste % facteur == 0)
                reste /= facteur;
        if (reste == 1)
            return releves - 1;
    }
}

int spectrePrepare(const systeme *s, spectreChaine *sp)
{
    const int N = s->nombre;
    sp->limites = s->libreFixe;
    sp->ordre.clear();
    switch (s->libreFixe) {
    case LIMITES_PERIODIQUES:
    case EXTREMITES_LIBRES:
        for (int i = 0; i < N; i++)
            sp->ordre.push_back(i);
        break;
    case EXTREMITES_FIXES:
        for (int i = 1; i < N - 1; i++)
            sp->ordre.push_back(i);
        break;
    case PREMIER_LIBRE_DERNIER_FIXE:
        for (int i = 0; i < N - 1; i++)
            sp->ordre.push_back(i);
        break;
    default: // premier tenu, dernier libre : lue à rebours, le bout libre d'abord
        for (int i = N - 1; i >= 1; i--)
            sp->ordre.push_back(i);
        break;
    }
    const int n = static_cast<int>(sp->ordre.size());
    sp->sites = n;
    sp->modes = s->libreFixe == LIMITES_PERIODIQUES ? n / 2 + 1 : n;
    sp->pics.clear();
    for (int m = 0; m < sp->modes; m++) {
        double k;
        if (s->libreFixe == LIMITES_PERIODIQUES)
            k = DEUXPI * m / n;
        else if (s->libreFixe == EXTREMITES_LIBRES)
            k = PI * m / n;
        else if (s->libreFixe == EXTREMITES_FIXES)
            k = PI * (m + 1) / (n + 1);
        else
            k = PI * (2 * m + 1) / (2 * n + 1);
        sp->pics.push_back({k, 0.0, spectreTheorie(s, k), 0.0});
    }
    return n > 0 ? 0 : 1;
}

namespace
{

// Relevés pris deux à deux par bloc : chaque paire fait une seule DFT
// complexe, z = a + i b, dont on tire celles de a et de b :
//   A_k = (Z_k + conj Z_{P-k}) / 2,   B_k = (Z_k - conj Z_{P-k}) / (2i).
constexpr int PAIRES_PAR_BLOC = 64;
constexpr int RELEVES_PAR_BLOC = 2 * PAIRES_PAR_BLOC;

// Les deux transformées d'une paire, au canal k d'une DFT de longueur P.
void separe(const fftw_complex *z, int P, int k, double *ar, double *ai, double *br, double *bi)
{
    const fftw_complex &u = z[k], &v = z[(P - k) % P];
    *ar = 0.5 * (u[0] + v[0]);
    *ai = 0.5 * (u[1] - v[1]);
    *br = 0.5 * (u[1] + v[1]);
    *bi = -0.5 * (u[0] - v[0]);
}

// Les transformées en espace d'au plus RELEVES_PAR_BLOC relevés à la fois :
// tableau et plan faits une fois pour tous les blocs.
struct espace {
    int limites = 0, n = 0, M = 0;
    bool anneau = false;
    bool unBoutLibre = false; // REDFT01 sur 2n + 1 points
    int L = 0;                // sa longueur, ou celle P de la DFT complexe
    tableauFftw t;
    fftw_plan plan = nullptr;
    std::vector<double> cosinus, sinus; // demi-tours e^{-iπk/(2n)} des bouts libres
    ~espace()
    {
        if (plan != nullptr)
            fftw_destroy_plan(plan);
    }
};

int espacePrepare(espace *e, int limites, int n)
{
    e->limites = limites;
    e->n = n;
    e->anneau = limites == LIMITES_PERIODIQUES;
    e->M = e->anneau ? n / 2 + 1 : n;
    e->unBoutLibre = limites != LIMITES_PERIODIQUES && limites != EXTREMITES_LIBRES &&
                     limites != EXTREMITES_FIXES;
    if (e->unBoutLibre) {
        // Un bout libre et un bout tenu : REDFT01 de FFTW sur 2n + 1 points, les
        // angles aux rangs impairs, des zéros entre eux (symétries en i = -½ et i = n).
        e->L = 2 * n + 1;
        e->t.x = fftw_alloc_real(static_cast<size_t>(RELEVES_PAR_BLOC) * e->L);
        if (e->t.x == nullptr)
            return 1;
        const fftw_r2r_kind genre = FFTW_REDFT01;
        e->plan = fftw_plan_many_r2r(1, &e->L, RELEVES_PAR_BLOC, e->t.x, nullptr, 1, e->L, e->t.x,
                                     nullptr, 1, e->L, &genre, FFTW_ESTIMATE);
        return e->plan == nullptr ? 1 : 0;
    }
    // Longueur de la DFT complexe : n pour l'anneau, n pour les bouts libres
    // (relevé réordonné, Makhoul 1980), 2 (n + 1) pour les bouts fixes
    // (prolongement impair).
    e->L = limites == EXTREMITES_FIXES ? 2 * (n + 1) : n;
    e->t.z = fftw_alloc_complex(static_cast<size_t>(PAIRES_PAR_BLOC) * e->L);
    if (e->t.z == nullptr)
        return 1;
    e->plan = fftw_plan_many_dft(1, &e->L, PAIRES_PAR_BLOC, e->t.z, nullptr, 1, e->L, e->t.z,
                                 nullptr, 1, e->L, FFTW_FORWARD, FFTW_ESTIMATE);
    if (e->plan == nullptr)
        return 1;
    if (limites == EXTREMITES_LIBRES)
        for (int k = 0; k < n; k++) {
            e->cosinus.push_back(std::cos(PI * k / (2.0 * n)));
            e->sinus.push_back(-std::sin(PI * k / (2.0 * n)));
        }
    return 0;
}

// Les lignes ≤ RELEVES_PAR_BLOC relevés de releves (lignes × n) dans series,
// à partir de leur premier (rangement de spectreEspace).
void espaceBloc(espace *e, const double *releves, int lignes, double *series, size_t pas)
{
    const int n = e->n, M = e->M, L = e->L;
    if (e->unBoutLibre) {
        std::fill(e->t.x, e->t.x + static_cast<size_t>(RELEVES_PAR_BLOC) * L, 0.0);
        for (int j = 0; j < lignes; j++)
            for (int i = 0; i < n; i++)
                e->t.x[static_cast<size_t>(j) * L + 2 * i + 1] =
                    releves[static_cast<size_t>(j) * n + i];
        fftw_execute(e->plan);
        for (int j = 0; j < lignes; j++)
            for (int m = 0; m < M; m++)
                series[static_cast<size_t>(m) * pas + j] = e->t.x[static_cast<size_t>(j) * L + m];
        return;
    }
    const int P = L;
    fftw_complex *const tz = e->t.z;
    std::fill(&tz[0][0], &tz[0][0] + 2 * static_cast<size_t>(PAIRES_PAR_BLOC) * P, 0.0);
    const int paires = (lignes + 1) / 2;
    for (int q = 0; q < paires; q++)
        for (int partie = 0; partie < 2; partie++) {
            const int j = 2 * q + partie;
            if (j >= lignes)
                continue;
            const double *x = releves + static_cast<size_t>(j) * n;
            fftw_complex *z = tz + static_cast<size_t>(q) * P;
            if (e->anneau) {
                for (int i = 0; i < n; i++)
                    z[i][partie] = x[i];
            } else if (e->limites == EXTREMITES_LIBRES) {
                for (int i = 0; 2 * i < n; i++)
                    z[i][partie] = x[2 * i];
                for (int i = 0; 2 * i + 1 < n; i++)
                    z[n - 1 - i][partie] = x[2 * i + 1];
            } else {
                for (int i = 0; i < n; i++) {
                    z[i + 1][partie] = x[i];
                    z[P - 1 - i][partie] = -x[i];
                }
            }
        }
    fftw_execute(e->plan);
    for (int q = 0; q < paires; q++) {
        const fftw_complex *z = tz + static_cast<size_t>(q) * P;
        const int j = 2 * q;
        for (int m = 0; m < M; m++) {
            double ar, ai, br, bi;
            separe(z, P, e->limites == EXTREMITES_FIXES ? m + 1 : m, &ar, &ai, &br, &bi);
            double *sa = series + static_cast<size_t>(m) * pas * (e->anneau ? 2 : 1);
            if (e->anneau) {
                sa[2 * static_cast<size_t>(j)] = ar;
                sa[2 * static_cast<size_t>(j) + 1] = ai;
                if (j + 1 < lignes) {
                    sa[2 * static_cast<size_t>(j) + 2] = br;
                    sa[2 * static_cast<size_t>(j) + 3] = bi;
                }
            } else if (e->limites == EXTREMITES_LIBRES) {
                // REDFT10 : 2 Re(e^{-iπm/(2n)} V_m).
                const double c = e->cosinus[static_cast<size_t>(m)];
                const double si = e->sinus[static_cast<size_t>(m)];
                sa[j] = 2.0 * (ar * c - ai * si);
                if (j + 1 < lignes)
                    sa[j + 1] = 2.0 * (br * c - bi * si);
            } else {
                // RODFT00 : -Im D_{m+1}.
                sa[j] = -ai;
                if (j + 1 < lignes)
                    sa[j + 1] = -bi;
            }
        }
    }
}

// Où va le relevé j dans les séries : un complexe par relevé pour l'anneau.
size_t decalageReleve(const espace *e, int j)
{
    return static_cast<size_t>(j) * (e->anneau ? 2 : 1);
}

// Les séries d'un spectre (voir spectreChaine::series) : le canal j du mode
// m en [m × ligne + j] complexes, ligne = T en périodique, T / 2 + 1 sinon
// (série réelle de T valeurs, en place : le reste est le reflet).
int seriesLigne(const spectreChaine *sp)
{
    return sp->limites == LIMITES_PERIODIQUES ? sp->echantillons : sp->echantillons / 2 + 1;
}

size_t seriesPas(const spectreChaine *sp)
{
    const size_t ligne = static_cast<size_t>(seriesLigne(sp));
    return sp->limites == LIMITES_PERIODIQUES ? ligne : 2 * ligne;
}

} // namespace

int spectreEspace(int limites, int n, int lignes, const double *releves, double *series, size_t pas)
{
    espace e;
    if (espacePrepare(&e, limites, n) != 0)
        return 1;
    for (int j = 0; j < lignes; j += RELEVES_PAR_BLOC)
        espaceBloc(&e, releves + static_cast<size_t>(j) * n, std::min(RELEVES_PAR_BLOC, lignes - j),
                   series + decalageReleve(&e, j), pas);
    return 0;
}

int spectreEnregistre(systeme *s, deroulement *d, spectreChaine *sp)
{
    const double *actuel = s->chaine.actuel;
    const int n = sp->sites;
    sp->pas = d->pasParCycle;
    sp->intervalle = d->dureeCycle;
    sp->echantillons = static_cast<int>(d->cycles + 1);
    d->sommeAngles = false; // la tension ne sert pas ici
    // Chaque bloc de relevés passe en modes tant qu'il est dans le cache :
    // ni les angles de tout le relevé ni un second parcours.
    espace e;
    if (espacePrepare(&e, sp->limites, n) != 0)
        return 1;
    const size_t pas = seriesPas(sp);
    sp->series.assign(static_cast<size_t>(sp->modes) * 2 * static_cast<size_t>(seriesLigne(sp)),
                      0.0);
    std::vector<double> bloc(static_cast<size_t>(RELEVES_PAR_BLOC) * n);
    int premier = 0; // relevé de la première ligne du bloc
    auto releve = [&](int j) {
        double *ligne = &bloc[static_cast<size_t>(j - premier) * n];
        for (int i = 0; i < n; i++)
            ligne[i] = actuel[sp->ordre[static_cast<size_t>(i)]] - d->decalage;
        if (j - premier + 1 == RELEVES_PAR_BLOC || j + 1 == sp->echantillons) {
            espaceBloc(&e, bloc.data(), j - premier + 1,
                       sp->series.data() + decalageReleve(&e, premier), pas);
            premier = j + 1;
        }
    };
    releve(0);
    for (int j = 1; j < sp->echantillons; j++) {
        deroulementCycle(d, s);
        releve(j);
    }
    return 0;
}

int spectreAnalyse(const systeme *, spectreChaine *sp)
{
    const int n = sp->sites, T = sp->echantillons, M = sp->modes;
    // Fenêtre de Hann ; sa somme norme la puissance.
    std::vector<double> poids(static_cast<size_t>(T));
    double somme = 0.0;
    for (int j = 0; j < T; j++) {
        poids[static_cast<size_t>(j)] = 0.5 - 0.5 * std::cos(DEUXPI * j / T);
        somme += poids[static_cast<size_t>(j)];
    }
    // Les séries des modes, faites au relevé (spectreEnregistre).
    const bool reelle = sp->limites != LIMITES_PERIODIQUES;
    const int ligne = seriesLigne(sp);
    const size_t pas = seriesPas(sp);
    if (sp->series.size() != static_cast<size_t>(M) * 2 * static_cast<size_t>(ligne))
        return 1;
    double *x = sp->series.data();
    // Deux doubles de suite sont un fftw_complex (l'usage documenté de FFTW).
    fftw_complex *const z0 = reinterpret_cast<fftw_complex *>(x);
    // Le facteur qui rend à un mode pur son amplitude.
    const double echelle = sp->limites == LIMITES_PERIODIQUES ? 2.0 / n
                           : sp->limites == EXTREMITES_LIBRES ? 1.0 / n
                           : sp->limites == EXTREMITES_FIXES  ? 1.0 / (n + 1)
                                                              : 2.0 / (2 * n + 1);
    for (int m = 0; m < M; m++)
        fenetre(x + static_cast<size_t>(m) * (reelle ? pas : 2 * pas), T, reelle ? 1 : 2, poids);
    if (reelle) {
        if (execute(fftw_plan_many_dft_r2c(1, &T, M, x, nullptr, 1, static_cast<int>(pas), z0,
                                           nullptr, 1, ligne, FFTW_ESTIMATE)) != 0)
            return 1;
    } else if (execute(fftw_plan_many_dft(1, &T, M, z0, nullptr, 1, ligne, z0, nullptr, 1, ligne,
                                          FFTW_FORWARD, FFTW_ESTIMATE)) != 0) {
        return 1;
    }

    // Puissance de ω et de -ω ensemble ; un mode réel a cos(ω t) y vaut a²/2.
    sp->canaux = T / 2 + 1;
    sp->resolution = DEUXPI / (T * sp->intervalle);
    sp->puissance.assign(static_cast<size_t>(M) * sp->canaux, 0.0);
    const double norme = echelle * echelle / (somme * somme);
    for (int m = 0; m < M; m++) {
        const fftw_complex *z = z0 + static_cast<size_t>(m) * ligne;
        double *p = &sp->puissance[static_cast<size_t>(m) * sp->canaux];
        int pic = 0;
        for (int j = 0; j < sp->canaux; j++) {
            const fftw_complex &a = z[j];
            double q = a[0] * a[0] + a[1] * a[1];
            if (reelle) {
                q *= 2.0;
            } else {
                const fftw_complex &b = z[(T - j) % T];
                q += b[0] * b[0] + b[1] * b[1];
            }
            p[j] = q * norme;
            if (p[j] > p[pic])
                pic = j;
        }
        // Les voisins du canal du pic ; au bord, son reflet.
        const double avant = p[pic > 0 ? pic - 1 : std::min(1, sp->canaux - 1)];
        const double apres = p[pic + 1 < sp->canaux ? pic + 1 : std::max(0, pic - 1)];
        const double plancher = 1e-300; // log d'un canal nul
        const double decalage = sommet(std::log(avant + plancher), std::log(p[pic] + plancher),
                                       std::log(apres + plancher));
        picSpectre &q = sp->pics[static_cast<size_t>(m)];
        // Une chaîne divergée n'a pas de pic : ni 0 ni une pulsation.
        q.omega = std::isfinite(p[pic]) ? std::max(0.0, (pic + decalage) * sp->resolution)
                                        : std::numeric_limits<double>::quiet_NaN();
        q.puissance = p[pic];
    }
    return 0;
}

int spectreEcrit(const spectreChaine *sp, FILE *sortie)
{
    bool reussi = std::fputs(COLONNES, sortie) >= 0;
    for (const picSpectre &q : sp->pics)
        reussi = std::fprintf(sortie, "%.17g,%s,%.17g,%s\n", q.k, fichierNombre(q.omega, 17).texte,
                              q.theorie, fichierNombre(q.puissance, 17).texte) >= 0 &&
                 reussi;
    return reussi ? 0 : 1;
}

int spectreFigure(const spectreChaine *sp, const systeme *s, const reglages *r, int largeur,
                  int hauteur, std::vector<unsigned char> *pixels, std::string *erreur)
{
    figure f;
    if (figureCreation(&f, largeur, hauteur, erreur) != 0)
        return 1;
    const int M = sp->modes;
    const double nyquist = (sp->canaux - 1) * sp->resolution;
    const double haut = std::min(nyquist, HAUT_IMAGE * spectreTheorie(s, PI));
    // Une ligne d'image par pixel du cadre, le plus fort des canaux qu'elle
    // couvre, elle et ses deux voisines : un pic plus étroit qu'un pixel ne
    // tombe pas entre deux lignes et sa crête se voit sur trois pixels.
    const int lignes = std::max(1, f.bas - f.haut);
    std::vector<float> carte(static_cast<size_t>(lignes) * M);
    double maximum = 0.0;
    for (double v : sp->puissance)
        maximum = std::max(maximum, v);
    const double plafond = maximum > 0.0 ? std::log10(maximum) : 0.0;
    for (int y = 0; y < lignes; y++) {
        const double w1 = haut * (lignes - y + 1) / lignes;
        const double w0 = haut * (lignes - y - 2) / lignes;
        int j0 = static_cast<int>(std::floor(w0 / sp->resolution + 0.5));
        int j1 = static_cast<int>(std::floor(w1 / sp->resolution + 0.5));
        j0 = std::max(0, std::min(sp->canaux - 1, j0));
        j1 = std::max(j0, std::min(sp->canaux - 1, j1));
        for (int m = 0; m < M; m++) {
            double v = 0.0;
            for (int j = j0; j <= j1; j++) {
                const double w = sp->puissance[static_cast<size_t>(m) * sp->canaux + j];
                v = std::isnan(w) ? w : std::max(v, w); // NaN reste, et se voit en gris
                if (std::isnan(v))
                    break;
            }
            carte[static_cast<size_t>(y) * M + m] =
                static_cast<float>(std::isnan(v) ? v
                                   : v > 0.0     ? std::log10(v)
                                                 : plafond - DECADES);
        }
    }
    const double k0 = sp->pics.front().k, k1 = sp->pics.back().k;
    const double dk = M > 1 ? (k1 - k0) / (M - 1) : PI;

    std::string sousTitre = diagrammeReglages(s, r->options.duree);
    if (r->bruit > 0.0)
        sousTitre += " · bruit " + nombre(r->bruit) + " rad, graine " + std::to_string(r->graine);
    sousTitre += " · relevé tous les " + std::to_string(sp->pas) + " pas sur " +
                 nombre((sp->echantillons - 1) * sp->intervalle) + " (Hann, Nyquist " +
                 nombre(nyquist) + ")";
    figureTitre(&f, "Spectre des ondes — " + diagrammeTitreEtat(r->etat), sousTitre);
    figureCarte(&f, carte, lignes, M, PALETTE_SEQUENTIELLE, plafond - DECADES, plafond);
    figureAxes(&f, k0 - dk / 2, k1 + dk / 2, "k (rad par site)", haut, 0.0,
               "ω (rad par unité de temps)");
    figureBarre(&f, PALETTE_SEQUENTIELLE, plafond - DECADES, plafond, "log₁₀ puissance (rad²)", {});
    // La relation en cercles creux : la crête du spectre se voit en leur centre.
    const int tous = (M + CERCLES_THEORIE - 1) / CERCLES_THEORIE;
    for (int m = 0; m < M; m += tous)
        figureMarque(&f, sp->pics[static_cast<size_t>(m)].k,
                     sp->pics[static_cast<size_t>(m)].theorie, MARQUE_CERCLE, THEORIE,
                     f.echelle / 3.0);
    const bool locale = s->equation == EQUATION_SINUS || s->equation == EQUATION_HARMONIQUE;
    figureLegende(
        &f,
        {{std::string("relation de dispersion, ω² = ") +
              (locale ? "gravitation / longueur + " : "") + "4 (couplage / masse) sin²(k/2)",
          THEORIE, false, false, MARQUE_CERCLE}},
        LEGENDE_HAUT_GAUCHE);
    *pixels = f.pixels;
    figureSuppression(&f);
    return 0;
}

int spectreExecute(const reglages *r)
{
    execution x;
    const int debut = executionDebut(&x, r);
    if (debut != MESURE_REUSSIE)
        return debut;
    spectreChaine sp;
    if (spectrePrepare(&x.systeme, &sp) != 0) {
        x.erreur = "aucun pendule mobile : pas de spectre (deux pendules aux extrémités fixes)";
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    const int pas = spectrePas(&x.systeme);
    const long cycles = spectreCycles(r->temps, pas, x.systeme.moteurs.dt);
    const long valeurs = (cycles + 1) * sp.sites;
    if (valeurs > SPECTRE_VALEURS_MAX) {
        const double plus = SPECTRE_VALEURS_MAX / sp.sites * pas * double(x.systeme.moteurs.dt);
        x.erreur = "spectre trop long (" + std::to_string(valeurs) +
                   " angles relevés) : au plus temps " + nombre(plus) + " pour " +
                   std::to_string(sp.sites) + " pendules";
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    bruitAjoute(&x.systeme, r->bruit, r->graine);
    deroulementDebut(&x.deroulement, &x.systeme, pas, cycles);
    if (spectreEnregistre(&x.systeme, &x.deroulement, &sp) != 0 ||
        spectreAnalyse(&x.systeme, &sp) != 0) {
        x.erreur = "mémoire insuffisante pour les transformées de Fourier";
        return executionAbandon(&x, MESURE_ECHOUEE);
    }
    // Des angles qui débordent sans cesser d'être finis donnent des
    // transformées qui ne le sont plus.
    for (const picSpectre &q : sp.pics)
        if (!std::isfinite(q.omega) || !std::isfinite(q.puissance))
            deroulementNonFini(&x.deroulement);
    if (spectreEcrit(&sp, x.sortie.flux) != 0) {
        x.erreur = fichierEchecEcriture(&x.sortie);
        return executionAbandon(&x, MESURE_REFUSEE);
    }
    if (x.graphique.flux != nullptr) {
        std::vector<unsigned char> pixels;
        if (spectreFigure(&sp, &x.systeme, r, LARGEUR, HAUTEUR, &pixels, &x.erreur) != 0)
            return executionAbandon(&x, MESURE_ECHOUEE);
        if (pngEcrit(x.graphique.flux, LARGEUR, HAUTEUR, pixels.data()) != 0) {
            x.erreur = fichierEchecEcriture(&x.graphique);
            return executionAbandon(&x, MESURE_REFUSEE);
        }
    }
    return executionFin(&x, r, "spectre");
}
