// modele/enregistrement.cpp — sauvegarde et chargement d'un état : un
// fichier de paramètres (22 lignes) et un fichier de positions (une ligne
// « ancien actuel » par pendule) sous donnees/enregistrement.
//
// Un emplacement est toujours tout l'ancien état ou tout le nouveau, où que
// le processus soit tué et quelle que soit l'écriture qui échoue :
//  1. chaque fichier s'écrit dans son temporaire (parametre_a.vorn.tmp,
//     position_a.vorn.tmp), créé exclusivement sans suivre de lien, puis
//     est mis sur le disque (fsync) ; le premier raté, le second n'est pas
//     écrit et les temporaires sont retirés ;
//  2. le journal sauvegarde_a.journal, créé de même, dit la taille des deux
//     temporaires : « parametre N\nposition N\nfin\n ». Complet et sur le
//     disque (avec le répertoire), il engage la sauvegarde ;
//  3. les deux temporaires sont renommés sur leurs cibles, puis le journal
//     est retiré.
// Au chargement ou à la sauvegarde suivante du même emplacement, un journal
// complet fait finir les renommages (les temporaires encore là, réguliers et
// de la taille annoncée) ; sans journal complet, les temporaires et le
// journal sont retirés : l'ancien état reste. Un verrou sur le répertoire
// tient à l'écart un autre processus pendant ce temps.
//
// La lecture n'ouvre que des fichiers réguliers, sans attendre (un tube, un
// périphérique ou un répertoire ne s'ouvre pas), et suit fscanf (%d, %f)
// sans son comportement indéfini : entiers saturés, valeurs non finies
// écartées, et une lecture ratée ne consomme rien.
#include "modele/enregistrement.h"

#include <algorithm> // std::min()
#include <cctype>    // isspace(), isdigit()
#include <cerrno>    // errno : EINTR, EWOULDBLOCK
#include <cmath>   // std::isfinite(), std::isnan(), std::nextafter(), std::fabs(), std::copysign()
#include <cstdarg> // va_list des textes formatés
#include <cstdio>  // vsnprintf()
#include <cstdlib> // strtof()
#include <cstring> // strnlen(), strlen()
#include <fcntl.h> // openat(), O_EXCL, O_NOFOLLOW, O_NONBLOCK
#include <limits>  // infinity()
#include <string>
#include <sys/file.h> // flock()
#include <sys/stat.h> // fstat(), fstatat(), S_ISREG()
#include <time.h>     // nanosleep(), l'attente du verrou
#include <unistd.h>   // read(), write(), fsync(), close(), unlinkat()

#include "modele/changement.h"
#include "modele/console.h"    // consoleSortie(), consoleErreur()
#include "modele/constantes.h" // DEUXPI
#include "modele/numerique.h"  // numeriqueSature()
#include "modele/parametres.h" // plages des lignes du fichier
#include "modele/systeme.h"

namespace
{

const char *const REPERTOIRE = "./donnees/enregistrement";

constexpr size_t LONGUEUR_NOM = 20; // caractères du nom pris dans le fichier

// Au-delà, le fichier est tenu pour tronqué : un état fait quelques ko.
constexpr size_t TAILLE_MAX = 1u << 22;
// Un journal complet fait une quarantaine d'octets.
constexpr size_t TAILLE_JOURNAL_MAX = 128;

// Un autre processus qui tient le répertoire le rend en quelques
// millisecondes ; au-delà d'une seconde, l'emplacement ne s'ouvre pas.
constexpr int ESSAIS_VERROU = 50;
constexpr long ATTENTE_VERROU_NS = 20000000; // 20 ms

const char *affichable(const char *nom)
{
    return nom != nullptr ? nom : "";
}

void erreurOuverture()
{
    consoleSortie("Erreur d'ouverture du fichier d'enregistrement\n");
    consoleSortie("\tVérifier le répertoire donnees/enregistrement\n");
}

// Ajoute au texte, à la manière de printf, quelle que soit la longueur.
void ajoute(std::string *texte, const char *format, ...) __attribute__((format(printf, 2, 3)));
void ajoute(std::string *texte, const char *format, ...)
{
    char tampon[64];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(tampon, sizeof tampon, format, arguments);
    va_end(arguments);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof tampon) {
        texte->append(tampon, static_cast<size_t>(n));
        return;
    }
    // Un angle démesuré s'écrit avec tous ses chiffres, comme fprintf.
    std::string long_(static_cast<size_t>(n) + 1, '\0');
    va_start(arguments, format);
    std::vsnprintf(&long_[0], long_.size(), format, arguments);
    va_end(arguments);
    texte->append(long_.data(), static_cast<size_t>(n));
}

