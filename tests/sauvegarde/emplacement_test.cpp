// tests/sauvegarde/emplacement_test.cpp — le moteur des emplacements seul,
// sans contenu d'état : la lecture sûre d'un fichier, un journal ou un
// temporaire qui n'est pas le sien, une sauvegarde interrompue qui ne peut
// encore être finie.
#include "sauvegarde/emplacement.h"

#include <cerrno>  // ENOENT
#include <fcntl.h> // open()
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h> // mkfifo()
#include <unistd.h>   // alarm(), close()
#include <vector>

#include "repertoire_essai.h"

namespace
{

namespace fs = std::filesystem;
using essaiEmplacement::ecris;
using essaiEmplacement::ETATS;
using essaiEmplacement::lis;
using essaiEmplacement::repertoire;

const std::string ANCIEN_P = "anciens paramètres\n";
const std::string ANCIEN_Q = "anciennes positions\n";
const std::string NOUVEAU_P = "nouveaux paramètres, plus longs\n";
const std::string NOUVEAU_Q = "nouvelles positions, plus longues\n";

// Le journal complet qu'écrit la sauvegarde des deux nouveaux fichiers.
std::string journalComplet()
{
    return "parametre " + std::to_string(NOUVEAU_P.size()) + "\nposition " +
           std::to_string(NOUVEAU_Q.size()) + "\nfin\n";
}

class Emplacements : public essaiEmplacement::RepertoireDeTravail
{
  protected:
    // L'emplacement « d » dans son ancien état, et ce qu'on y ajoute.
    static void pose(const std::map<std::string, std::string> &ajout = {})
    {
        ecris(ETATS / "parametre_d.vorn", ANCIEN_P);
        ecris(ETATS / "position_d.vorn", ANCIEN_Q);
        for (const auto &f : ajout)
            ecris(ETATS / f.first, f.second);
    }
};

} // namespace

