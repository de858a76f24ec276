// fuzz/cibleEnregistrement.cpp — cible libFuzzer du lecteur d'emplacements.
//
// Chaque entrée devient les deux fichiers d'un emplacement (fuzz/entree.h),
// écrits sous donnees/enregistrement d'un répertoire de travail privé, car le
// lecteur ouvre ses fichiers par leur nom. Suit ce que fait le programme :
// le chargement, quelques cycles de l'horloge, les observables (F2, F5, F6),
// la sauvegarde, le rechargement. Propriétés vérifiées : sauvegarder puis
// charger rend l'état, les paramètres aux six décimales que garde le format,
// les angles en float ; un angle qu'un float ne tient pas se relit 0 ; une
// chaîne divergée, et elle seule, n'est pas enregistrée.
#include "fuzz/cible.h"

#include <cfloat>     // FLT_MAX, FLT_EPSILON
#include <cmath>      // std::fabs(), std::isfinite(), std::ldexp(), std::ilogb()
#include <cstdio>     // fprintf() des violations, fopen() des fichiers de l'entrée
#include <cstdlib>    // abort(), getenv(), mkdtemp()
#include <fcntl.h>    // open() du répertoire de départ
#include <filesystem> // répertoire de travail privé
#include <string>
#include <system_error>
#include <unistd.h> // chdir(), fchdir(), access()
#include <vector>

#include "fuzz/entree.h"        // entreeDecoupe()
#include "modele/console.h"     // consoleChoisit(), CONSOLE_MUETTE
#include "modele/observables.h" // observablesEvolution(), observablesAfficheEnergie()
#include "modele/parametres.h"  // CHAMPS_FICHIER : ce que l'emplacement enregistre
#include "modele/systeme.h"
#include "sauvegarde/enregistrement.h" // enregistrementChargement(), enregistrementSauvegarde()

namespace fs = std::filesystem;

namespace
{

// Demi-unité de la sixième décimale de "%f", l'arrondi du format.
constexpr double TOL_SIX_DECIMALES = 5e-7;

const char *const NOM = "f"; // l'emplacement de chaque entrée

std::string base;    // où se créent les répertoires de travail
std::string travail; // répertoire de travail de l'entrée en cours
int depart = -1;     // répertoire courant de libFuzzer, rendu après chaque entrée

void retireTravail()
{
    std::error_code erreur;
    if (!travail.empty())
        fs::remove_all(travail, erreur);
    travail.clear();
}

// Une propriété violée : le message, puis le répertoire de départ retrouvé
// (libFuzzer y écrit l'entrée fautive) et le répertoire privé retiré.
[[noreturn]] void echec(const char *format, const char *nom, double avant, double apres)
{
    std::fprintf(stderr, format, nom, avant, apres);
    std::fflush(stderr);
    if (depart >= 0 && fchdir(depart) == 0)
        retireTravail();
    std::abort();
}

// Sous TMPDIR s'il est donné, sinon en mémoire (/dev/shm) si possible : les
// sauvegardes vident leurs fichiers sur le disque à chaque entrée.
std::string baseTemporaire()
{
    const char *tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] != '\0')
        return tmpdir;
    if (access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

void ecritFichier(const char *chemin, const std::string &texte)
{
    FILE *f = std::fopen(chemin, "wb");
    if (f == nullptr || std::fwrite(texte.data(), 1, texte.size(), f) != texte.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "Répertoire de travail %s inutilisable (%s)\n", travail.c_str(),
                     chemin);
        std::abort();
    }
}

// L'état qu'enregistre un emplacement : les lignes du fichier de
// paramètres, puis les angles.
struct photo {
    int entiers[LIGNES_FICHIER];
    float reels[LIGNES_FICHIER];
    std::vector<double> anciens;
    std::vector<double> actuels;
};

photo photographie(const systeme *s)
{
    photo p{};
    for (int i = 0; i < LIGNES_FICHIER; i++) {
        const champFichier &c = CHAMPS_FICHIER[i];
        if (c.entier != nullptr)
            p.entiers[i] = systemeEntier(s, c.entier);
        else
            p.reels[i] = systemeReel(s, c.reel);
    }
    const chaine *c = &s->chaine;
    p.anciens.assign(c->ancien, c->ancien + c->nombre);
    p.actuels.assign(c->actuel, c->actuel + c->nombre);
    return p;
}

// Ce que le format garde de x : six décimales, puis le float le plus proche,
// à l'écart près entre deux floats de la grandeur de x.
double tolerance(double x)
{
    const double ecart = x == 0.0 ? 0.0 : std::ldexp(FLT_EPSILON, std::ilogb(x));
    return TOL_SIX_DECIMALES + ecart;
}

bool reelRelu(double avant, double apres)
{
    return std::fabs(apres - avant) <= tolerance(avant);
}

