// tests/mesure/mesure_test.cpp — l'outil de mesure lancé comme processus,
// face au programme : l'état après k cycles est celui de k Entrée, octet
// pour octet ; les énergies sont celles de F5 ; la charge d'un kink préparé
// reste entière ; la tension ne saute pas avec la passe de bornage ; la
// trace d'un kink dans le diagramme va à la vitesse de l'expérience.
#include "outil.h"

#include <cmath>

#include "modele/constantes.h" // DEUXPI

namespace
{

constexpr double TOL_F5 = 1e-9; // F5 écrit neuf décimales
// Tours : la torsion du premier lien est relue à six décimales (2π devient
// 6.283185), la charge d'un état enregistré s'écarte donc de 5e-8.
constexpr double TOL_CHARGE = 1e-6;
constexpr double TOL_VITESSE = 0.01; // relative, vitesse d'un kink (discrétude comprise)
constexpr double TOL_TENSION = 0.02; // relative, d'un échantillon au suivant, régime établi
constexpr double TOL_FLUXON = 0.03;  // relative, vitesse d'équilibre du fluxon entraîné

// Réglages communs des expériences préparées (modele/scenarios.cpp).
const double CELERITE = 6.5 * std::sqrt(39.24); // c0 = largeur × w0, sites par unité de temps

std::vector<std::string> avec(std::vector<std::string> mots, const std::vector<std::string> &plus)
{
    mots.insert(mots.end(), plus.begin(), plus.end());
    return mots;
}

struct casCycles {
    const char *nom;
    std::vector<std::string> mots; // réglages du programme, les mêmes pour les deux
    const char *etat;              // "" : la chaîne de départ
    SDL_Keycode touche;            // la touche qui charge l'état
    Uint16 mod;
    const char *temps;
    int cycles; // les Entrée qu'il faut au programme
};

void PrintTo(const casCycles &c, std::ostream *flux)
{
    *flux << c.nom;
}

class EtatApresCycles : public ::testing::TestWithParam<casCycles>
{
};

TEST_P(EtatApresCycles, EnregistreOctetPourOctetCommeLeProgramme)
{
    const casCycles &c = GetParam();
    travailTemporaire t;
    {
        dansRepertoire ici(t.chemin());
        programme p(c.mots);
        if (c.touche != 0)
            p.touche(c.touche, c.mod);
        for (int k = 0; k < c.cycles; k++)
            p.touche(SDLK_RETURN);
        p.touche(SDLK_q, KMOD_LSHIFT | KMOD_LCTRL);
    }
    std::vector<std::string> mots = avec({"serie"}, c.mots);
    if (*c.etat != '\0')
        mots = avec(mots, {"etat", c.etat});
    const processus outil =
        mesure(t, avec(mots, {"temps", c.temps, "enregistre", "r", "sortie", "serie.csv"}));
    ASSERT_EQ(0, outil.statut) << outil.erreur;
    EXPECT_EQ(size_t(c.cycles), litCsv(t.chemin() / "serie.csv").lignes.size())
        << "un cycle par ligne, temps arrondi au cycle supérieur";
    for (const char *fichier : {"parametre_", "position_"}) {
        const std::string programme = contenuDe(t.enregistrement(std::string(fichier) + "q.vorn"));
        const std::string outilEcrit = contenuDe(t.enregistrement(std::string(fichier) + "r.vorn"));
        ASSERT_FALSE(programme.empty()) << fichier;
        EXPECT_EQ(programme, outilEcrit) << fichier << " après " << c.cycles << " cycles";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mesure, EtatApresCycles,
    ::testing::Values(casCycles{"collision", {}, "bb", SDLK_b, KMOD_LCTRL, "0.55", 5},
                      casCycles{"depart",
                                {"nombre", "40", "soliton", "1", "duree", "37", "dt", "0.002"},
                                "",
                                0,
                                0,
                                "1",
                                14},
                      // Le fluxon fait tourner le premier pendule : la passe de bornage agit.
                      casCycles{"fluxon", {"duree", "300"}, "dd", SDLK_d, KMOD_LCTRL, "10", 31}),
    [](const ::testing::TestParamInfo<casCycles> &info) { return std::string(info.param.nom); });

// Les nombres des lignes « Energie ... » de F5, dans l'ordre.
std::vector<double> nombresF5(const std::string &texte)
{
    std::vector<double> nombres;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);)
        if (ligne.find("Energie") != std::string::npos)
            nombres.push_back(std::stod(ligne.substr(ligne.find_last_of(' ') + 1)));
    return nombres;
}

struct casEnergie {
    const char *etat;
    SDL_Keycode touche;
    bool locale; // F5 écrit-il une énergie locale (équations 1 et 2)
};

void PrintTo(const casEnergie &c, std::ostream *flux)
{
    *flux << c.etat;
}

class Energies : public ::testing::TestWithParam<casEnergie>
{
};

