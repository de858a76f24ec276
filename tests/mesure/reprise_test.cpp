// tests/mesure/reprise_test.cpp — ce que l'ouverture d'une cible fait des
// restes d'une mesure tuée, sans lancer l'outil : le journal du principal
// engage, celui d'un résultat second ne suffit pas, un journal qui n'est pas
// de l'outil ne sert pas, un répertoire retiré depuis n'empêche rien, et le
// temporaire qu'une mesure vivante tient verrouillé n'est pas touché.
#include "outil.h"

#include <signal.h>   // kill()
#include <sys/file.h> // flock()

#include <functional>
#include <map>

#include "mesure/fichier.h"

namespace
{

const std::string ANCIEN_A = "ancien a\n", ANCIEN_B = "ancien b\n";
const std::string NOUVEAU_A = "nouveau a, plus long\n", NOUVEAU_B = "nouveau b, plus long\n";

// Ce que montre un répertoire : chaque fichier et son contenu.
std::map<std::string, std::string> vu(const fs::path &repertoire)
{
    std::map<std::string, std::string> v;
    for (const auto &e : fs::directory_iterator(repertoire))
        v[e.path().filename().string()] = contenuDe(e.path());
    return v;
}

class Reprise : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char modele[] = "/tmp/vorn2-reprise-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(modele));
        racine = modele;
        fs::create_directory(racine / "ici");
        fs::create_directory(racine / "la");
        a = (racine / "ici" / "a.csv").string();
        b = (racine / "la" / "b.png").string();
        ecrit(a, ANCIEN_A);
        ecrit(b, ANCIEN_B);
    }
    void TearDown() override
    {
        std::error_code ignore;
        fs::remove_all(racine, ignore);
    }
    static void ecrit(const fs::path &chemin, const std::string &texte)
    {
        std::ofstream(chemin, std::ios::binary) << texte;
    }
    // Le journal qu'écrit la mise en place de a (principal) et b.
    std::string journal() const
    {
        return std::to_string(NOUVEAU_A.size()) + " " + a + "\n" +
               std::to_string(NOUVEAU_B.size()) + " " + b + "\nfin\n";
    }
    // Ouvre puis abandonne la cible : ce que fait un lancement refusé.
    int ouvre(const std::string &cible, std::string *erreur)
    {
        fichierSortie f;
        const int statut = fichierOuvre(&f, cible, erreur);
        fichierAbandonne(&f);
        return statut;
    }

    fs::path racine;
    std::string a, b;
};

} // namespace

TEST_F(Reprise, LeJournalDuPrincipalEngageCeluiDUnSecondNeSuffitPas)
{
    struct Cas {
        const char *nom;
        std::function<void()> plante;
        bool parB; // la cible ouverte : b (sinon a)
        std::string attenduA, attenduB;
    };
    const std::vector<Cas> cas = {
        // Tué pendant les renommages : fini, depuis l'une ou l'autre cible.
        {"engagée, ouverte par le principal",
         [&] {
             ecrit(a + ".vorn2mesure.tmp", NOUVEAU_A);
             ecrit(b + ".vorn2mesure.tmp", NOUVEAU_B);
             ecrit(b + ".vorn2mesure.journal", journal());
             ecrit(a + ".vorn2mesure.journal", journal());
         },
         false, NOUVEAU_A, NOUVEAU_B},
        {"engagée, ouverte par le second",
         [&] {
             ecrit(b + ".vorn2mesure.tmp", NOUVEAU_B); // a est déjà renommé
             ecrit(b + ".vorn2mesure.journal", journal());
             ecrit(a + ".vorn2mesure.journal", journal());
             ecrit(a, NOUVEAU_A);
         },
         true, NOUVEAU_A, NOUVEAU_B},
        // Tué avant le journal du principal : défait.
        {"pas encore engagée",
         [&] {
             ecrit(a + ".vorn2mesure.tmp", NOUVEAU_A);
             ecrit(b + ".vorn2mesure.tmp", NOUVEAU_B);
             ecrit(b + ".vorn2mesure.journal", journal());
         },
         true, ANCIEN_A, ANCIEN_B},
        // Un journal qui n'est pas celui qu'écrit l'outil ne sert pas.
        {"journal d'autre chose",
         [&] {
             ecrit(a + ".vorn2mesure.tmp", NOUVEAU_A);
             ecrit(a + ".vorn2mesure.journal", journal() + "de trop\n");
         },
         false, ANCIEN_A, ANCIEN_B},
        // Un temporaire d'une autre taille n'est pas celui du journal.
        {"temporaire d'une autre taille",
         [&] {
             ecrit(a + ".vorn2mesure.tmp", NOUVEAU_A + "x");
             ecrit(b + ".vorn2mesure.tmp", NOUVEAU_B);
             ecrit(b + ".vorn2mesure.journal", journal());
             ecrit(a + ".vorn2mesure.journal", journal());
         },
         false, ANCIEN_A, NOUVEAU_B},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ecrit(a, ANCIEN_A);
        ecrit(b, ANCIEN_B);
        c.plante();
        std::string erreur;
        EXPECT_EQ(0, ouvre(c.parB ? b : a, &erreur)) << erreur;
        // L'autre cible range ses restes à son tour.
        EXPECT_EQ(0, ouvre(c.parB ? a : b, &erreur)) << erreur;
        const std::map<std::string, std::string> ici = {{"a.csv", c.attenduA}};
        const std::map<std::string, std::string> la = {{"b.png", c.attenduB}};
        EXPECT_EQ(ici, vu(racine / "ici"));
        EXPECT_EQ(la, vu(racine / "la"));
    }
}

TEST_F(Reprise, UnRepertoireRetireDepuisNEmpechePlusRien)
{
    ecrit(a + ".vorn2mesure.tmp", NOUVEAU_A);
    ecrit(a + ".vorn2mesure.journal", journal());
    fs::remove_all(racine / "la");
    std::string erreur;
    EXPECT_EQ(0, ouvre(a, &erreur)) << erreur;
    const std::map<std::string, std::string> ici = {{"a.csv", NOUVEAU_A}};
    EXPECT_EQ(ici, vu(racine / "ici"));
}

TEST_F(Reprise, LeTemporaireDUneMesureVivanteNEstPasTouche)
{
    // Une mesure en cours vers a, dans un autre processus : son temporaire
    // est verrouillé tant qu'elle vit.
    ecrit(a + ".vorn2mesure.tmp", "en cours\n");
    int tube[2];
    ASSERT_EQ(0, pipe(tube));
    const pid_t fils = fork();
    if (fils == 0) {
        const int fd = open((a + ".vorn2mesure.tmp").c_str(), O_RDONLY);
        const char pret = 'p';
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(tube[1], &pret, 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    ASSERT_GT(fils, 0);
    char lu = 0;
    ASSERT_EQ(1, read(tube[0], &lu, 1));
    std::string erreur;
    EXPECT_EQ(1, ouvre(a, &erreur));
    EXPECT_NE(std::string::npos, erreur.find("une autre mesure l'écrit en ce moment")) << erreur;
    EXPECT_EQ("en cours\n", contenuDe(a + ".vorn2mesure.tmp"));
    // Morte, elle a laissé un reste, que l'ouverture suivante retire.
    kill(fils, SIGKILL);
    waitpid(fils, nullptr, 0);
    close(tube[0]);
    close(tube[1]);
    EXPECT_EQ(0, ouvre(a, &erreur)) << erreur;
    const std::map<std::string, std::string> ici = {{"a.csv", ANCIEN_A}};
    EXPECT_EQ(ici, vu(racine / "ici"));
}
