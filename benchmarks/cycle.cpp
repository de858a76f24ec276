// benchmarks/cycle.cpp — un cycle entier à la plus forte charge : 601 pendules,
// mise à jour de la vue, 601 pas de temps, un échantillon des énergies et le
// dessin du panneau, des courbes et du support plein, dans un rendu logiciel
// sur une surface de 868 × 626 ou de 1920 × 1080. Objectif : 15 ms au plus.
//
// Les images sont prises dans le répertoire $VORN2_TRAVAIL s'il est donné,
// sinon dans le répertoire courant ; sans elles, le dessin se fait sans texture.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>   // nan()
#include <cstdio>  // fopen()
#include <cstdlib> // getenv()

#include <unistd.h> // chdir()

#include "allocations.h" // nombreAllocations()

#include "affichage/capteurs.h"
#include "affichage/commandes.h"
#include "affichage/fenetre.h" // FENETRE_LARGEUR, FENETRE_HAUTEUR
#include "affichage/graphe.h"
#include "affichage/projection.h"
#include "controleur/options.h"
#include "dessin/dessinCapteurs.h"
#include "dessin/dessinChaine.h"
#include "dessin/dessinCommandes.h"
#include "dessin/graphique.h"
#include "modele/changement.h"
#include "modele/console.h" // consoleChoisit(), CONSOLE_MUETTE
#include "modele/moteurs.h"
#include "modele/observables.h"
#include "modele/parametres.h" // les plus fortes charges, modes nommés
#include "modele/systeme.h"

namespace
{

constexpr int NOMBRE = PARAMETRE_NOMBRE.maximum;
constexpr int PAS_PAR_TIC = PARAMETRE_DUREE.maximum;

// Tout l'état d'un cycle, comme le contrôleur le possède.
struct banc {
    struct options options {
    };
    struct systeme systeme {
    };
    struct observables observables {
    };
    struct projection projection {
    };
    struct graphe graphe {
    };
    struct commandes commandes {
    };
    struct capteurs capteurs {
    };
    struct graphique graphique {
    };
    SDL_Surface *surface = nullptr;
    bool pret = false;

    banc(int largeur, int hauteur)
    {
        donneesOptions(&options);
        options.duree = PAS_PAR_TIC;
        options.nombre = NOMBRE;

        systemeInitialise(&systeme, options.dt, options.nombre, options.equation, options.soliton);
        if (systemeCreation(&systeme) != 0)
            return;
        changeModeDissipation(&systeme, DISSIPATION_UNIFORME);
        changeModeDissipation(&systeme, DISSIPATION_NULLE);
        changeCouplageDernier(&systeme);
        systemeInitialisePosition(&systeme, 9);
        // Le courant fait tourner la chaîne : tous les pendules bougent.
        moteursInitialiseEtatJosephson(&systeme.moteurs, 1);
        observablesInitialise(&observables);

        graphe.support = options.support;
        grapheCreation(&graphe);
        capteursInitialise(&capteurs);
        capteursChangeFenetre(&capteurs, largeur, hauteur);
        projectionInitialise(&projection);
        projectionChangeFenetre(&projection, largeur, hauteur);
        commandesInitialise(&commandes, largeur, hauteur);
        commandesSouris(&commandes, largeur / 2, hauteur / 2);

        surface = SDL_CreateRGBSurfaceWithFormat(0, largeur, hauteur, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr)
            return;
        graphique.rendu = SDL_CreateSoftwareRenderer(surface);
        if (graphique.rendu == nullptr)
            return;
        graphique.fenetreX = largeur;
        graphique.fenetreY = hauteur;
        graphiqueInitialisationCouleurs(&graphique, options.fond);
        if (imagesPresentes())
            graphiqueInitialisationImages(&graphique);
        pret = true;
    }

    ~banc()
    {
        systemeSuppression(&systeme);
        grapheSuppression(&graphe);
        if (graphique.rendu != nullptr)
            graphiqueSuppression(&graphique);
        SDL_FreeSurface(surface);
    }

    static bool imagesPresentes()
    {
        FILE *f = std::fopen("vorn.bmp", "rb");
        if (f == nullptr)
            return false;
        std::fclose(f);
        return true;
    }

    void miseAJour()
    {
        commandesSouris(&commandes, commandes.sourisX, commandes.sourisY);
        projectionCalcule(&systeme, &projection, &graphe);
        capteursActualise(&observables, &capteurs);
        commandesActualise(&systeme, &projection, &commandes, options.duree, options.modePause);
    }