TEST_P(Energies, EgalesACellesDeF5)
{
    const casEnergie &c = GetParam();
    travailTemporaire t;
    std::vector<double> f5;
    {
        dansRepertoire ici(t.chemin());
        programme p({});
        p.touche(c.touche, KMOD_LCTRL);
        for (int k = 0; k < 3; k++)
            p.touche(SDLK_RETURN);
        f5 = nombresF5(p.touche(SDLK_F5));
    }
    const processus outil =
        mesure(t, {"serie", "etat", c.etat, "temps", "0.33", "sortie", "serie.csv"});
    ASSERT_EQ(0, outil.statut) << outil.erreur;
    const tableau serie = litCsv(t.chemin() / "serie.csv");
    ASSERT_EQ(3u, serie.lignes.size());
    const std::vector<double> &fin = serie.lignes.back();
    ASSERT_EQ(c.locale ? 4u : 3u, f5.size());
    EXPECT_TRUE(procheDe(f5[0], fin[serie.colonne("cinetique")], TOL_F5));
    EXPECT_TRUE(procheDe(f5[1], fin[serie.colonne("couplage")], TOL_F5));
    EXPECT_TRUE(procheDe(c.locale ? f5[2] : 0.0, fin[serie.colonne("gravitation")], TOL_F5));
    EXPECT_TRUE(procheDe(f5.back(), fin[serie.colonne("energie")], TOL_F5));
    EXPECT_GT(fin[serie.colonne("energie")], 1.0) << "une chaîne qui bouge";
}

INSTANTIATE_TEST_SUITE_P(Mesure, Energies,
                         ::testing::Values(casEnergie{"bb", SDLK_b, true},   // pesanteur
                                           casEnergie{"ii", SDLK_i, true},   // harmonique
                                           casEnergie{"jj", SDLK_j, false}), // ressorts seuls
                         [](const ::testing::TestParamInfo<casEnergie> &info) {
                             return std::string(info.param.etat);
                         });

struct casCharge {
    const char *etat;
    double charge;
};

void PrintTo(const casCharge &c, std::ostream *flux)
{
    *flux << c.etat;
}

class Charge : public ::testing::TestWithParam<casCharge>
{
};

TEST_P(Charge, DUnKinkPrepareResteEntiere)
{
    const casCharge &c = GetParam();
    travailTemporaire t;
    const processus outil = mesure(
        t, {"serie", "etat", c.etat, "temps", "6", "echantillon", "3", "sortie", "serie.csv"});
    ASSERT_EQ(0, outil.statut) << outil.erreur;
    const tableau serie = litCsv(t.chemin() / "serie.csv");
    ASSERT_GT(serie.lignes.size(), 10u);
    for (const std::vector<double> &ligne : serie.lignes)
        ASSERT_TRUE(procheDe(c.charge, ligne[serie.colonne("charge")], TOL_CHARGE))
            << "à t = " << ligne[0];
}

INSTANTIATE_TEST_SUITE_P(Mesure, Charge,
                         ::testing::Values(casCharge{"aaa", 1.0},  // kink, anneau périodique
                                           casCharge{"qq", -1.0},  // antikink
                                           casCharge{"tt", -1.0}), // antikink, extrémités fixes
                         [](const ::testing::TestParamInfo<casCharge> &info) {
                             return std::string(info.param.etat);
                         });

// Le fluxon entraîné tourne chaque pendule d'un tour à chaque passage : la
// passe de bornage retire ces tours, la tension ne doit pas le voir.
TEST(Tension, DuFluxonEntraineSansSautEtASaVitesseDEquilibre)
{
    travailTemporaire t;
    const processus outil =
        mesure(t, {"serie", "etat", "dd", "temps", "20", "sortie", "serie.csv"});
    ASSERT_EQ(0, outil.statut) << outil.erreur;
    const tableau serie = litCsv(t.chemin() / "serie.csv");
    const int temps = serie.colonne("temps"), tension = serie.colonne("tension");
    // v = c0 / sqrt(1 + (4 taux / (π fraction))²), taux 0.24, fraction 0.25.
    const double r = 4.0 * 0.24 / (PI * 0.25);
    const double equilibre = CELERITE / std::sqrt(1.0 + r * r);
    double precedente = 0.0;
    int comptees = 0;
    for (const std::vector<double> &ligne : serie.lignes) {
        if (ligne[temps] < 8.0) // la mise en vitesse
            continue;
        const double u = ligne[tension];
        if (comptees++ > 0) {
            ASSERT_LT(std::fabs(u - precedente), TOL_TENSION * std::fabs(precedente))
                << "saut de la tension à t = " << ligne[temps];
        }
        precedente = u;
        EXPECT_LT(std::fabs(std::fabs(u) * 150.0 / DEUXPI - equilibre), TOL_FLUXON * equilibre)
            << "à t = " << ligne[temps];
    }
    EXPECT_GT(comptees, 100);
}

