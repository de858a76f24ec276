// tests/controleur/demarrage_test.cpp — le vrai programme, lancé sans écran
// dans un répertoire vide : transcription du démarrage et de l'arrêt, statut.
#include "montage.h"

#include <signal.h>   // kill(), SIGTERM
#include <sys/wait.h> // waitpid()
#include <unistd.h>   // fork(), execv(), chdir()

#include <chrono>
#include <cstdlib>
#include <cstring> // memcmp()
#include <fcntl.h> // open()
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "modele/chaine.h"

namespace
{

std::string contenu(const std::string &fichier)
{
    std::ifstream flux(fichier);
    std::ostringstream texte;
    texte << flux.rdbuf();
    return texte.str();
}

struct execution {
    int statut = -1; // statut de sortie, ou -1 si le processus n'est pas sorti normalement
    std::string sortie;
    std::string erreur;
};

// Lance vorn2 dans un répertoire temporaire vide (ni images ni données) ; dès
// que la sortie d'erreur contient `attente` (ou après 30 s), lui envoie SIGTERM,
// que la SDL change en demande de fermeture.
execution lance(const char *pilote, const std::string &attente)
{
    char modele[] = "/tmp/vorn2-demarrage-XXXXXX";
    const std::string ici = mkdtemp(modele);
    const std::string fichierSortie = ici + "/sortie.txt", fichierErreur = ici + "/erreur.txt";
    execution resultat;
    const pid_t fils = fork();
    if (fils == 0) {
        if (chdir(ici.c_str()) != 0)
            _exit(126);
        setenv("SDL_VIDEODRIVER", pilote, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int sortie = open(fichierSortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int erreur = open(fichierErreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (sortie < 0 || erreur < 0 || dup2(sortie, 1) < 0 || dup2(erreur, 2) < 0)
            _exit(126);
        char nom[] = "vorn2";
        char *arguments[] = {nom, nullptr};
        execv(VORN2_BINAIRE, arguments);
        _exit(127);
    }
    if (fils < 0) {
        ADD_FAILURE() << "fork impossible";
        return resultat;
    }
    int etat = 0;
    bool fini = false;
    for (int essai = 0; essai < 600 && !fini; ++essai) {
        if (waitpid(fils, &etat, WNOHANG) == fils) {
            fini = true;
            break;
        }
        if (contenu(fichierErreur).find(attente) != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!fini) {
        // Quelques tics de simulation avant la fermeture.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        kill(fils, SIGTERM);
        waitpid(fils, &etat, 0);
    }
    resultat.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    resultat.sortie = contenu(fichierSortie);
    resultat.erreur = contenu(fichierErreur);
    std::error_code ignore;
    std::filesystem::remove_all(ici, ignore);
    return resultat;
}

// Les morceaux de la transcription sur la sortie d'erreur.
const std::string MAIN_DEBUT = "\nDémarrage de Vorn2\n"
                               "\nInitialisations des options\n"
                               "Traitement des options de la ligne de commande\n"
                               "Initialisations et créations\n";
const std::string CONSTRUCTION_AVANT_SDL = " Initialisation du système\n"
                                           " Création du système\n"
                                           " Initialisation du graphe\n"
                                           " Création du graphe\n"
                                           "Graphe créé\n"
                                           " Initialisation SDL\n";
const std::string TEXTURE = "ERREUR grapheInitialisation : Erreur creation texture : %s\n";
// Aucune des six images dans le répertoire de travail.
const std::string IMAGES_ABSENTES =
    "ERREUR chargement image, vorn.bmp : %s\n" + TEXTURE +
    "ERREUR chargement image, mobile.bmp : %s\n" + TEXTURE +
    "ERREUR grapheInitialisation : Erreur SDL_SetRenderDrawBlendMode : %s." +
    "ERREUR chargement image, lumiereVerte.bmp : %s\n" + TEXTURE +
    "ERREUR chargement image, lumiereRouge.bmp : %s\n" + TEXTURE +
    "ERREUR chargement image, lumiereJaune.bmp : %s\n" + TEXTURE +
    "ERREUR chargement image, lumiereOrange.bmp : %s\n" + TEXTURE;
const std::string CONSTRUCTION_FIN = " Initialisation des commmandes\n"
                                     " Initialisation horloge SDL\n";
const std::string DESTRUCTION = "Suppression du système\n"
                                "Suppression du graphe\n"
                                "Suppression de l'horloge\n"
                                "Suppression du rendu\n"
                                "Suppression de la fenêtre\n"
                                "Sortie de la SDL\n";

TEST(Demarrage, TranscriptionCompleteEtStatutNul)
{
    const execution e = lance("dummy", "Simulation graphique du système\n");
    const std::string modele = MAIN_DEBUT + CONSTRUCTION_AVANT_SDL + IMAGES_ABSENTES +
                               CONSTRUCTION_FIN + "Simulation graphique du système\n" +
                               "\nSuppression du controleur\n" + DESTRUCTION +
                               "\nSortie de Vorn2\n";
    EXPECT_TRUE(conforme(modele, e.erreur));
    EXPECT_EQ(0, e.statut) << e.erreur;
    // Sur la sortie standard, entre autres, la chaîne et ses points rendus.
    EXPECT_NE(std::string::npos, e.sortie.find("Système supprimé\n")) << e.sortie;
    EXPECT_NE(std::string::npos, e.sortie.find("Graphe supprimé\n")) << e.sortie;
}

TEST(Demarrage, SansSdlLeProgrammeSArreteApresLeMessage)
{
    const execution e = lance("pilote-inexistant", "Simulation graphique du système\n");
    EXPECT_TRUE(
        conforme(MAIN_DEBUT + CONSTRUCTION_AVANT_SDL + "Erreur SDL_Init : %s \n", e.erreur));
    EXPECT_EQ(1, e.statut);
}

// Sans mémoire pour la chaîne des pendules, la construction s'arrête avec un
// statut non nul avant le graphe et la SDL.
TEST(Demarrage, ChaineImpossibleArreteAvantLeGrapheEtLaSdl)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            controleur *c = new controleur();
            donneesOptions(&c->options);
            chaineEchecAllocation(0);
            donneesControleur(c);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        " Création du système\nerreur de malloc dans systemeCreation$");
}

// Sans mémoire pour la chaîne d'un état rechargé, le programme s'arrête,
// après l'ancienne chaîne et ses points rendus.
TEST(Demarrage, ChaineImpossibleAuChargementArreteLeProgramme)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            controleurEssai c = nouveauControleur();
            if (chdir(VORN2_TRAVAIL) != 0) // les états préparés
                std::exit(3);
            chaineEchecAllocation(0);
            controleurChargement(c.get(), "aa");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        "Suppression du système\nSuppression du graphe\n Création du système\n"
        "erreur de malloc dans systemeCreation$");
}

// La construction dans ce processus, sans écran : tout ce qu'elle bâtit, dans
// son ordre, puis la destruction qui rend tout.
TEST(Demarrage, ConstructionPuisDestructionDansLeProcessus)
{
    repertoireTemporaire ici; // sans images
    ASSERT_TRUE(ici.pret());
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto reglage = [](options *o) {
        o->nombre = 40;
        o->support = 1;
    };
    // Le même contrôleur, construit à la main sans SDL.
    controleurEssai jumeau = nouveauControleur(reglage);

    std::unique_ptr<controleur> c(new controleur());
    consoleDe([&] { donneesOptions(&c->options); });
    reglage(&c->options);
    c->sortie = 1;
    c->appui = 1;
    int statut = -1;
    const console construction = consoleDe([&] { statut = donneesControleur(c.get()); });
    ASSERT_EQ(0, statut);
    EXPECT_TRUE(
        conforme(CONSTRUCTION_AVANT_SDL + IMAGES_ABSENTES + CONSTRUCTION_FIN, construction.erreur));
    EXPECT_EQ(empreinte(jumeau.get()), empreinte(c.get()));
    EXPECT_EQ(0, std::memcmp(&jumeau->capteurs, &c->capteurs, sizeof c->capteurs))
        << "courbes disposées pour la fenêtre de départ";
    EXPECT_NE(nullptr, c->interface.fenetre);
    EXPECT_NE(nullptr, c->graphique.rendu);
    EXPECT_EQ(FENETRE_LARGEUR, c->graphique.fenetreX);
    EXPECT_EQ(FENETRE_HAUTEUR, c->graphique.fenetreY);
    EXPECT_EQ(jumeau->commandes.limiteDroite, c->commandes.limiteDroite);
    EXPECT_EQ(jumeau->commandes.limiteBas, c->commandes.limiteBas);
    EXPECT_EQ(jumeau->commandes.boutonBasX[BOUTON_BAS_PREPARE_D],
              c->commandes.boutonBasX[BOUTON_BAS_PREPARE_D]);
    EXPECT_EQ(jumeau->commandes.boutonY[BOUTON_ANTIKINK], c->commandes.boutonY[BOUTON_ANTIKINK]);

    // Le minuteur, créé en dernier, envoie ses tics.
    EXPECT_NE(0, c->horloge.minuteur);
    bool tic = false;
    SDL_Event recu{};
    for (int essai = 0; essai < 50 && !tic; ++essai)
        if (SDL_WaitEventTimeout(&recu, 100) == 1)
            tic = recu.type == SDL_USEREVENT;
    EXPECT_TRUE(tic) << "aucun tic en 5 s";

    const console destruction = consoleDe([&] { statut = controleurDestruction(c.get()); });
    EXPECT_EQ(0, statut);
    EXPECT_EQ(DESTRUCTION, destruction.erreur);
    EXPECT_NE(std::string::npos, destruction.sortie.find("Système supprimé\n"));
    EXPECT_NE(std::string::npos, destruction.sortie.find("Graphe supprimé\n"));
    EXPECT_EQ(0, c->systeme.chaine.nombre);
    EXPECT_EQ(nullptr, c->systeme.chaine.bloc);
    EXPECT_EQ(0, c->graphe.nombre);
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_TIMER));
}

} // namespace
