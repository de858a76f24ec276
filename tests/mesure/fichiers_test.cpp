// tests/mesure/fichiers_test.cpp — ce que l'outil de mesure lit et écrit,
// face à ce qu'on plante à chacun de ses noms (tube, lien vers un
// périphérique, lien vers un fichier du système ou du dehors, répertoire) :
// ni attente, rien d'écrit au travers, rien de cité ; puis un vrai disque
// plein (tmpfs) ; enfin des mesures à deux résultats tuées (kill -9) à des
// instants tirés au hasard, après quoi chaque jeu de résultats est entier,
// l'ancien ou le nouveau, et rien ne reste.
#include "disque_plein.h"
#include "outil.h"

#include <signal.h>   // kill()
#include <sys/stat.h> // mkfifo()
#include <time.h>     // nanosleep()

#include <chrono>
#include <cmath> // std::floor()
#include <map>
#include <random>

namespace
{

enum genrePlante : int { TUBE, LIEN_PERIPHERIQUE, LIEN_FICHIER, REPERTOIRE, GENRES };
const char *const NOMS_GENRES[GENRES] = {"tube", "lien vers /dev/zero", "lien vers un fichier",
                                         "répertoire"};
// Un fichier du système qu'on lit sans risque : son contenu ne doit jamais
// paraître dans un message.
const char *const SYSTEME = "/etc/passwd";

void plante(genrePlante genre, const fs::path &chemin, const fs::path &cible)
{
    std::error_code ignore;
    fs::remove_all(chemin, ignore);
    switch (genre) {
    case TUBE:
        ASSERT_EQ(0, mkfifo(chemin.c_str(), 0644));
        break;
    case LIEN_PERIPHERIQUE:
        fs::create_symlink("/dev/zero", chemin);
        break;
    case LIEN_FICHIER:
        fs::create_symlink(cible, chemin);
        break;
    case REPERTOIRE:
        fs::create_directory(chemin);
        std::ofstream(chemin / "dedans") << "à garder\n";
        break;
    case GENRES:
        break;
    }
}

// Ce que la mesure doit faire d'un genre planté : son statut, un morceau
// de son message (vide : aucun en particulier).
struct issue {
    int statut;
    const char *message;
};

struct casPlante {
    const char *nom;
    std::vector<std::string> mots;
    const char *chemin;   // le nom planté, sous le répertoire de travail
    bool lu;              // un nom que l'outil lit : le lien mène au fichier du système
    issue issues[GENRES]; // tube, lien vers /dev/zero, lien vers un fichier, répertoire
};

void PrintTo(const casPlante &c, std::ostream *flux)
{
    *flux << c.nom;
}

// Les restes de l'outil : temporaires et journaux.
std::vector<std::string> restes(const travailTemporaire &t)
{
    std::vector<std::string> vus;
    for (const std::string &f : t.fichiers())
        if (f.find(".vorn2mesure.") != std::string::npos ||
            f.find(".vorn.tmp") != std::string::npos || f.find(".journal") != std::string::npos)
            vus.push_back(f);
    return vus;
}

const char *const REFUS_LIEN = "c'est un lien symbolique, qui n'est pas suivi";
const char *const PAS_REGULIER = "ce n'est pas un fichier régulier";
const char *const IMAGE = "une image du programme ne se charge pas";
const char *const PART = "impossible de lire la part";
const char *const OCCUPE = "un répertoire occupe";
const char *const ETAT_FINAL = "l'état final n'a pas pu être enregistré dans « z »";

const std::vector<std::string> SERIE = {"serie", "etat", "p", "temps", "0.01", "sortie", "r.csv"};
const std::vector<std::string> DEUX = {"diagramme", "temps",   "0.01", "sortie",
                                       "m.png",     "donnees", "m.csv"};
const std::vector<std::string> ENREGISTRE = {"serie", "temps",      "0.01", "sortie",
                                             "r.csv", "enregistre", "z"};

const casPlante CAS_PLANTES[] = {
    {"parametresLus",
     SERIE,
     "donnees/enregistrement/parametre_p.vorn",
     true,
     {{2, PAS_REGULIER}, {2, REFUS_LIEN}, {2, REFUS_LIEN}, {2, PAS_REGULIER}}},
    {"positionsLues",
     SERIE,
     "donnees/enregistrement/position_p.vorn",
     true,
     {{2, PAS_REGULIER}, {2, REFUS_LIEN}, {2, REFUS_LIEN}, {2, PAS_REGULIER}}},
    {"imageLue",
     {"image", "sortie", "r.png"},
     "vorn.bmp",
     true,
     {{2, IMAGE}, {2, IMAGE}, {2, IMAGE}, {2, IMAGE}}},
    {"partLue",
     {"joindre", "sortie", "j.csv", "part.csv"},
     "part.csv",
     true,
     {{2, PART}, {2, PART}, {2, "n'est pas une part de courbe"}, {2, PART}}},
    {"sortie", SERIE, "r.csv", false, {{0, ""}, {0, ""}, {0, ""}, {2, "c'est un répertoire"}}},
    {"temporaireDeLaSortie",
     SERIE,
     "r.csv.vorn2mesure.tmp",
     false,
     {{0, ""}, {0, ""}, {0, ""}, {2, OCCUPE}}},
    {"journalDesDonnees",
     DEUX,
     "m.csv.vorn2mesure.journal",
     false,
     {{0, ""}, {0, ""}, {0, ""}, {2, OCCUPE}}},
    {"etatEnregistre",
     ENREGISTRE,
     "donnees/enregistrement/parametre_z.vorn",
     false,
     {{0, ""}, {0, ""}, {0, ""}, {2, ETAT_FINAL}}},
    {"temporaireDeLEtat",
     ENREGISTRE,
     "donnees/enregistrement/position_z.vorn.tmp",
     false,
     {{0, ""}, {0, ""}, {0, ""}, {2, ETAT_FINAL}}},
};

class FichiersPlantes : public ::testing::TestWithParam<casPlante>
{
};

TEST_P(FichiersPlantes, NiAttenteNiEcritureAuTraversNiContenuCite)
{
    const casPlante &c = GetParam();
    const std::string systeme = contenuDe(SYSTEME);
    for (int g = 0; g < GENRES; g++) {
        const genrePlante genre = static_cast<genrePlante>(g);
        SCOPED_TRACE(NOMS_GENRES[g]);
        travailTemporaire t;
        fs::copy_file(t.enregistrement("parametre_aa.vorn"), t.enregistrement("parametre_p.vorn"));
        fs::copy_file(t.enregistrement("position_aa.vorn"), t.enregistrement("position_p.vorn"));
        const fs::path dehors =
            t.chemin().parent_path() / (t.chemin().filename().string() + "-dehors");
        std::ofstream(dehors) << "du dehors, à garder\n";
        plante(genre, t.chemin() / c.chemin, c.lu ? fs::path(SYSTEME) : dehors);
        const std::set<std::string> avant = t.fichiers();

        const processus outil = mesure(t, c.mots);
        const issue &attendue = c.issues[g];
        EXPECT_EQ(attendue.statut, outil.statut) << outil.erreur;
        EXPECT_NE(std::string::npos, outil.erreur.find(attendue.message)) << outil.erreur;
        EXPECT_EQ(std::string::npos, outil.erreur.find("root:"))
            << "contenu cité : " << outil.erreur;
        EXPECT_EQ("du dehors, à garder\n", contenuDe(dehors));
        fs::remove(dehors);
        EXPECT_EQ(systeme, contenuDe(SYSTEME));
        const fs::file_status etat = fs::symlink_status(t.chemin() / c.chemin);
        if (attendue.statut != 0) {
            EXPECT_EQ(avant, t.fichiers()) << "une mesure refusée n'écrit rien, laisse le planté";
            continue;
        }
        EXPECT_EQ(std::vector<std::string>{}, restes(t));
        if (std::string(c.chemin).find(".tmp") != std::string::npos ||
            std::string(c.chemin).find(".journal") != std::string::npos) {
            EXPECT_FALSE(fs::exists(etat)) << "un reste planté au nom de l'outil part";
        } else {
            EXPECT_TRUE(fs::is_regular_file(etat)) << "la cible est remplacée d'un coup";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mesure, FichiersPlantes, ::testing::ValuesIn(CAS_PLANTES),
                         [](const ::testing::TestParamInfo<casPlante> &info) {
                             return std::string(info.param.nom);
                         });

// Un répertoire, ses fichiers et leur contenu (les restes compris).
std::map<std::string, std::string> contenus(const fs::path &repertoire)
{
    std::map<std::string, std::string> vu;
    for (const auto &e : fs::directory_iterator(repertoire))
        if (e.is_regular_file())
            vu[e.path().filename().string()] = contenuDe(e.path());
    return vu;
}

TEST(DisquePleinOutil, LesResultatsEtLEtatGardentLeurAncienneVersion)
{
    travailTemporaire t;
    const fs::path plein = t.chemin() / "plein";
    disquePlein disque(plein, 256 * 1024);
    DISQUE_PLEIN_OU_PASSE(disque);
    std::ofstream(t.chemin() / "m.png") << "ancienne figure\n";
    std::ofstream(plein / "m.csv") << "ancienne matrice\n";
    std::ofstream(plein / "r.csv") << "ancienne série\n";
    disque.remplit();
    const std::map<std::string, std::string> avant = contenus(plein);

    // La figure tiendrait à côté, pas la matrice sur le disque plein : ni
    // l'une ni l'autre ne change.
    processus outil = mesure(t, {"diagramme", "etat", "aaa", "temps", "0.5", "sortie", "m.png",
                                 "donnees", "plein/m.csv"});
    EXPECT_EQ(2, outil.statut) << outil.erreur;
    EXPECT_NE(std::string::npos,
              outil.erreur.find("« " + (plein / "m.csv").string() + " » impossible : disque plein"))
        << outil.erreur;
    EXPECT_EQ("ancienne figure\n", contenuDe(t.chemin() / "m.png"));
    outil = mesure(t, {"serie", "temps", "1", "sortie", "plein/r.csv"});
    EXPECT_EQ(2, outil.statut) << outil.erreur;
    EXPECT_NE(std::string::npos, outil.erreur.find("disque plein")) << outil.erreur;
    EXPECT_EQ(avant, contenus(plein)) << "rien n'a changé sur le disque plein, aucun reste";

    // L'emplacement de l'état final sur un disque plein : la série, écrite
    // ailleurs, n'est pas mise en place non plus.
    const fs::path etats = t.chemin() / "donnees" / "enregistrement";
    disquePlein disqueEtats(etats, 64 * 1024);
    ASSERT_TRUE(disqueEtats.monte()) << disqueEtats.raison();
    std::ofstream(etats / "parametre_z.vorn") << "ancien\n";
    std::ofstream(etats / "position_z.vorn") << "anciennes\n";
    disqueEtats.remplit();
    const std::map<std::string, std::string> etatsAvant = contenus(etats);
    outil = mesure(t, {"serie", "temps", "0.1", "sortie", "r.csv", "enregistre", "z"});
    EXPECT_EQ(2, outil.statut) << outil.erreur;
    EXPECT_NE(std::string::npos, outil.erreur.find(ETAT_FINAL)) << outil.erreur;
    EXPECT_NE(std::string::npos, outil.erreur.find("disque plein")) << outil.erreur;
    EXPECT_FALSE(fs::exists(t.chemin() / "r.csv"));
    EXPECT_EQ(etatsAvant, contenus(etats));
    EXPECT_EQ(std::vector<std::string>{}, restes(t));
}

// Le jeu des deux résultats d'une mesure : la figure, et la matrice dans
// un autre répertoire.
struct jeu {
    std::string figure, matrice;
    bool operator==(const jeu &autre) const
    {
        return figure == autre.figure && matrice == autre.matrice;
    }
};

jeu jeuDe(const travailTemporaire &t)
{
    return {contenuDe(t.chemin() / "m.png"), contenuDe(t.chemin() / "autre" / "m.csv")};
}

std::vector<std::string> diagramme(const char *etat, const char *temps)
{
    return {"diagramme", "etat",    etat,          "temps",  temps,    "sortie",
            "m.png",     "donnees", "autre/m.csv", "taille", "800x600"};
}

constexpr int ESSAIS = 100;

TEST(MisesAMort, ChaqueJeuDeResultatsResteEntierAncienOuNouveau)
{
    travailTemporaire t;
    fs::create_directory(t.chemin() / "autre");
    // Deux jeux qui diffèrent par leurs deux fichiers, faits sans interruption.
    const char *const TEMPS[2] = {"1.1", "1.2"};
    jeu jeux[2];
    double duree = 0.0; // d'une mesure entière, en secondes
    for (int k = 0; k < 2; k++) {
        const auto debut = std::chrono::steady_clock::now();
        const processus p = mesure(t, diagramme("aaa", TEMPS[k]));
        duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        ASSERT_EQ(0, p.statut) << p.erreur;
        jeux[k] = jeuDe(t);
    }
    ASSERT_FALSE(jeux[0].figure == jeux[1].figure || jeux[0].matrice == jeux[1].matrice);

    // Une graine donnée par VORN2_GRAINE rejoue les mêmes tirages.
    const char *graine = std::getenv("VORN2_GRAINE");
    const unsigned long long g =
        graine != nullptr ? std::strtoull(graine, nullptr, 10)
                          : static_cast<unsigned long long>(
                                std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 hasard(g);
    std::map<std::string, int> phases;
    int ancien = 1;
    const fs::path journal = t.chemin() / "m.png.vorn2mesure.journal";
    for (int essai = 0; essai < ESSAIS; essai++) {
        const int nouveau = 1 - ancien;
        const pid_t fils = demarreDans(t.chemin(), VORN2_MESURE, diagramme("aaa", TEMPS[nouveau]));
        ASSERT_GT(fils, 0);
        if (essai % 3 == 0) {
            // Guetter le journal du principal : la mort tombe dans les renommages.
            for (int attente = 0; attente < 200000 && !fs::exists(journal); attente++) {
                siginfo_t fin{};
                if (waitid(P_PID, static_cast<id_t>(fils), &fin, WEXITED | WNOHANG | WNOWAIT) ==
                        0 &&
                    fin.si_pid == fils)
                    break; // fini avant : rien à guetter
            }
            const timespec peu = {0, static_cast<long>(hasard() % 2000000)};
            nanosleep(&peu, nullptr);
        } else {
            const double instant = std::uniform_real_distribution<double>(0.0, 1.2 * duree)(hasard);
            const timespec attente = {static_cast<time_t>(instant),
                                      static_cast<long>((instant - std::floor(instant)) * 1e9)};
            nanosleep(&attente, nullptr);
        }
        kill(fils, SIGKILL);
        attendsFils(t.chemin(), fils);
        const std::string laisse = contenuDe(journal);
        const bool engagee =
            laisse.size() > 4 && laisse.compare(laisse.size() - 4, 4, "fin\n") == 0;
        const std::string phase = engagee             ? "engagée"
                                  : restes(t).empty() ? "sans reste"
                                                      : "pas encore engagée";
        phases[phase]++;

        // Le lancement suivant vers les mêmes cibles range ce qui reste,
        // même refusé (l'état k n'existe pas).
        const processus suivant = mesure(t, diagramme("k", TEMPS[0]));
        ASSERT_EQ(2, suivant.statut) << suivant.erreur;
        const jeu obtenu = jeuDe(t);
        const std::string quoi =
            "essai " + std::to_string(essai) + " (" + phase + ", graine " + std::to_string(g) + ")";
        if (phase == "engagée")
            EXPECT_TRUE(obtenu == jeux[nouveau]) << quoi << " : fini, le nouveau jeu";
        else if (phase == "pas encore engagée")
            EXPECT_TRUE(obtenu == jeux[ancien]) << quoi << " : défait, l'ancien jeu";
        else
            EXPECT_TRUE(obtenu == jeux[ancien] || obtenu == jeux[nouveau])
                << quoi << " : l'ancien ou le nouveau jeu, entier";
        EXPECT_EQ(std::vector<std::string>{}, restes(t)) << quoi;
        ancien = obtenu == jeux[nouveau] ? nouveau : ancien;
        if (HasFailure())
            break;
    }
    std::string bilan;
    for (const auto &p : phases)
        bilan += p.first + " " + std::to_string(p.second) + " ; ";
    std::printf("%d mises à mort : %s\n", ESSAIS, bilan.c_str());
    // Il faut que des mises à mort tombent au milieu des mesures.
    EXPECT_GE(phases["engagée"] + phases["pas encore engagée"], ESSAIS / 10) << bilan;
    EXPECT_GE(phases["engagée"], 1) << bilan;
}

} // namespace