TEST_F(Emplacements, LitFichierSeulementRegulierEtBorne)
{
    // Un fichier régulier se lit jusqu'à la taille plafond ; un lien ne se
    // suit que si on le demande ; ni un tube (sans attendre : l'alarme
    // arrêterait l'essai), ni un répertoire, ni un périphérique ne se lit.
    alarm(30);
    const fs::path dehors = fs::absolute("dehors.txt");
    ecris(dehors, "du dehors\n");
    ecris(ETATS / "regulier", "abcdef");
    fs::create_symlink(dehors, ETATS / "lien");
    fs::create_symlink(fs::absolute("absent.txt"), ETATS / "pendant");
    fs::create_directory(ETATS / "repertoire");
    ASSERT_EQ(mkfifo((ETATS / "tube").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", ETATS / "zero");
    const struct {
        const char *nom;
        size_t max;
        bool suit;
        bool lu;
        const char *texte;
        int cause; // ce que dit la lecture de son échec
    } cas[] = {
        {"regulier", 100, false, true, "abcdef", 0},
        {"regulier", 4, false, true, "abcd", 0},
        {"regulier", 0, false, true, "", 0},
        {"absent", 100, true, false, "", ENOENT},
        {"lien", 100, true, true, "du dehors\n", 0},
        {"lien", 100, false, false, "", DISQUE_LIEN},
        {"pendant", 100, true, false, "", ENOENT},
        {"repertoire", 100, true, false, "", DISQUE_PAS_REGULIER},
        {"tube", 100, true, false, "", DISQUE_PAS_REGULIER},
        {"zero", 100, true, false, "", DISQUE_PAS_REGULIER},
        {"zero", 100, false, false, "", DISQUE_LIEN},
    };
    const int repertoireEtats = open(ETATS.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(repertoireEtats, 0);
    for (const auto &c : cas) {
        SCOPED_TRACE(std::string(c.nom) + " au plus " + std::to_string(c.max) +
                     (c.suit ? ", liens suivis" : ", sans suivre les liens"));
        std::string texte;
        int cause = -100;
        EXPECT_EQ(litFichier(repertoireEtats, c.nom, c.max, c.suit, &texte, &cause), c.lu);
        EXPECT_EQ(texte, c.texte);
        EXPECT_EQ(cause, c.cause) << disqueRaison(cause);
    }
    close(repertoireEtats);
    EXPECT_EQ(lis(dehors), "du dehors\n");
    alarm(0);
}

TEST_F(Emplacements, CeQuiNEstPasSonJournalOuSonTemporaireNeSertPas)
{
    const std::string journal = journalComplet();
    const fs::path dehors = fs::absolute("journal.txt");
    ecris(dehors, journal);
    const std::string lien = "<lien vers " + dehors.string() + ">";
    struct Cas {
        const char *nom;
        std::function<void()> plante;
        std::map<std::string, std::string> attendu; // le répertoire une fois l'emplacement ouvert
    };
    const std::vector<Cas> cas = {
        // Un lien vers un journal complet n'engage rien : les temporaires
        // s'en vont, le lien aussi, pas ce qu'il vise.
        {"journal en lien",
         [&] {
             pose({{"parametre_d.vorn.tmp", NOUVEAU_P}, {"position_d.vorn.tmp", NOUVEAU_Q}});
             fs::create_symlink(dehors, ETATS / "sauvegarde_d.journal");
         },
         {{"parametre_d.vorn", ANCIEN_P}, {"position_d.vorn", ANCIEN_Q}}},
        // Un temporaire d'une autre taille que l'annoncée n'est pas celui de
        // la sauvegarde : il n'est jamais mis en place.
        {"temporaire des positions d'une autre taille",
         [&] {
             pose({{"parametre_d.vorn.tmp", NOUVEAU_P},
                   {"position_d.vorn.tmp", NOUVEAU_Q + "de trop"},
                   {"sauvegarde_d.journal", journal}});
         },
         {{"parametre_d.vorn", NOUVEAU_P}, {"position_d.vorn", ANCIEN_Q}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        c.plante();
        {
            Emplacement emplacement("d");
            EXPECT_TRUE(emplacement.pret());
            std::string texte;
            EXPECT_TRUE(emplacement.lit(POSITIONS, &texte));
            EXPECT_EQ(texte, c.attendu.at("position_d.vorn"));
        }
        EXPECT_EQ(repertoire(), c.attendu);
        EXPECT_EQ(lis(dehors), journal);
    }
}

TEST_F(Emplacements, SauvegardeQuiNePeutEncoreEtreFinie)
{
    // Journal complet, mais un répertoire occupe la cible des positions : le
    // renommage échoue, l'emplacement ne se lit ni ne s'écrit (un fichier
    // déjà renommé ne se mêle pas à l'ancien), le journal reste. La place
    // rendue, l'ouverture suivante finit la sauvegarde.
    pose({{"parametre_d.vorn.tmp", NOUVEAU_P},
          {"position_d.vorn.tmp", NOUVEAU_Q},
          {"sauvegarde_d.journal", journalComplet()}});
    fs::remove(ETATS / "position_d.vorn");
    fs::create_directories(ETATS / "position_d.vorn" / "occupe");
    {
        Emplacement emplacement("d");
        EXPECT_FALSE(emplacement.pret());
        std::string texte;
        EXPECT_FALSE(emplacement.lit(PARAMETRES, &texte));
        EXPECT_FALSE(emplacement.lit(POSITIONS, &texte));
        EXPECT_EQ(texte, "");
    }
    EXPECT_EQ(repertoire().count("sauvegarde_d.journal"), 1u);
    EXPECT_EQ(lis(ETATS / "position_d.vorn.tmp"), NOUVEAU_Q);

    fs::remove_all(ETATS / "position_d.vorn");
    {
        Emplacement emplacement("d");
        EXPECT_TRUE(emplacement.pret());
        std::string texte;
        EXPECT_TRUE(emplacement.lit(POSITIONS, &texte));
        EXPECT_EQ(texte, NOUVEAU_Q);
    }
    const std::map<std::string, std::string> fini = {{"parametre_d.vorn", NOUVEAU_P},
                                                     {"position_d.vorn", NOUVEAU_Q}};
    EXPECT_EQ(repertoire(), fini);
}