// Comment l'accesseur d'une ligne compare la valeur à la plage de son
// paramètre.
enum genreBornes : int {
    BORNES_VALEUR,         // le float face aux bornes arrondies au float
    BORNES_VALEUR_ABSOLUE, // de même pour sa valeur absolue (le courant)
    BORNES_PAR_PENDULE,    // valeur / nombre, en double (le couplage)
    BORNES_CHANGEMENT,     // en double, comme le changement interactif (la torsion)
};

// Une ligne du fichier de paramètres : un entier (%d) ou un réel (%f), la
// valeur écrite et l'accesseur validant qui la reprend au chargement ; pour
// un réel, la plage que l'accesseur lui impose.
struct champ {
    const char *nom; // le membre
    bool entier;
    int (*valeurEntiere)(const systeme *s);
    float (*valeurReelle)(const systeme *s);
    int (*initialiseEntier)(systeme *s, int x);
    int (*initialiseReel)(systeme *s, float x);
    const parametreReel *parametre;
    genreBornes bornes;
};

constexpr champ champEntier(const char *nom, int (*valeur)(const systeme *),
                            int (*initialise)(systeme *, int))
{
    return {nom, true, valeur, nullptr, initialise, nullptr, nullptr, BORNES_VALEUR};
}

constexpr champ champReel(const char *nom, float (*valeur)(const systeme *),
                          int (*initialise)(systeme *, float), const parametreReel *parametre,
                          genreBornes bornes = BORNES_VALEUR)
{
    return {nom, false, nullptr, valeur, nullptr, initialise, parametre, bornes};
}