// Un angle que le float ne tient pas (non fini, ou au-delà de FLT_MAX) se
// relit 0, ou FLT_MAX si l'arrondi l'y ramène.
bool angleRelu(double avant, double apres)
{
    if (!std::isfinite(avant) || std::fabs(avant) >= static_cast<double>(FLT_MAX))
        return apres == 0.0 || std::fabs(apres) == static_cast<double>(FLT_MAX);
    return reelRelu(avant, apres);
}

void charge(systeme *s)
{
    if (enregistrementChargement(s, NOM) == ENREGISTREMENT_MEMOIRE)
        echec("Chargement : %s (%g, %g)\n", "mémoire épuisée", 0.0, 0.0);
    if (s->chaine.nombre != s->nombre)
        echec("Chargement : %s, %.0f pendules pour %.0f annoncés\n", "chaîne",
              static_cast<double>(s->chaine.nombre), static_cast<double>(s->nombre));
}

void compare(const photo &avant, const photo &apres)
{
    for (int i = 0; i < LIGNES_FICHIER; i++) {
        const champFichier &c = CHAMPS_FICHIER[i];
        if (c.entier != nullptr) {
            if (avant.entiers[i] != apres.entiers[i])
                echec("Sauvegarde puis chargement : %s enregistré %.0f, relu %.0f\n", c.entier->nom,
                      avant.entiers[i], apres.entiers[i]);
            continue;
        }
        const double a = static_cast<double>(avant.reels[i]);
        const double b = static_cast<double>(apres.reels[i]);
        if (!reelRelu(a, b))
            echec("Sauvegarde puis chargement : %s enregistré %.9g, relu %.9g\n", c.reel->nom, a,
                  b);
    }
    for (size_t i = 0; i < avant.anciens.size(); i++) {
        if (!angleRelu(avant.anciens[i], apres.anciens[i]))
            echec("Sauvegarde puis chargement : %s enregistré %.9g, relu %.9g\n", "angle ancien",
                  avant.anciens[i], apres.anciens[i]);
        if (!angleRelu(avant.actuels[i], apres.actuels[i]))
            echec("Sauvegarde puis chargement : %s enregistré %.9g, relu %.9g\n", "angle actuel",
                  avant.actuels[i], apres.actuels[i]);
    }
}

void parcours(const entreeEmplacement *entree)
{
    ecritFichier("donnees/enregistrement/parametre_f.vorn", entree->parametres);
    if (entree->avecPositions)
        ecritFichier("donnees/enregistrement/position_f.vorn", entree->positions);

    systeme s{};
    systemeInitialise(&s, parametreDefaut(&PARAMETRE_DT), PARAMETRE_NOMBRE.defaut,
                      PARAMETRE_EQUATION.defaut, PARAMETRE_SOLITON.defaut);
    if (systemeCreation(&s) != 0)
        echec("Création : %s (%g, %g)\n", "mémoire épuisée", 0.0, 0.0);

    charge(&s);
    observables obs;
    observablesInitialise(&obs);
    for (int c = 0; c < entree->cycles; c++) {
        systemeEvolution(&s, entree->pasParCycle);
        observablesEvolution(&obs, &s);
    }
    observablesAffiche(&obs);
    observablesAfficheEnergie(&s);
    moteursAfficheChrono(&s.moteurs);

    // Une chaîne divergée ne s'enregistre pas : l'emplacement reste tel quel.
    const bool diverge = systemeDiverge(&s) != 0;
    const photo avant = photographie(&s);
    const statutEnregistrement statut = enregistrementSauvegarde(&s, NOM);
    if ((statut == ENREGISTREMENT_NON_FINI) != diverge)
        echec("Sauvegarde : %s (statut %.0f, divergée %.0f)\n", "refus d'une chaîne divergée",
              static_cast<double>(statut), diverge ? 1.0 : 0.0);
    charge(&s);
    if (!diverge)
        compare(avant, photographie(&s));

    systemeSuppression(&s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    consoleChoisit(&CONSOLE_MUETTE);
    base = baseTemporaire();
    depart = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (depart < 0) {
        std::fprintf(stderr, "Répertoire courant illisible\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    entreeEmplacement entree;
    entreeDecoupe(&entree, donnees, taille);

    // Un répertoire neuf par entrée, retiré ensuite : rien ne passe d'une
    // entrée à l'autre. libFuzzer retrouve ensuite le sien, où il écrit ses
    // corpus.
    std::string modele = base + "/vorn2fuzz.XXXXXX";
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    std::error_code erreur;
    if (mkdtemp(nom.data()) == nullptr ||
        !fs::create_directories(fs::path(nom.data()) / "donnees" / "enregistrement", erreur) ||
        chdir(nom.data()) != 0) {
        std::fprintf(stderr, "Répertoire de travail %s impossible à créer\n", nom.data());
        std::abort();
    }
    travail = nom.data();
    parcours(&entree);
    if (fchdir(depart) != 0) {
        std::fprintf(stderr, "Répertoire de départ perdu\n");
        std::abort();
    }
    retireTravail();
    return 0;
}
