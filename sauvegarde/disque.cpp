// sauvegarde/disque.cpp — lecture sûre, raisons, fichiers neufs, verrou et
// fin des renommages engagés (voir l'en-tête).
#include "sauvegarde/disque.h"

#include <algorithm>  // std::min()
#include <cctype>     // isdigit()
#include <cerrno>     // errno
#include <cstdio>     // renameat()
#include <cstring>    // strerror()
#include <fcntl.h>    // openat(), O_EXCL, O_NOFOLLOW, O_NONBLOCK
#include <sys/file.h> // flock()
#include <sys/stat.h> // fstat(), fstatat(), S_ISREG()
#include <time.h>     // nanosleep()
#include <unistd.h>   // read(), write(), fsync(), close(), unlinkat()

namespace
{

// Must stay below one second in nanoseconds, since disqueVerrouille puts it in tv_nsec with tv_sec
// at 0.
constexpr long ATTENTE_VERROU_NS = 20000000; // 20 ms

void pose(int *cause, int valeur)
{
    if (cause != nullptr)
        *cause = valeur;
}

} // namespace

// A file longer than max is not an error: the result is true and texte holds only its beginning. A
// read that fails midway empties texte, so no partial content passes for a whole file.
bool litFichier(int repertoire, const std::string &nom, size_t max, bool suit, std::string *texte,
                int *cause)
{
    struct stat etat;
    // D'abord le nom : un périphérique n'est même pas ouvert.
    if (fstatat(repertoire, nom.c_str(), &etat, suit ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        pose(cause, errno);
        return false;
    }
    if (!S_ISREG(etat.st_mode)) {
        // The link case arises only without suit, because fstatat otherwise describes the target.
        pose(cause, S_ISLNK(etat.st_mode) ? DISQUE_LIEN : DISQUE_PAS_REGULIER);
        return false;
    }
    // If a pipe takes the name after the first check, O_NONBLOCK keeps openat from waiting for a
    // writer; O_NOFOLLOW likewise refuses a link that has just appeared.
    const int fd = openat(repertoire, nom.c_str(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (suit ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // With O_NOFOLLOW, ELOOP can mean a link at the name itself; when links are followed, it
        // means too many of them and stays an errno.
        pose(cause, errno == ELOOP && !suit ? DISQUE_LIEN : errno);
        return false;
    }
    // Puis ce qui est ouvert : le nom a pu changer entre-temps.
    bool reussi = fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode);
    pose(cause, reussi ? 0 : DISQUE_PAS_REGULIER);
    char tampon[4096];
    // The bound counts what texte already holds. From an empty texte with max 5000, the first read
    // asks for at most 4096 bytes and, if that is filled, the next for 904.
    while (reussi && texte->size() < max) {
        const size_t voulu = std::min(sizeof tampon, max - texte->size());
        const ssize_t n = read(fd, tampon, voulu);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            pose(cause, errno);
            reussi = false;
        }
        // Zero is the end of the file and leaves reussi true; an empty file is therefore a
        // success.
        if (n <= 0)
            break;
        texte->append(tampon, static_cast<size_t>(n));
    }
    close(fd);
    if (!reussi)
        texte->clear();
    return reussi;
}

// The DISQUE_* values are negative, so they share this switch with errno values without colliding.
const char *disqueRaison(int cause)
{
    switch (cause) {
    case DISQUE_LIEN:
        return "c'est un lien symbolique, qui n'est pas suivi";
    case DISQUE_PAS_REGULIER:
        return "ce n'est pas un fichier régulier (tube, périphérique, socket ou répertoire)";
    case DISQUE_OCCUPE:
        return "un autre processus tient le répertoire";
    case DISQUE_INACHEVE:
        return "une écriture interrompue reste à finir, ce qui ne se peut pas encore";
    case ENOENT:
        return "absent";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case EROFS:
        return "système de fichiers en lecture seule";
    case ENOSPC:
        return "disque plein";
    case EDQUOT:
        return "quota dépassé";
    case EISDIR:
        return "c'est un répertoire";
    case ENOTDIR:
        return "un élément du chemin n'est pas un répertoire";
    case ENAMETOOLONG:
        return "nom trop long";
    case EIO:
        return "erreur d'entrée-sortie du disque";
    case EFBIG:
        return "fichier trop grand";
    case EEXIST:
        return "le nom est déjà pris";
    case ELOOP:
        return "trop de liens symboliques";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    default:
        return std::strerror(cause);
    }
}

// write may accept only part of the text: if it takes 4096 of 10000 bytes, the next call starts at
// 4096 with 5904 left. An empty text succeeds without any write.
bool disqueEcritTout(int fd, const std::string &texte)
{
    size_t fait = 0;
    while (fait < texte.size()) {
        const ssize_t n = write(fd, texte.data() + fait, texte.size() - fait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // rien d'écrit sans erreur : la place manque
        if (n <= 0)
            return false;
        fait += static_cast<size_t>(n);
    }
    return true;
}

bool disqueSynchronise(int fd)
{
    return fsync(fd) == 0 || errno == EINVAL;
}

int disqueEcritNouveau(int repertoire, const std::string &nom, const std::string &texte)
{
    // O_EXCL makes an existing name fail with EEXIST, and that return comes before the unlinkat
    // below, so a file made by someone else is not removed.
    const int fd = openat(repertoire, nom.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    // The && stops at the first failure, so errno is still that step's when it is read.
    int code = disqueEcritTout(fd, texte) && disqueSynchronise(fd) ? 0 : errno;
    // A close error counts only if nothing failed earlier; the first cause is the one returned.
    if (close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0)
        unlinkat(repertoire, nom.c_str(), 0);
    return code;
}

// The lock belongs to the open directory and goes when the caller closes it. With essais at 50
// there are up to 51 attempts and 50 pauses, about one second; with 0, a single attempt.
bool disqueVerrouille(int repertoire, int essais)
{
    for (int essai = 0;; essai++) {
        if (flock(repertoire, LOCK_EX | LOCK_NB) == 0)
            return true;
        // Un système de fichiers sans verrous : on fait sans.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;
        if (essai >= essais)
            return false;
        const timespec attente = {0, ATTENTE_VERROU_NS};
        nanosleep(&attente, nullptr);
    }
}

// Can be run again after an interruption, since each successful rename makes its temporary name
// disappear. A failed rename doesn't stop the rest, and the false result makes retablit keep the
// journal for another opening.
bool disqueFinit(const std::vector<renommage> &renommages)
{
    bool fini = true;
    for (const renommage &r : renommages) {
        struct stat etat;
        if (fstatat(r.repertoire, r.temporaire.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // déjà renommé
        // The size comes from the journal, so a leftover of another length doesn't replace the
        // target.
        if (!S_ISREG(etat.st_mode) || static_cast<size_t>(etat.st_size) != r.taille) {
            unlinkat(r.repertoire, r.temporaire.c_str(), 0); // pas le sien
            continue;
        }
        if (renameat(r.repertoire, r.temporaire.c_str(), r.repertoire, r.cible.c_str()) != 0)
            fini = false;
    }
    return fini;
}

// For "parametre 120\n" with *p at 10, the digits give 120 and move *p to 13, then the newline
// moves it to 14. On failure *taille is untouched, but *p may have advanced.
bool disqueLitTaille(const std::string &texte, size_t *p, char fin, size_t *taille)
{
    size_t x = 0;
    size_t chiffres = 0;
    // Eighteen digits fit in a 64-bit size_t without overflow; a nineteenth is left unread and
    // fails the test for fin.
    while (*p < texte.size() && std::isdigit(static_cast<unsigned char>(texte[*p])) &&
           chiffres < 18) {
        x = x * 10 + static_cast<size_t>(texte[*p] - '0');
        (*p)++;
        chiffres++;
    }
    if (chiffres == 0 || *p >= texte.size() || texte[*p] != fin)
        return false;
    (*p)++;
    *taille = x;
    return true;
}