// Les 22 lignes dans l'ordre du fichier : les membres des moteurs, puis ceux
// du système (nombre avant le couplage, dont les bornes en dépendent), enfin
// la torsion du premier lien, sans accesseur : elle attend le nouvel anneau.
const champ CHAMPS[] = {
    champReel(
        "dt", [](const systeme *s) { return s->moteurs.dt; },
        [](systeme *s, float x) { return moteursInitialiseDt(&s->moteurs, x); }, &PARAMETRE_DT),
    champReel(
        "chrono", [](const systeme *s) { return s->moteurs.chrono; },
        [](systeme *s, float x) { return moteursInitialiseChrono(&s->moteurs, x); },
        &PARAMETRE_CHRONO),
    champEntier(
        "generateur", [](const systeme *s) { return s->moteurs.generateur; },
        [](systeme *s, int x) { return moteursInitialiseGenerateur(&s->moteurs, x); }),
    champReel(
        "amplitude", [](const systeme *s) { return s->moteurs.amplitude; },
        [](systeme *s, float x) { return moteursInitialiseAmplitude(&s->moteurs, x); },
        &PARAMETRE_AMPLITUDE),
    champReel(
        "frequence", [](const systeme *s) { return s->moteurs.frequence; },
        [](systeme *s, float x) { return moteursInitialiseFrequence(&s->moteurs, x); },
        &PARAMETRE_FREQUENCE),
    champReel(
        "phi", [](const systeme *s) { return s->moteurs.phi; },
        [](systeme *s, float x) { return moteursInitialisePhi(&s->moteurs, x); }, &PARAMETRE_PHI),
    champEntier(
        "etatJosephson", [](const systeme *s) { return s->moteurs.etatJosephson; },
        [](systeme *s, int x) { return moteursInitialiseEtatJosephson(&s->moteurs, x); }),
    champReel(
        "courantJosephson", [](const systeme *s) { return s->moteurs.courantJosephson; },
        [](systeme *s, float x) { return moteursInitialiseCourant(&s->moteurs, x); },
        &PARAMETRE_COURANT, BORNES_VALEUR_ABSOLUE),
    champEntier(
        "fluxon", [](const systeme *s) { return s->moteurs.fluxon; },
        [](systeme *s, int x) { return moteursInitialiseFluxon(&s->moteurs, x); }),
    champReel(
        "deltaDephasage", [](const systeme *s) { return s->moteurs.deltaDephasage; },
        [](systeme *s, float x) { return moteursInitialiseDeltaDephasage(&s->moteurs, x); },
        &PARAMETRE_DELTA_DEPHASAGE),
    champReel(
        "dephasage", [](const systeme *s) { return s->moteurs.dephasage; },
        [](systeme *s, float x) { return moteursInitialiseDephasage(&s->moteurs, x); },
        &PARAMETRE_DEPHASAGE_INJECTE),
    champEntier(
        "nombre", [](const systeme *s) { return s->nombre; }, systemeInitialiseNombre),
    champEntier(
        "equation", [](const systeme *s) { return s->equation; }, systemeInitialiseEquation),
    champReel(
        "dephasage", [](const systeme *s) { return s->dephasage; }, systemeInitialiseDephasage,
        &PARAMETRE_DEPHASAGE),
    champEntier(
        "libreFixe", [](const systeme *s) { return s->libreFixe; }, systemeInitialiseLibreFixe),
    champReel(
        "masse", [](const systeme *s) { return s->masse; }, systemeInitialiseMasse,
        &PARAMETRE_MASSE),
    champReel(
        "longueur", [](const systeme *s) { return s->longueur; }, systemeInitialiseLongueur,
        &PARAMETRE_LONGUEUR),
    champReel(
        "couplage", [](const systeme *s) { return s->couplage; }, systemeInitialiseCouplage,
        &PARAMETRE_COUPLAGE, BORNES_PAR_PENDULE),
    champReel(
        "gravitation", [](const systeme *s) { return s->gravitation; },
        systemeInitialiseGravitation, &PARAMETRE_GRAVITATION),
    champEntier(
        "modeDissipation", [](const systeme *s) { return s->modeDissipation; },
        systemeInitialiseModeDissipation),
    champReel(
        "dissipation", [](const systeme *s) { return s->dissipation; },
        systemeInitialiseDissipation, &PARAMETRE_DISSIPATION),
    champReel(
        "premier.dephasage",
        [](const systeme *s) {
            return s->premier != nullptr ? s->premier->pendule.dephasage : 0.0f;
        },
        nullptr, &PARAMETRE_DEPHASAGE, BORNES_CHANGEMENT),
};
static_assert(sizeof CHAMPS / sizeof CHAMPS[0] == 22, "le fichier de paramètres a 22 lignes");

// Une valeur acceptée écrite par "%f" s'en écarte d'au plus une demi-unité
// de la sixième décimale.
constexpr double PRECISION_FICHIER = 5e-7;

// Le nombre de pendules face auquel l'accesseur du couplage compare.
int nombreDuCouplage(const systeme *s)
{
    return parametreEntierAccepte(&PARAMETRE_NOMBRE, s->nombre) ? s->nombre
                                                                : PARAMETRE_NOMBRE.defaut;
}

// La valeur (positive pour BORNES_VALEUR_ABSOLUE) passe l'accesseur de la ligne.
bool champAccepte(const champ &c, const systeme *s, float y)
{
    switch (c.bornes) {
    case BORNES_VALEUR:
    case BORNES_VALEUR_ABSOLUE:
        return parametreAccepte(c.parametre, y);
    case BORNES_PAR_PENDULE:
        return parametreAccepteDouble(c.parametre, static_cast<double>(y) / nombreDuCouplage(s));
    case BORNES_CHANGEMENT:
        return parametreChange(c.parametre, y);
    }
    return false;
}

// Une borne dans les unités du fichier, telle que l'accesseur la voit.
double champBorne(const champ &c, const systeme *s, bool haute)
{
    const double b = haute ? c.parametre->maximum : c.parametre->minimum;
    switch (c.bornes) {
    case BORNES_VALEUR:
    case BORNES_VALEUR_ABSOLUE:
        return static_cast<double>(static_cast<float>(b)); // arrondie au float comme la valeur
    case BORNES_PAR_PENDULE:
        return b * nombreDuCouplage(s);
    case BORNES_CHANGEMENT:
        return b;
    }
    return b;
}