// La position du kink sur une ligne du diagramme des phases : là où la
// phase monte à travers π, entre deux pendules voisins de l'anneau.
double positionDuKink(const std::vector<double> &ligne)
{
    const int n = static_cast<int>(ligne.size()) - 1; // la première colonne est le temps
    for (int j = 0; j < n; j++) {
        const double a = ligne[1 + j], b = ligne[1 + (j + 1) % n];
        if (a < PI && b >= PI && b - a < PI)
            return j + (PI - a) / (b - a);
    }
    return -1.0;
}

TEST(Diagramme, LaTraceDuKinkVaALaVitesseDeLExperience)
{
    travailTemporaire t;
    const processus outil = mesure(t, {"diagramme", "etat", "aaa", "temps", "5", "grandeur",
                                       "phase", "donnees", "m.csv", "sortie", "m.png"});
    ASSERT_EQ(0, outil.statut) << outil.erreur;
    const tableau m = litCsv(t.chemin() / "m.csv");
    ASSERT_EQ(151u, m.colonnes.size()) << "temps puis 150 pendules";
    // Positions déroulées autour de l'anneau, puis pente par moindres carrés.
    double st = 0, sx = 0, stt = 0, stx = 0, avant = -1.0, tours = 0.0;
    int n = 0;
    for (const std::vector<double> &ligne : m.lignes) {
        double x = positionDuKink(ligne);
        ASSERT_GE(x, 0.0) << "pas de kink à t = " << ligne[0];
        if (avant >= 0.0 && x + tours < avant - 75.0)
            tours += 150.0;
        x += tours;
        avant = x;
        st += ligne[0];
        sx += x;
        stt += ligne[0] * ligne[0];
        stx += ligne[0] * x;
        n++;
    }
    const double pente = (n * stx - st * sx) / (n * stt - st * st);
    EXPECT_TRUE(procheDe(0.6 * CELERITE, pente, TOL_VITESSE * 0.6 * CELERITE))
        << "vitesse du kink (sites par unité de temps)";
    EXPECT_GT(tours, 0.0) << "le kink a fait le tour de l'anneau";
}

// Le vrai programme sous le pilote vidéo factice, qui garde chaque trame
// présentée en BMP : sa première trame est l'image que l'outil dessine.
TEST(Image, EgaleALaFenetreDuProgrammeEnRenduLogiciel)
{
    travailTemporaire t;
    const std::vector<std::string> mots = {"nombre", "80", "soliton", "1", "support", "1"};
    const processus outil = mesure(t, avec(avec({"image"}, mots), {"sortie", "fenetre.png"}));
    ASSERT_EQ(0, outil.statut) << outil.erreur;
    const imageRvb attendue = litPng(t.chemin() / "fenetre.png");
    ASSERT_EQ(868, attendue.largeur);
    ASSERT_EQ(626, attendue.hauteur);

    const pid_t fils = fork();
    if (fils == 0) {
        if (chdir(t.chemin().c_str()) != 0)
            _exit(126);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        const int nul = open("/dev/null", O_WRONLY);
        dup2(nul, 1);
        dup2(nul, 2);
        std::vector<std::string> ligne = avec({VORN2_BINAIRE, "modePause", "-1"}, mots);
        std::vector<char *> arguments;
        for (std::string &m : ligne)
            arguments.push_back(&m[0]);
        arguments.push_back(nullptr);
        execv(VORN2_BINAIRE, arguments.data());
        _exit(127);
    }
    ASSERT_GT(fils, 0);
    // La deuxième trame écrite, la première est complète.
    fs::path premiere;
    for (int essai = 0; essai < 600 && premiere.empty(); essai++) {
        for (const auto &e : fs::directory_iterator(t.chemin())) {
            const std::string nom = e.path().filename().string();
            if (nom.rfind("SDL_window", 0) == 0 && nom.find("-00000002.bmp") != std::string::npos)
                premiere = t.chemin() / (nom.substr(0, nom.size() - 5) + "1.bmp");
        }
        if (premiere.empty())
            usleep(50000);
    }
    kill(fils, SIGTERM);
    int etat = 0;
    waitpid(fils, &etat, 0);
    ASSERT_FALSE(premiere.empty()) << "le programme n'a présenté aucune trame";
    SDL_Surface *bmp = SDL_LoadBMP(premiere.c_str());
    ASSERT_NE(nullptr, bmp) << SDL_GetError();
    SDL_Surface *rvb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(bmp);
    ASSERT_NE(nullptr, rvb);
    ASSERT_EQ(attendue.largeur, rvb->w);
    ASSERT_EQ(attendue.hauteur, rvb->h);
    long differents = 0;
    for (int y = 0; y < rvb->h; y++) {
        const unsigned char *ligne =
            static_cast<const unsigned char *>(rvb->pixels) + y * rvb->pitch;
        for (int x = 0; x < 3 * rvb->w; x++)
            differents += ligne[x] != attendue.pixels[3 * static_cast<size_t>(y) * rvb->w + x];
    }
    SDL_FreeSurface(rvb);
    EXPECT_EQ(0, differents) << "octets différents entre la trame du programme et l'image";
}

} // namespace
