// tests/controleur/erreursX_test.cpp — le BadWindow d'un réveil
// de la SDL arrivé après la destruction de la fenêtre est laissé passer ;
// toute autre erreur X va au gestionnaire d'avant, comme sans nous.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h> // la fenêtre X sous la fenêtre de la SDL
#include <X11/Xlib.h>
#include <X11/Xproto.h> // X_SendEvent, X_CreateWindow
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib> // setenv(), getenv()
#include <string>

#include "controleur/erreursX.h"
#include "dessin/graphique.h"

namespace
{

int appelsPrecedent = 0;

int precedent(Display *, XErrorEvent *)
{
    appelsPrecedent++;
    return 0;
}

TEST(ErreursX, SeulLeBadWindowDUnEnvoiDEvenementEstLaissePasser)
{
    struct cas {
        int code, requete;
        bool anodine;
    };
    const cas tous[] = {
        {BadWindow, X_SendEvent, true},
        {BadWindow, X_CreateWindow, false}, // une vraie faute du programme
        {BadMatch, X_SendEvent, false},
        {BadValue, X_SendEvent, false},
    };
    for (const cas &c : tous)
        EXPECT_EQ(c.anodine, erreurXAnodine(c.code, c.requete))
            << "code " << c.code << ", requête " << c.requete;

    // Installé par-dessus un gestionnaire : lui seul voit les autres erreurs.
    XSetErrorHandler(precedent);
    erreursXTolereLeReveil();
    erreursXTolereLeReveil(); // une seconde fois ne s'enchaîne pas à lui-même
    XErrorHandler installe = XSetErrorHandler(nullptr);
    ASSERT_NE(nullptr, installe);
    ASSERT_NE(&precedent, installe);
    for (const cas &c : tous) {
        XErrorEvent erreur{};
        erreur.type = 0; // X_Error
        erreur.error_code = static_cast<unsigned char>(c.code);
        erreur.request_code = static_cast<unsigned char>(c.requete);
        appelsPrecedent = 0;
        installe(nullptr, &erreur);
        EXPECT_EQ(c.anodine ? 0 : 1, appelsPrecedent)
            << "code " << c.code << ", requête " << c.requete;
    }
    XSetErrorHandler(installe); // remis pour la suite du programme d'essai
}

// Un serveur X à soi (Xvfb choisit son numéro d'affichage) ; "" sans Xvfb.
struct serveurX {
    pid_t processus = -1;
    std::string affichage;
    serveurX()
    {
        int tube[2];
        if (pipe(tube) != 0)
            return;
        processus = fork();
        if (processus == 0) {
            close(tube[0]);
            const std::string fd = std::to_string(tube[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(tube[1]);
        char numero[32] = {};
        size_t lus = 0;
        pollfd attente = {tube[0], POLLIN, 0};
        while (lus + 1 < sizeof numero && poll(&attente, 1, 20000) > 0) {
            const ssize_t n = read(tube[0], numero + lus, sizeof numero - 1 - lus);
            if (n <= 0)
                break;
            lus += static_cast<size_t>(n);
            if (numero[lus - 1] == '\n')
                break;
        }
        close(tube[0]);
        if (lus > 1)
            affichage = ":" + std::string(numero, lus - 1);
    }
    ~serveurX()
    {
        if (processus > 0) {
            kill(processus, SIGTERM);
            waitpid(processus, nullptr, 0);
        }
    }
};

// Le réveil que la SDL envoie par sa seconde connexion, servi après la
// destruction de la fenêtre : le programme installe le gestionnaire, ouvre
// et ferme la SDL par ses propres fonctions, et sort normalement. Xlib lit l'erreur quand la
// connexion se ferme, après la sortie de la SDL (qui a remis le gestionnaire
// trouvé à son ouverture).
TEST(ErreursX, UnReveilServiApresLaFermetureNArretePasLeProgramme)
{
    serveurX x;
    if (x.affichage.empty())
        GTEST_SKIP() << "Xvfb absent (paquet xvfb) : essai dans un vrai serveur X impossible";
    const pid_t programme = fork();
    ASSERT_GE(programme, 0);
    if (programme == 0) {
        setenv("DISPLAY", x.affichage.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1); // pas de sonde
        struct interface i = {};
        erreursXTolereLeReveil(); // comme le programme, avant la SDL
        if (sdlInitialisation() != 0 || interfaceInitialisation(&i) != 0)
            _exit(3);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(i.fenetre, &info) != SDL_TRUE)
            _exit(4);
        const Window xfenetre = info.info.x11.window;
        Display *seconde = XOpenDisplay(x.affichage.c_str());
        if (seconde == nullptr)
            _exit(5);
        interfaceSuppression(&i);
        XSync(info.info.x11.display, False); // la fenêtre est détruite au serveur
        XClientMessageEvent reveil{};
        reveil.type = ClientMessage;
        reveil.window = xfenetre;
        reveil.format = 8;
        XSendEvent(seconde, xfenetre, False, NoEventMask, reinterpret_cast<XEvent *>(&reveil));
        XFlush(seconde);
        sdlSortie();
        XCloseDisplay(seconde);
        _exit(0);
    }
    int statut = 0;
    ASSERT_EQ(programme, waitpid(programme, &statut, 0));
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(0, WEXITSTATUS(statut)) << "1 : Xlib a arrêté le programme sur BadWindow";
}

} // namespace