// Ce que relit le chargement d'un float écrit par "%f".
float relecture(float x)
{
    std::string texte;
    ajoute(&texte, "%f", static_cast<double>(x));
    return std::strtof(texte.c_str(), nullptr);
}

// Une valeur acceptée, écrite à six décimales puis relue en float, peut
// tomber juste hors de sa plage. Relue hors de sa plage, écrite dans le
// fichier à moins de sa précision de la borne (arrondie comme la compare
// l'accesseur), ou pas plus loin que ne retombe la valeur acceptée la plus
// proche de la borne, elle est prise à cette valeur. Les autres restent
// telles quelles : l'accesseur les refuse avec son message.
float rameneALaBorne(const champ &c, const systeme *s, float x, double decimal)
{
    if (c.parametre == nullptr || std::isnan(x))
        return x;
    const bool absolue = c.bornes == BORNES_VALEUR_ABSOLUE;
    const float y = absolue ? std::fabs(x) : x;
    if (champAccepte(c, s, y))
        return x;
    constexpr float INFINI = std::numeric_limits<float>::infinity();
    for (const bool haute : {false, true}) {
        const double b = champBorne(c, s, haute);
        const double v = static_cast<double>(y);
        if (!std::isfinite(b) || (haute ? v < b : v > b))
            continue;
        // La valeur acceptée la plus proche de la borne : la borne arrondie
        // ou l'un des quelques floats qui la suivent vers l'intérieur (borne
        // exclue, quotient par le nombre).
        float z = static_cast<float>(b);
        for (int pas = 0; pas < 4 && !champAccepte(c, s, z); pas++)
            z = std::nextafter(z, haute ? -INFINI : INFINI);
        if (!champAccepte(c, s, z))
            return x;
        const float relue = relecture(z);
        const double lu = absolue ? std::fabs(decimal) : decimal;
        const bool juste =
            std::fabs(lu - b) <= PRECISION_FICHIER || (haute ? y <= relue : y >= relue);
        if (!juste)
            return x;
        return absolue && x < 0.0f ? -z : z;
    }
    return x;
}

// Le texte d'un fichier, formaté comme par fprintf.
struct Sortie {
    std::string texte;

    void reel(float x)
    {
        ajoute(&texte, "%f\n", static_cast<double>(x));
    }
    void entier(int x)
    {
        ajoute(&texte, "%d\n", x);
    }
    void angles(double a, double b)
    {
        ajoute(&texte, "%f %f\n", a, b);
    }
};

std::string texteParametres(const systeme *systeme)
{
    Sortie f;
    for (const champ &c : CHAMPS) {
        if (c.entier)
            f.entier(c.valeurEntiere(systeme));
        else
            f.reel(c.valeurReelle(systeme));
    }
    return f.texte;
}

std::string textePositions(const systeme *systeme)
{
    Sortie f;
    const chaine *premier = systeme->premier;
    if (premier == nullptr)
        return f.texte;
    // actuel et non nouveau : juste après un chargement ou une remise en
    // position, nouveau a un pas d'avance.
    const chaine *e = premier;
    do {
        f.angles(e->pendule.ancien, e->pendule.actuel);
        e = e->suivant;
    } while (e != premier);
    return f.texte;
}

std::string texteJournal(size_t parametres, size_t positions)
{
    std::string t;
    ajoute(&t, "parametre %zu\nposition %zu\nfin\n", parametres, positions);
    return t;
}

// Les deux fichiers d'un emplacement.
enum fichierEmplacement { PARAMETRES = 0, POSITIONS = 1 };