    void evolution()
    {
        systemeEvolution(&systeme, options.duree);
        observablesEvolution(&observables, &systeme);
    }

    void affichage()
    {
        graphiqueCommandes(&graphique, &commandes);
        graphiqueCapteurs(&graphique, &capteurs);
        graphiqueDebutScene(&graphique, &commandes, &capteurs);
        graphiqueSupportFaces(&graphique, &graphe);
        graphiqueFinScene(&graphique);
        // Le rendu logiciel peut différer ses ordres : la trame est finie ici.
        SDL_RenderFlush(graphique.rendu);
    }
};

void repertoireDeTravail()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    const char *travail = std::getenv("VORN2_TRAVAIL");
    if (travail != nullptr && chdir(travail) != 0)
        std::fprintf(stderr, "VORN2_TRAVAIL inaccessible : %s\n", travail);
}

// Les accesseurs et la construction annoncent ce qu'ils font : le banc vit en
// silence pour ne pas mêler ces lignes aux résultats.
struct silence {
    destinationConsole avant = consoleDestination();
    silence()
    {
        consoleChoisit(&CONSOLE_MUETTE);
    }
    ~silence()
    {
        consoleChoisit(&avant);
    }
};

struct bancSilencieux : silence, banc {
    bancSilencieux(int largeur, int hauteur) : silence(), banc(largeur, hauteur) {}
};

void prepare(benchmark::State &state, banc &b)
{
    if (!b.pret)
        state.SkipWithError("banc incomplet");
    state.SetLabel(b.graphique.imageFond != nullptr ? "avec images" : "sans images");
}

// Allocations par itération, comptées après une première trame qui a rempli
// les caches du dessin (fond étiré, images réduites).
void compteAllocations(benchmark::State &state, long avant)
{
    state.counters["allocations"] =
        benchmark::Counter(double(nombreAllocations() - avant), benchmark::Counter::kAvgIterations);
}

void BM_Cycle(benchmark::State &state)
{
    repertoireDeTravail();
    bancSilencieux b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    prepare(state, b);
    b.miseAJour();
    b.affichage();
    const long avant = nombreAllocations();
    for (auto _ : state) {
        b.miseAJour();
        b.evolution();
        b.affichage();
        benchmark::ClobberMemory();
    }
    compteAllocations(state, avant);
}

// Les parts du cycle, pour savoir où va le temps.
void BM_MiseAJour(benchmark::State &state)
{
    repertoireDeTravail();
    bancSilencieux b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    prepare(state, b);
    for (auto _ : state) {
        b.miseAJour();
        benchmark::ClobberMemory();
    }
}

void BM_Evolution(benchmark::State &state)
{
    repertoireDeTravail();
    bancSilencieux b(FENETRE_LARGEUR, FENETRE_HAUTEUR);
    prepare(state, b);
    for (auto _ : state) {
        b.evolution();
        benchmark::ClobberMemory();
    }
}

void BM_Affichage(benchmark::State &state)
{
    repertoireDeTravail();
    bancSilencieux b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    prepare(state, b);
    b.miseAJour();
    b.affichage();
    const long avant = nombreAllocations();
    for (auto _ : state) {
        b.affichage();
        benchmark::ClobberMemory();
    }
    compteAllocations(state, avant);
}

// Le dessin d'une chaîne divergée (tous les angles NaN), à comparer à
// BM_Affichage : il ne doit pas coûter plus que celui d'une chaîne calme.
void BM_AffichageDivergee(benchmark::State &state)
{
    repertoireDeTravail();
    bancSilencieux b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    prepare(state, b);
    chaine *c = &b.systeme.chaine;
    for (int i = 0; i < c->nombre; i++)
        c->ancien[i] = c->actuel[i] = c->nouveau[i] = std::nan("");
    b.miseAJour();
    for (auto _ : state) {
        b.affichage();
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_Cycle)
    ->Args({FENETRE_LARGEUR, FENETRE_HAUTEUR})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MiseAJour)
    ->Args({FENETRE_LARGEUR, FENETRE_HAUTEUR})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Evolution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Affichage)
    ->Args({FENETRE_LARGEUR, FENETRE_HAUTEUR})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AffichageDivergee)
    ->Args({FENETRE_LARGEUR, FENETRE_HAUTEUR})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

// Point d'entrée faible : si une autre mesure du même programme fournit le
// sien, c'est lui qui sert.
__attribute__((weak)) int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
