// tests/controleur/options_cli_test.cpp — la ligne de commande du vrai
// programme : aide exacte et statut 1, messages des options au début de la
// sortie standard, fin normale sur SIGTERM.
#include <fcntl.h>    // open()
#include <signal.h>   // kill(), SIGTERM
#include <sys/wait.h> // waitpid()
#include <unistd.h>   // fork(), execve(), dup2()

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "aide_attendue.h"
#include "commun.h"

// POSIX leaves this declaration to the program; demarre copies the inherited environment from it.
extern char **environ;

namespace
{

// Délai au-delà duquel le programme est tenu pour bloqué (pas une mesure).
constexpr auto DELAI_MAX = std::chrono::seconds(60);
constexpr auto ATTENTE_FENETRE = std::chrono::milliseconds(1000);

// The help test requires stderr to be exactly this text plus the exit line, so any extra
// construction message there fails it.
const std::string DEBUT_ERREUR = "\nDémarrage de Vorn2\n\nInitialisations des options\n"
                                 "Traitement des options de la ligne de commande\n";

// Returns the whole file, or an empty string if it can't be opened, so attendBoucle may poll
// before the child has created its output.
std::string lis(const std::string &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Un lancement de vorn2, sorties dans deux fichiers, sans fenêtre réelle.
struct Lancement {
    // Stays -1 if fork fails. The tests check for a positive pid before waiting, because
    // waitpid(-1) would accept any child.
    pid_t pid = -1;
    std::string sortie, erreur; // chemins
    // Raw waitpid status, to be decoded with WIFEXITED and the like once termine is true.
    int statut = 0;
    // True once the child has been reaped; from then on its pid must be neither waited for nor
    // signalled, as the system may reuse it.
    bool termine = false;

    // Prepares the arguments and environment before the fork, leaving the child only redirection,
    // the directory change and execve. Returns without waiting, so several launches can run
    // together.
    void demarre(const std::vector<std::string> &mots, const std::string &prefixe)
    {
        sortie = prefixe + ".out";
        erreur = prefixe + ".err";
        std::vector<std::string> env;
        // Inherited driver choices are dropped so that the dummy entries added below are the only
        // ones; 16 is the length of each prefix, "=" included.
        for (char **e = environ; *e != nullptr; e++) {
            if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 &&
                std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
                env.emplace_back(*e);
        }
        env.emplace_back("SDL_VIDEODRIVER=dummy");
        env.emplace_back("SDL_AUDIODRIVER=dummy");
        std::vector<std::string> args = {VORN2_BINAIRE};
        args.insert(args.end(), mots.begin(), mots.end());
        // These arrays point into the strings of args and env, so neither vector may change
        // between here and execve.
        std::vector<char *> argv, envp;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        pid = fork();
        if (pid == 0) {
            // Opened before chdir, so a relative prefix still resolves from the test's own
            // directory, where lis will read it.
            int o = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(erreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(VORN2_TRAVAIL) != 0)
                _exit(126);
            // Returns only on failure. _exit then ends the child without flushing stdio buffers
            // copied from the test process; 126 and 127 differ from the 0 or 1 the tests expect.
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }

    // Polls every 20 ms without blocking, so a stuck program can't hang the test. A child already
    // reaped gives true at once, even past the limit.
    bool attendFin(std::chrono::steady_clock::time_point limite)
    {
        while (!termine && std::chrono::steady_clock::now() < limite) {
            pid_t r = waitpid(pid, &statut, WNOHANG);
            if (r == pid)
                termine = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return termine;
    }

    // La boucle d'événements tourne : SIGTERM donnera une fin normale.
    bool attendBoucle(std::chrono::steady_clock::time_point limite)
    {
        while (std::chrono::steady_clock::now() < limite) {
            if (lis(erreur).find("Simulation graphique du système\n") != std::string::npos)
                return true;
            // An early exit is reaped and recorded here; returning false keeps the caller from
            // signalling a dead process.
            if (waitpid(pid, &statut, WNOHANG) == pid) {
                termine = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Does nothing after a normal end. Otherwise it kills the child and reaps it with a blocking
    // wait, leaving a status for which WIFEXITED is normally false.
    void arrete()
    {
        if (!termine) {
            kill(pid, SIGKILL);
            waitpid(pid, &statut, 0);
            termine = true;
        }
    }
};

// The pid separates test processes running at the same time, and the index separates cases; the
// second test starts at 100 to stay clear of the first one's numbers.
std::string prefixe(int i)
{
    return ::testing::TempDir() + "vorn2_cli_" + std::to_string(getpid()) + "_" + std::to_string(i);
}

} // namespace

TEST(LigneDeCommande, AideExacteEtStatut1)
{
    struct Cas {
        std::vector<std::string> mots;
        std::string avant;
    };
    // In "duree 0 help help", 0 is refused and the default 100 is kept, then the first "help"
    // stops reading, so a single refusal precedes the help text.
    const std::vector<Cas> cas = {
        {{"help"}, ""},
        {{"aide"}, ""},
        {{"nombre", "300", "help"}, "Option nombre valide, nombre = 300\n"},
        {{"aide", "duree", "5"}, ""},
        {{"duree", "0", "help", "help"},
         "Option duree non valide, duree = 100\n\toption duree : 0 < duree < 601\n"},
        // Les mots après l'aide ne sont pas lus ; celui qui la précède la lit
        // comme sa valeur.
        {{"nombre", "300", "help", "duree", "7"}, "Option nombre valide, nombre = 300\n"},
        {{"duree", "help", "nombre", "5"},
         "Option duree non valide, duree = 100\n\toption duree : 0 < duree < 601\n"},
    };
    for (size_t i = 0; i < cas.size(); i++) {
        SCOPED_TRACE(i);
        Lancement l;
        l.demarre(cas[i].mots, prefixe(static_cast<int>(i)));
        ASSERT_GT(l.pid, 0);
        ASSERT_TRUE(l.attendFin(std::chrono::steady_clock::now() + DELAI_MAX));
        ASSERT_TRUE(WIFEXITED(l.statut));
        EXPECT_EQ(WEXITSTATUS(l.statut), 1);
        // Full equality, not just a prefix: nothing may follow the help on stdout.
        EXPECT_EQ(lis(l.sortie), cas[i].avant + AIDE_ATTENDUE);
        // Rien n'est construit : l'aide suit directement la lecture des options.
        EXPECT_EQ(lis(l.erreur), DEBUT_ERREUR + "\nSortie de Vorn2\n");
        std::remove(l.sortie.c_str());
        std::remove(l.erreur.c_str());
    }
}

TEST(LigneDeCommande, MessagesDesOptionsAuDemarrage)
{
    const std::string indiceDuree = "\toption duree : 0 < duree < 601\n";
    const std::string indiceNombre = "\toption nombre : 0.0 < nombre < 601\n";
    const std::string indiceSoliton = "\toption soliton : -49 < soliton < 49\n";
    const std::string indiceDt = "\toption dt : 0.000299 < dt <  0.003\n";
    struct Cas {
        std::vector<std::string> mots;
        std::string sortie; // début de la sortie standard
    };
    // In "duree 50 duree 700", the refusal reports 50, the last accepted value, not the default
    // 100. A lone "duree" has no value to read and prints nothing.
    const std::vector<Cas> cas = {
        {{}, ""},
        {{"duree", "601"}, "Option duree valide, duree = 601\n"},
        {{"duree", "0"}, "Option duree non valide, duree = 100\n" + indiceDuree},
        {{"nombre", "1"}, "Option nombre non valide, nombre = 150\n" + indiceNombre},
        {{"nombre", "2"}, "Option nombre valide, nombre = 2\n"},
        {{"nombre", "601"}, "Option nombre valide, nombre = 601\n"},
        {{"soliton", "48"}, "Option soliton valide, soliton = 48\n"},
        {{"soliton", "-48"}, "Option soliton valide, soliton = -48\n"},
        {{"soliton", "49"}, "Option soliton non valide, soliton = 0\n" + indiceSoliton},
        {{"dt", "0.0011"}, "Option dt valide, dt = 0.001100\n"},
        {{"dt", "0.00301"}, "Option dt non valide, dt = 0.001100\n" + indiceDt},
        {{"dt", "abc"}, "Option dt non valide, dt = 0.001100\n" + indiceDt},
        {{"modePause", "0"},
         "Option modePause non valide, modePause = 1\n\toption modePause : modePause = + ou - 1\n"},
        {{"modePause", "-1"}, "Option modePause valide, modePause = -1\n"},
        {{"support", "2"},
         "Option support non valide, support = -1\n\toption support = -1, +1 ou "
         "0 : support plein, support transparent, sans support\n"},
        {{"support", "0"}, "Option support valide, support = 0\n"},
        {{"duree", "50", "duree", "700"},
         "Option duree valide, duree = 50\nOption duree non valide, duree = 50\n" + indiceDuree},
        {{"duree"}, ""},
        {{"duree=50", "DUREE", "50"}, ""},
        {{"equation", "3"}, "Option equation valide, equation = 3\n"},
        {{"nombre", "99999999999"}, "Option nombre non valide, nombre = 150\n" + indiceNombre},
    };

    // Tous en même temps : chacun attend sa boucle d'événements, puis SIGTERM.
    std::vector<Lancement> lancements(cas.size());
    for (size_t i = 0; i < cas.size(); i++)
        lancements[i].demarre(cas[i].mots, prefixe(100 + static_cast<int>(i)));
    // One deadline covers the whole batch: the 60 seconds are shared, not granted to each case.
    const auto limite = std::chrono::steady_clock::now() + DELAI_MAX;
    for (size_t i = 0; i < cas.size(); i++) {
        SCOPED_TRACE(i);
        Lancement &l = lancements[i];
        ASSERT_GT(l.pid, 0);
        const bool boucle = l.attendBoucle(limite);
        EXPECT_TRUE(boucle) << lis(l.erreur);
        if (boucle) {
            // Only the first case, run without options, lingers for a second in its loop before
            // the signal; the others are stopped immediately.
            std::this_thread::sleep_for(i == 0 ? ATTENTE_FENETRE : std::chrono::milliseconds(0));
            kill(l.pid, SIGTERM);
            EXPECT_TRUE(l.attendFin(limite));
        }
        // Ensures the status is final before it is decoded: a child that missed the deadline is
        // killed here and fails the next assertion.
        l.arrete();
        ASSERT_TRUE(WIFEXITED(l.statut)) << "signal " << WTERMSIG(l.statut);
        EXPECT_EQ(WEXITSTATUS(l.statut), 0);
        const std::string sortie = lis(l.sortie);
        // Only the start is compared, since the program may go on writing. An empty expectation
        // matches anything, so those cases rely on the checks of the remainder below.
        EXPECT_EQ(sortie.substr(0, cas[i].sortie.size()), cas[i].sortie);
        // Après les options, plus aucun de leurs messages.
        const std::string reste = sortie.substr(std::min(sortie.size(), cas[i].sortie.size()));
        // rfind with position 0 can match only at the very start, so this rejects a remainder
        // beginning with another option message without searching further on.
        EXPECT_NE(reste.rfind("Option ", 0), 0u) << reste;
        EXPECT_NE(reste.rfind("\toption ", 0), 0u) << reste;
        EXPECT_NE(lis(l.erreur).find("\nSortie de Vorn2\n"), std::string::npos);
        // Reached only if the assertions above held; after a fatal failure the output files stay
        // on disk.
        std::remove(l.sortie.c_str());
        std::remove(l.erreur.c_str());
    }
}