bool ecritTout(int fd, const std::string &texte)
{
    size_t fait = 0;
    while (fait < texte.size()) {
        const ssize_t n = write(fd, texte.data() + fait, texte.size() - fait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fait += static_cast<size_t>(n);
    }
    return true;
}

// Met sur le disque ce qui a été écrit dans le fichier ou le répertoire. Un
// système de fichiers qui ne sait pas le faire pour un répertoire (EINVAL)
// ne peut mieux : on fait sans.
bool synchronise(int fd)
{
    return fsync(fd) == 0 || errno == EINVAL;
}

// Le texte d'un fichier régulier (au plus max octets), lu sans attendre :
// false s'il manque, n'est pas régulier ou ne se lit pas. Avec suit, un lien
// à ce nom mène au fichier ; sans, il fait échouer.
bool litFichier(int repertoire, const std::string &nom, size_t max, bool suit, std::string *texte)
{
    struct stat etat;
    // D'abord le nom : un périphérique n'est même pas ouvert.
    if (fstatat(repertoire, nom.c_str(), &etat, suit ? 0 : AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(etat.st_mode))
        return false;
    const int fd = openat(repertoire, nom.c_str(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (suit ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    // Puis ce qui est ouvert : le nom a pu changer entre-temps.
    bool reussi = fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode);
    char tampon[4096];
    while (reussi && texte->size() < max) {
        const size_t voulu = std::min(sizeof tampon, max - texte->size());
        const ssize_t n = read(fd, tampon, voulu);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            reussi = false;
        if (n <= 0)
            break;
        texte->append(tampon, static_cast<size_t>(n));
    }
    close(fd);
    if (!reussi)
        texte->clear();
    return reussi;
}

// Taille décimale suivie de '\n' à la position p : false sinon.
bool litTaille(const std::string &texte, size_t *p, size_t *taille)
{
    size_t x = 0;
    size_t chiffres = 0;
    while (*p < texte.size() && std::isdigit(static_cast<unsigned char>(texte[*p])) &&
           chiffres < 18) {
        x = x * 10 + static_cast<size_t>(texte[*p] - '0');
        (*p)++;
        chiffres++;
    }
    if (chiffres == 0 || *p >= texte.size() || texte[*p] != '\n')
        return false;
    (*p)++;
    *taille = x;
    return true;
}

// Un emplacement ouvert : son répertoire (toutes les opérations s'y font
// par rapport à lui, rien n'en sort), verrouillé le temps de l'opération,
// et la sauvegarde interrompue qu'il pouvait garder, finie ou défaite.
class Emplacement
{
  public:
    explicit Emplacement(const char *nom)
    {
        std::string base;
        if (nom != nullptr)
            base.assign(nom, strnlen(nom, LONGUEUR_NOM));
        // Un nom à barre oblique mènerait hors du répertoire.
        if (base.find('/') != std::string::npos)
            return;
        cible_[PARAMETRES] = "parametre_" + base + ".vorn";
        cible_[POSITIONS] = "position_" + base + ".vorn";
        for (int i = 0; i < 2; i++)
            temporaire_[i] = cible_[i] + ".tmp";
        journal_ = "sauvegarde_" + base + ".journal";

        repertoire_ = open(REPERTOIRE, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (repertoire_ < 0)
            return;
        if (!verrouille()) {
            close(repertoire_);
            repertoire_ = -1;
            return;
        }
        pret_ = retablit();
    }
    ~Emplacement()
    {
        if (repertoire_ >= 0)
            close(repertoire_); // rend le verrou
    }
    Emplacement(const Emplacement &) = delete;
    Emplacement &operator=(const Emplacement &) = delete;

    // Le répertoire est ouvert, le nom y reste, et aucune sauvegarde n'y
    // reste à finir.
    bool pret() const
    {
        return pret_;
    }

    bool lit(fichierEmplacement f, std::string *texte) const
    {
        return pret_ && litFichier(repertoire_, cible_[f], TAILLE_MAX, true, texte);
    }

    // Écrit le temporaire du fichier, créé exclusivement et jamais au travers
    // d'un lien, puis le met sur le disque. false : rien n'en reste.
    bool prepare(fichierEmplacement f, const std::string &texte)
    {
        taille_[f] = texte.size();
        return ecritNouveau(temporaire_[f], texte);
    }

    // Met en place les temporaires préparés, d'un coup pour deux (par le
    // journal). false : l'emplacement garde son ancien état, sauf si le
    // second renommage échoue après le premier, auquel cas le journal
    // reste et le prochain emplacement ouvert finira.
    bool engage(bool parametres, bool positions)
    {
        const bool prepare[2] = {parametres, positions};
        const bool deux = parametres && positions;
        bool reussi = true;
        // Un répertoire à la place d'une cible ne se remplace pas.
        for (int i = 0; i < 2; i++)
            if (prepare[i] && estRepertoire(cible_[i]))
                reussi = false;
        // Les temporaires sur le disque avant le journal qui les engage, et
        // le journal avant le premier renommage.
        reussi = reussi && synchronise(repertoire_);
        if (deux)
            reussi = reussi && ecritNouveau(journal_, texteJournal(taille_[0], taille_[1])) &&
                     synchronise(repertoire_);
        if (!reussi) {
            retire(journal_);
            for (int i = 0; i < 2; i++)
                if (prepare[i])
                    retire(temporaire_[i]);
            return false;
        }
        bool renomme = false;
        for (int i = 0; i < 2; i++) {
            if (!prepare[i])
                continue;
            if (renameat(repertoire_, temporaire_[i].c_str(), repertoire_, cible_[i].c_str()) ==
                0) {
                renomme = true;
                continue;
            }
            if (renomme)
                return false; // le journal finira
            retire(journal_);
            for (int j = 0; j < 2; j++)
                if (prepare[j])
                    retire(temporaire_[j]);
            return false;
        }
        synchronise(repertoire_);
        if (deux) {
            retire(journal_);
            synchronise(repertoire_);
        }
        return true;
    }

    void abandonne(fichierEmplacement f)
    {
        retire(temporaire_[f]);
    }

  private:
    bool verrouille()
    {
        for (int essai = 0;; essai++) {
            if (flock(repertoire_, LOCK_EX | LOCK_NB) == 0)
                return true;
            // Un système de fichiers sans verrous : on fait sans.
            if (errno != EWOULDBLOCK && errno != EINTR)
                return true;
            if (essai >= ESSAIS_VERROU)
                return false;
            const timespec attente = {0, ATTENTE_VERROU_NS};
            nanosleep(&attente, nullptr);
        }
    }

    bool estRepertoire(const std::string &nom) const
    {
        struct stat etat;
        return fstatat(repertoire_, nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISDIR(etat.st_mode);
    }

    // Retire un nom du répertoire : un lien est retiré, pas ce qu'il vise ;
    // un répertoire reste.
    void retire(const std::string &nom) const
    {
        unlinkat(repertoire_, nom.c_str(), 0);
    }

    bool ecritNouveau(const std::string &nom, const std::string &texte) const
    {
        const int fd =
            openat(repertoire_, nom.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        bool reussi = ecritTout(fd, texte) && synchronise(fd);
        if (close(fd) != 0)
            reussi = false;
        if (!reussi)
            retire(nom);
        return reussi;
    }

    // Le journal complet : les deux tailles annoncées.
    bool litJournal(size_t tailles[2]) const
    {
        std::string texte;
        if (!litFichier(repertoire_, journal_, TAILLE_JOURNAL_MAX, false, &texte))
            return false;
        size_t p = 0;
        const char *const mots[2] = {"parametre ", "position "};
        for (int i = 0; i < 2; i++) {
            if (texte.compare(p, std::strlen(mots[i]), mots[i]) != 0)
                return false;
            p += std::strlen(mots[i]);
            if (!litTaille(texte, &p, &tailles[i]))
                return false;
        }
        // Rien d'autre que le texte qu'écrit la sauvegarde, fin comprise.
        return texte == texteJournal(tailles[0], tailles[1]);
    }

    // Finit ou défait la sauvegarde interrompue. false si elle reste à
    // finir : l'emplacement n'est alors ni lu ni écrit.
    bool retablit()
    {
        size_t tailles[2];
        if (!litJournal(tailles)) {
            // Pas engagée : l'ancien état reste, les restes s'en vont.
            for (int i = 0; i < 2; i++)
                retire(temporaire_[i]);
            retire(journal_);
            return true;
        }
        bool fini = true;
        for (int i = 0; i < 2; i++) {
            struct stat etat;
            if (fstatat(repertoire_, temporaire_[i].c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // déjà renommé
            if (!S_ISREG(etat.st_mode) || static_cast<size_t>(etat.st_size) != tailles[i]) {
                retire(temporaire_[i]); // pas le nôtre
                continue;
            }
            if (renameat(repertoire_, temporaire_[i].c_str(), repertoire_, cible_[i].c_str()) != 0)
                fini = false;
        }
        if (!synchronise(repertoire_) || !fini)
            return false;
        retire(journal_);
        synchronise(repertoire_);
        return true;
    }

    int repertoire_ = -1;
    bool pret_ = false;
    std::string cible_[2];
    std::string temporaire_[2];
    std::string journal_;
    size_t taille_[2] = {0, 0};
};

// Le texte du fichier, lu comme par fscanf. Une lecture ratée laisse le
// caractère fautif en place : les suivantes échouent aussi, sans boucle.
class Lecteur
{
  public:
    // false si le fichier ne s'ouvre pas.
    bool ouvre(const Emplacement &emplacement, fichierEmplacement f)
    {
        return emplacement.lit(f, &texte_);
    }

    // %d : blancs, signe facultatif, chiffres ; saturé aux bornes de l'int.
    bool litEntier(int *valeur)
    {
        sauteBlancs();
        size_t p = position_;
        bool negatif = false;
        if (p < texte_.size() && (texte_[p] == '+' || texte_[p] == '-')) {
            negatif = texte_[p] == '-';
            p++;
        }
        if (p >= texte_.size() || !chiffre(texte_[p]))
            return false;
        long long x = 0;
        while (p < texte_.size() && chiffre(texte_[p])) {
            if (x <= 3000000000LL) // au-delà, la saturation décide seule
                x = x * 10 + (texte_[p] - '0');
            p++;
        }
        *valeur = numeriqueSature(negatif ? -x : x);
        position_ = p;
        return true;
    }

    // %f : un réel en simple précision, comme strtof ; decimal, s'il est
    // donné, reçoit le même nombre en double, pour juger de sa distance à
    // une borne.
    bool litReel(float *valeur, double *decimal = nullptr)
    {
        sauteBlancs();
        const char *debut = texte_.c_str() + position_;
        char *fin = nullptr;
        float x = std::strtof(debut, &fin);
        if (fin == debut)
            return false;
        *valeur = x;
        if (decimal != nullptr)
            *decimal = std::strtod(debut, nullptr);
        position_ += static_cast<size_t>(fin - debut);
        return true;
    }

  private:
    static bool chiffre(char c)
    {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    }

    void sauteBlancs()
    {
        while (position_ < texte_.size() &&
               std::isspace(static_cast<unsigned char>(texte_[position_])))
            position_++;
    }

    std::string texte_;
    size_t position_ = 0;
};

// Lecture des paramètres dans un emplacement ouvert.
int lectureParametres(const Emplacement &emplacement, systeme *systeme,
                      const reconstruction *autour)
{
    Lecteur lecteur;
    if (!lecteur.ouvre(emplacement, PARAMETRES)) {
        erreurOuverture();
        return 0;
    }

    // Une ligne illisible repasse la dernière valeur lue de son genre : les
    // variables ne sont remises à 0 qu'une fois.
    float reel = 0.0f;
    double decimal = 0.0; // le même nombre, lu en double
    int entier = 0;
    float torsion = 0.0f;
    for (const champ &c : CHAMPS) {
        if (c.entier) {
            lecteur.litEntier(&entier);
            c.initialiseEntier(systeme, entier);
        } else {
            lecteur.litReel(&reel, &decimal);
            // La variable garde la valeur lue : une ligne illisible la repasse telle quelle.
            const float valeur = rameneALaBorne(c, systeme, reel, decimal);
            if (c.initialiseReel != nullptr)
                c.initialiseReel(systeme, valeur);
            else
                torsion = valeur;
        }
    }
    // Torsion du premier lien : gardée seulement finie et strictement dans
    // ses bornes, celles de changeDephasage (NaN et l'infini sont écartés).
    if (!parametreChange(&PARAMETRE_DEPHASAGE, torsion))
        torsion = 0.0f;
    // Une injection en cours ne doit pas porter la torsion au-delà de ses
    // bornes, ce que changeFluxon refuse au clavier : elle est abandonnée.
    moteurs *m = &systeme->moteurs;
    if (m->fluxon != 0 && m->deltaDephasage != 0.0f) {
        const double reste =
            std::copysign(DEUXPI, static_cast<double>(m->deltaDephasage)) - m->dephasage;
        if (!parametreChange(&PARAMETRE_DEPHASAGE, torsion + reste)) {
            consoleSortie(
                "Injection abandonnée : la torsion du premier lien sortirait de ses bornes\n");
            moteursFinFluxon(m);
        }
    }

    consoleErreur("Suppression du système\n");
    systemeSuppression(systeme);
    if (autour != nullptr && autour->suppression != nullptr)
        autour->suppression(autour->contexte);

    consoleErreur(" Création du système\n");
    if (systemeCreation(systeme) != 0)
        return 1; // mémoire épuisée, message déjà écrit
    changeModeDissipation(systeme, systeme->modeDissipation);
    changeCouplageDernier(systeme);
    penduleInitialiseDephasage(&systeme->premier->pendule, torsion);

    if (autour != nullptr && autour->creation != nullptr)
        autour->creation(autour->contexte, systeme->nombre);
    return 0;
}

// Lecture des positions dans un emplacement ouvert.
int lecturePositions(const Emplacement &emplacement, systeme *systeme)
{
    Lecteur lecteur;
    if (!lecteur.ouvre(emplacement, POSITIONS)) {
        erreurOuverture();
        return 0;
    }
    chaine *premier = systeme->premier;
    if (premier == nullptr)
        return 0;
    // Un angle non fini se lit comme un angle illisible : 0.
    auto fini = [](float x) { return std::isfinite(x) ? x : 0.0f; };
    chaine *e = premier;
    do {
        float a = 0.0f;
        float b = 0.0f;
        if (lecteur.litReel(&a))
            lecteur.litReel(&b);
        penduleInitialisePosition(&e->pendule, fini(a), fini(b));
        e = e->suivant;
    } while (e != premier);
    return 0;
}

// Écriture d'un seul des deux fichiers, qui remplace l'ancien d'un coup.
void ecritureSeule(const char *nom, fichierEmplacement f, const std::string &texte)
{
    Emplacement emplacement(nom);
    if (!emplacement.pret() || !emplacement.prepare(f, texte) ||
        !emplacement.engage(f == PARAMETRES, f == POSITIONS))
        erreurOuverture();
}

} // namespace

int enregistrementSauvegarde(const systeme *systeme, const char *nom)
{
    consoleErreur("Ecriture des paramètres %s\n", affichable(nom));
    Emplacement emplacement(nom);
    if (!emplacement.pret() || !emplacement.prepare(PARAMETRES, texteParametres(systeme))) {
        // Les positions ne sont pas écrites non plus, et le disent :
        // l'emplacement garde son état.
        erreurOuverture();
        consoleErreur("Ecriture des positions %s\n", affichable(nom));
        erreurOuverture();
        return 0;
    }
    consoleErreur("Ecriture des positions %s\n", affichable(nom));
    if (!emplacement.prepare(POSITIONS, textePositions(systeme))) {
        emplacement.abandonne(PARAMETRES);
        erreurOuverture();
        return 0;
    }
    if (!emplacement.engage(true, true))
        erreurOuverture();
    return 0;
}

int enregistrementEcritureParametres(const systeme *systeme, const char *nom)
{
    ecritureSeule(nom, PARAMETRES, texteParametres(systeme));
    return 0;
}

int enregistrementEcriturePositions(const systeme *systeme, const char *nom)
{
    ecritureSeule(nom, POSITIONS, textePositions(systeme));
    return 0;
}

int enregistrementChargement(systeme *systeme, const char *nom, const reconstruction *autour)
{
    consoleErreur("Réinitialisation du système\n");
    consoleErreur("Initialisation des paramètres %s\n", affichable(nom));
    // Un seul emplacement ouvert pour les deux lectures : aucun autre
    // processus ne le change entre elles.
    Emplacement emplacement(nom);
    if (lectureParametres(emplacement, systeme, autour) != 0)
        return 1;
    consoleErreur("Initialisation des positions %s\n", affichable(nom));
    lecturePositions(emplacement, systeme);
    return 0;
}

int enregistrementLectureParametres(systeme *systeme, const char *nom, const reconstruction *autour)
{
    Emplacement emplacement(nom);
    return lectureParametres(emplacement, systeme, autour);
}

int enregistrementLecturePositions(systeme *systeme, const char *nom)
{
    Emplacement emplacement(nom);
    return lecturePositions(emplacement, systeme);
}
