// tests/modele/console_test.cpp — les deux canaux de la console et leurs
// destinations : les flux du processus (dans un processus fils, dont les
// descripteurs vont dans des fichiers), un flux choisi, des textes, le silence.
#include "modele/console.h"

#include <fcntl.h>    // open()
#include <signal.h>   // SIGABRT
#include <sys/wait.h> // waitpid()
#include <unistd.h>   // fork(), dup2(), _exit(), getpid()

#include <cstdio>  // setvbuf(), fflush(), fopen()
#include <cstdlib> // abort()
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commun.h"

namespace
{

std::string lis(const std::string &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct fils {
    int statut = -1; // statut de sortie, 128 + signal, ou -1
    std::string sortie;
    std::string erreur;
};

// Lance corps() dans un processus fils dont les descripteurs 1 et 2 vont dans
// deux fichiers, ou dans le même (sortie) quand ensemble est vrai : ce que
// recevrait une redirection de la console du programme. Les tampons sont
// vidés à la fin du corps, comme le fait une sortie normale.
fils dansUnFils(const std::function<void()> &corps, bool ensemble = false)
{
    const std::string base = ::testing::TempDir() + "vorn2_console_" + std::to_string(getpid());
    const std::string cheminSortie = base + ".out", cheminErreur = base + ".err";
    std::fflush(nullptr); // rien d'ici ne doit paraître une seconde fois dans le fils
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(cheminSortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ensemble ? o : open(cheminErreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(126);
        corps();
        std::fflush(nullptr);
        _exit(0);
    }
    fils resultat;
    if (pid < 0) {
        ADD_FAILURE() << "fork impossible";
        return resultat;
    }
    int etat = 0;
    waitpid(pid, &etat, 0);
    if (WIFEXITED(etat))
        resultat.statut = WEXITSTATUS(etat);
    else if (WIFSIGNALED(etat))
        resultat.statut = 128 + WTERMSIG(etat);
    resultat.sortie = lis(cheminSortie);
    resultat.erreur = ensemble ? "" : lis(cheminErreur);
    std::remove(cheminSortie.c_str());
    std::remove(cheminErreur.c_str());
    return resultat;
}

// Une écriture sur l'un des deux canaux.
struct ecriture {
    bool erreur;
    const char *texte;
};

// Des messages du programme, dont un avis sans fin de ligne.
const std::vector<ecriture> TRANSCRIPTION = {
    {true, "\nDémarrage de Vorn2\n"},
    {false, "(*systeme).nombre = 150\n"},
    {false, "Masse limite atteinte. "},
    {true, "Sauvegarde du système\n"},
    {false, "Masse =  0.010\n"},
    {true, "duree minimale atteinte, "},
    {true, "duree = 1\n"},
};

void ecritParLaConsole()
{
    for (const ecriture &e : TRANSCRIPTION) {
        if (e.erreur)
            consoleErreur("%s", e.texte);
        else
            consoleSortie("%s", e.texte);
    }
}

void ecritParLesFlux()
{
    for (const ecriture &e : TRANSCRIPTION) {
        if (e.erreur)
            std::fprintf(stderr, "%s", e.texte);
        else
            std::printf("%s", e.texte);
    }
}

} // namespace

// Sans choix, chaque canal va au descripteur de son flux, et rien à l'autre.
TEST(ConsoleProcessus, ParDefautChaqueCanalVaASonFlux)
{
    const fils f = dansUnFils(ecritParLaConsole);
    EXPECT_EQ(0, f.statut);
    EXPECT_EQ("(*systeme).nombre = 150\nMasse limite atteinte. Masse =  0.010\n", f.sortie);
    EXPECT_EQ("\nDémarrage de Vorn2\nSauvegarde du système\nduree minimale atteinte, duree = 1\n",
              f.erreur);
}

// Les deux flux dans un même fichier : l'entrelacement est celui de printf()
// et fprintf(stderr), octet pour octet, quelle que soit la mise en tampon de
// la sortie standard ; la console ne garde rien pour elle.
TEST(ConsoleProcessus, EntrelacementDePrintfEtFprintf)
{
    const struct {
        const char *nom;
        int mode;
    } tampons[] = {
        {"par ligne, comme le programme", _IOLBF}, {"sans tampon", _IONBF}, {"plein", _IOFBF}};
    for (const auto &t : tampons) {
        SCOPED_TRACE(t.nom);
        const int mode = t.mode;
        const fils console = dansUnFils(
            [mode] {
                std::setvbuf(stdout, nullptr, mode, BUFSIZ);
                ecritParLaConsole();
            },
            true);
        const fils flux = dansUnFils(
            [mode] {
                std::setvbuf(stdout, nullptr, mode, BUFSIZ);
                ecritParLesFlux();
            },
            true);
        EXPECT_EQ(0, console.statut);
        EXPECT_EQ(0, flux.statut);
        EXPECT_FALSE(flux.sortie.empty());
        EXPECT_EQ(flux.sortie, console.sortie);
    }
    // Par ligne, l'avis sans fin de ligne attend la sienne, la sortie
    // d'erreur passe devant.
    const fils parLigne = dansUnFils(
        [] {
            std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
            ecritParLaConsole();
        },
        true);
    EXPECT_EQ("\nDémarrage de Vorn2\n(*systeme).nombre = 150\nSauvegarde du système\n"
              "Masse limite atteinte. Masse =  0.010\nduree minimale atteinte, duree = 1\n",
              parLigne.sortie);
}

// abort() ne vide rien : ce que la sortie standard tient en tampon n'arrive
// que si la console a été vidée avant.
TEST(ConsoleProcessus, VidangeAvantAbort)
{
    for (const bool vidange : {true, false}) {
        SCOPED_TRACE(vidange ? "vidée" : "non vidée");
        const fils f = dansUnFils([vidange] {
            std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
            consoleSortie("Option duree valide, duree = %d\n", 7);
            if (vidange)
                consoleVidange();
            consoleErreur("vorn2: Assertion `%s' failed.\n", "statut==0");
            std::abort();
        });
        EXPECT_EQ(128 + SIGABRT, f.statut);
        EXPECT_EQ(vidange ? "Option duree valide, duree = 7\n" : "", f.sortie);
        EXPECT_EQ("vorn2: Assertion `statut==0' failed.\n", f.erreur);
    }
}

// Un flux ouvert par l'appelant reçoit son canal ; la vidange l'écrit.
TEST(ConsoleFlux, LeCanalVaAuFluxChoisi)
{
    const std::string chemin = ::testing::TempDir() + "vorn2_console_flux.txt";
    FILE *fichier = std::fopen(chemin.c_str(), "w");
    ASSERT_NE(nullptr, fichier);
    std::string erreur;
    const destinationConsole avant = consoleDestination();
    const destinationConsole flux = {{CANAL_FLUX, fichier, nullptr},
                                     {CANAL_TEXTE, nullptr, &erreur}};
    ASSERT_EQ(0, consoleChoisit(&flux));
    consoleSortie("Couplage = %6.3f\n", 3.25);
    consoleErreur("Ecriture des paramètres %s\n", "aa");
    consoleSortie("Dissipation = %6.3f\n", 0.0);
    consoleVidange();
    const std::string ecrit = lis(chemin); // fichier encore ouvert
    consoleChoisit(&avant);
    std::fclose(fichier);
    std::remove(chemin.c_str());
    EXPECT_EQ("Couplage =  3.250\nDissipation =  0.000\n", ecrit);
    EXPECT_EQ("Ecriture des paramètres aa\n", erreur);
}

// Chaque canal s'ajoute au bout de son texte, formaté comme par printf().
TEST(ConsoleTextes, FormatageAjouteAuBoutDuTexte)
{
    std::string sortie = "déjà là\n", erreur;
    const destinationConsole avant = consoleDestination();
    const destinationConsole textes = {{CANAL_TEXTE, nullptr, &sortie},
                                       {CANAL_TEXTE, nullptr, &erreur}};
    ASSERT_EQ(0, consoleChoisit(&textes));
    const std::string longue(5000, 'x'); // plus long que tout tampon fixe
    consoleSortie("(*moteurs).dt = %f\n", 0.0011f);
    consoleSortie("Masse = %6.3f\n", 1.7);
    consoleSortie("\nEnergie totale      %12.9f\n\n", -0.125);
    consoleSortie("%d <= soliton <= %d\t%s\n", -49, 49, "Nombre de soliton initial");
    consoleSortie("%s", "");
    consoleSortie("100 %% %c", 'e');
    consoleErreur("%s|", longue.c_str());
    consoleErreur("Erreur SDL_Init : %s \n", "pilote « inconnu »");
    consoleChoisit(&avant);
    EXPECT_EQ("déjà là\n(*moteurs).dt = 0.001100\nMasse =  1.700\n"
              "\nEnergie totale      -0.125000000\n\n"
              "-49 <= soliton <= 49\tNombre de soliton initial\n100 % e",
              sortie);
    EXPECT_EQ(longue + "|Erreur SDL_Init : pilote « inconnu » \n", erreur);
}

// Les deux canaux restent à part, chacun dans l'ordre de ses écritures.
TEST(ConsoleTextes, CanauxSeparesEtDansLOrdre)
{
    captureConsole capture;
    ecritParLaConsole();
    EXPECT_EQ("(*systeme).nombre = 150\nMasse limite atteinte. Masse =  0.010\n", capture.sortie());
    EXPECT_EQ("\nDémarrage de Vorn2\nSauvegarde du système\nduree minimale atteinte, duree = 1\n",
              capture.erreur());
}

// Une capture d'un seul canal laisse l'autre à sa destination, et chacune
// rend la précédente en finissant.
TEST(ConsoleTextes, CaptureDUnCanalLaisseLAutre)
{
    captureConsole dehors;
    std::string interieur;
    const std::string erreurs = erreurDe([&] {
        interieur = sortieDe([] {
            consoleSortie("Graphe supprimé\n");
            consoleErreur("Suppression du graphe\n");
        });
        consoleSortie("Système supprimé\n");
    });
    consoleErreur("Sortie de la SDL\n");
    EXPECT_EQ("Graphe supprimé\n", interieur);
    EXPECT_EQ("Suppression du graphe\n", erreurs);
    EXPECT_EQ("Système supprimé\n", dehors.sortie());
    EXPECT_EQ("Sortie de la SDL\n", dehors.erreur());
}

// Muette, la console n'écrit nulle part, puis la destination d'avant revient.
TEST(ConsoleMuette, RienNePasseNullePart)
{
    captureConsole dehors;
    const destinationConsole avant = consoleDestination();
    ASSERT_EQ(0, consoleChoisit(&CONSOLE_MUETTE));
    ecritParLaConsole();
    consoleVidange();
    consoleChoisit(&avant);
    EXPECT_EQ("", dehors.sortie());
    EXPECT_EQ("", dehors.erreur());
    consoleSortie("après\n");
    EXPECT_EQ("après\n", dehors.sortie());

    // Un canal muet, l'autre non.
    destinationConsole moitie = consoleDestination();
    moitie.erreur = {CANAL_MUET, nullptr, nullptr};
    ASSERT_EQ(0, consoleChoisit(&moitie));
    ecritParLaConsole();
    consoleChoisit(&avant);
    EXPECT_EQ("après\n(*systeme).nombre = 150\nMasse limite atteinte. Masse =  0.010\n",
              dehors.sortie());
    EXPECT_EQ("", dehors.erreur());
}

// Une destination incomplète est refusée, sur l'un ou l'autre canal, et la
// console continue d'écrire où elle écrivait.
TEST(ConsoleChoix, DestinationIncompleteRefusee)
{
    std::string texte;
    const canalConsole valide = {CANAL_TEXTE, nullptr, &texte};
    const canalConsole incompletes[] = {
        {CANAL_FLUX, nullptr, &texte},                // flux sans flux
        {CANAL_TEXTE, stdout, nullptr},               // texte sans texte
        {static_cast<genreCanal>(7), stdout, &texte}, // genre inconnu
    };
    captureConsole dehors;
    for (const canalConsole &c : incompletes) {
        SCOPED_TRACE(c.genre);
        const destinationConsole surSortie = {c, valide}, surErreur = {valide, c};
        EXPECT_EQ(1, consoleChoisit(&surSortie));
        EXPECT_EQ(1, consoleChoisit(&surErreur));
        const destinationConsole actuelle = consoleDestination();
        EXPECT_EQ(CANAL_TEXTE, actuelle.sortie.genre);
        EXPECT_EQ(CANAL_TEXTE, actuelle.erreur.genre);
        consoleSortie("s");
        consoleErreur("e");
    }
    EXPECT_EQ("", texte);
    EXPECT_EQ("sss", dehors.sortie());
    EXPECT_EQ("eee", dehors.erreur());
}
