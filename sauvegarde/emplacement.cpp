// sauvegarde/emplacement.cpp — écriture sûre, lecture sûre et journal des
// emplacements (voir l'en-tête).
#include "sauvegarde/emplacement.h"

#include <algorithm>  // std::min()
#include <cctype>     // isdigit()
#include <cerrno>     // errno : EINTR, EWOULDBLOCK, EINVAL
#include <cstdio>     // snprintf(), renameat()
#include <cstring>    // strnlen(), strlen()
#include <fcntl.h>    // openat(), O_EXCL, O_NOFOLLOW, O_NONBLOCK
#include <sys/file.h> // flock()
#include <sys/stat.h> // fstat(), fstatat(), S_ISREG()
#include <time.h>     // nanosleep(), l'attente du verrou
#include <unistd.h>   // read(), write(), fsync(), close(), unlinkat()

namespace
{

const char *const REPERTOIRE = "donnees/enregistrement";
std::string racineEmplacements; // vide : le répertoire de travail

constexpr size_t LONGUEUR_NOM = 20; // caractères du nom pris dans le fichier

// Au-delà, le fichier est tenu pour tronqué : un état fait quelques ko.
constexpr size_t TAILLE_MAX = 1u << 22;
// Un journal complet fait une quarantaine d'octets.
constexpr size_t TAILLE_JOURNAL_MAX = 128;

// Un autre processus qui tient le répertoire le rend en quelques
// millisecondes ; au-delà d'une seconde, l'emplacement ne s'ouvre pas.
constexpr int ESSAIS_VERROU = 50;
constexpr long ATTENTE_VERROU_NS = 20000000; // 20 ms

std::string texteJournal(size_t parametres, size_t positions)
{
    char texte[TAILLE_JOURNAL_MAX];
    std::snprintf(texte, sizeof texte, "parametre %zu\nposition %zu\nfin\n", parametres, positions);
    return texte;
}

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

} // namespace

void emplacementRacine(const std::string &racine)
{
    racineEmplacements = racine;
}

std::string emplacementRepertoire()
{
    return racineEmplacements.empty() ? REPERTOIRE : racineEmplacements + "/" + REPERTOIRE;
}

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

Emplacement::Emplacement(const char *nom)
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

    repertoire_ = open(emplacementRepertoire().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (repertoire_ < 0)
        return;
    if (!verrouille()) {
        close(repertoire_);
        repertoire_ = -1;
        return;
    }
    pret_ = retablit();
}

Emplacement::~Emplacement()
{
    if (repertoire_ >= 0)
        close(repertoire_); // rend le verrou
}

bool Emplacement::pret() const
{
    return pret_;
}

bool Emplacement::lit(fichierEmplacement f, std::string *texte) const
{
    return pret_ && litFichier(repertoire_, cible_[f], TAILLE_MAX, true, texte);
}

bool Emplacement::prepare(fichierEmplacement f, const std::string &texte)
{
    taille_[f] = texte.size();
    return ecritNouveau(temporaire_[f], texte);
}

bool Emplacement::engage(bool parametres, bool positions)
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
        if (renameat(repertoire_, temporaire_[i].c_str(), repertoire_, cible_[i].c_str()) == 0) {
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

void Emplacement::abandonne(fichierEmplacement f)
{
    retire(temporaire_[f]);
}

bool Emplacement::verrouille()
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

bool Emplacement::estRepertoire(const std::string &nom) const
{
    struct stat etat;
    return fstatat(repertoire_, nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(etat.st_mode);
}

void Emplacement::retire(const std::string &nom) const
{
    unlinkat(repertoire_, nom.c_str(), 0);
}

bool Emplacement::ecritNouveau(const std::string &nom, const std::string &texte) const
{
    const int fd = openat(repertoire_, nom.c_str(),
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

bool Emplacement::litJournal(size_t tailles[2]) const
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

bool Emplacement::retablit()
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
