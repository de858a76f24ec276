// mesure/fichier.cpp — écriture à côté de la cible puis renommage (voir
// l'en-tête).
#include "mesure/fichier.h"

#include <sys/stat.h> // fchmod(), stat(), umask()
#include <unistd.h>   // close()

#include <cerrno>  // errno
#include <csignal> // sigaction()
#include <cstdlib> // mkstemp()
#include <cstring> // memcpy()
#include <vector>

namespace
{

// Les voisins en cours, en noms C fixes : le gestionnaire de signal ne fait
// qu'unlink(), sûr dans un gestionnaire.
constexpr int VOISINS_MAX = 8;
// The size includes the final zero, so the longest name that can be kept has 4095 bytes.
constexpr size_t CHEMIN_MAX = 4096;
char voisins[VOISINS_MAX][CHEMIN_MAX];
volatile sig_atomic_t enCours[VOISINS_MAX];

// A name that is too long, or that finds all eight slots taken, is not kept: the file is still
// written, but interruption will not remove it.
void retient(const std::string &nom)
{
    if (nom.size() >= CHEMIN_MAX)
        return;
    for (int i = 0; i < VOISINS_MAX; i++)
        if (!enCours[i]) {
            // The name is copied before the flag is raised, because the handler reads a slot as
            // soon as its flag is set.
            std::memcpy(voisins[i], nom.c_str(), nom.size() + 1);
            enCours[i] = 1;
            return;
        }
}

void oublie(const std::string &nom)
{
    for (int i = 0; i < VOISINS_MAX; i++)
        if (enCours[i] && nom == voisins[i])
            enCours[i] = 0;
}

// _exit ends the process without flushing stdio buffers or running exit handlers, which a signal
// handler must not do. SIGINT, number 2, gives status 130.
void interruption(int signal)
{
    for (int i = 0; i < VOISINS_MAX; i++)
        if (enCours[i])
            unlink(voisins[i]);
    _exit(128 + signal);
}

} // namespace

void fichierProtegeSignaux()
{
    struct sigaction action {
    };
    action.sa_handler = interruption;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

const char *fichierRaison(int code)
{
    switch (code) {
    case ENOENT:
        return "répertoire absent";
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
    default:
        return "erreur d'écriture";
    }
}

int fichierOuvre(fichierSortie *f, const std::string &cible, std::string *erreur)
{
    f->cible = cible;
    f->temporaire.clear();
    f->flux = nullptr;
    struct stat etat;
    // Renaming a file onto a directory fails, but that would show up only in fichierTermine, after
    // the calculation; the test here refuses it at once.
    if (stat(cible.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode)) {
        *erreur = "impossible d'écrire « " + cible + " » : c'est un répertoire";
        return 1;
    }
    // mkstemp replaces the X characters in place, so it needs a writable buffer: "a.csv" becomes
    // "a.csv.ecriture-" plus six characters. Keeping the directory of the target lets rename work
    // within one file system.
    std::vector<char> nom(cible.begin(), cible.end());
    const char suffixe[] = ".ecriture-XXXXXX";
    nom.insert(nom.end(), suffixe, suffixe + sizeof suffixe); // zéro final compris
    const int descripteur = mkstemp(nom.data());
    if (descripteur < 0) {
        *erreur = "impossible d'écrire « " + cible + " » : " + fichierRaison(errno);
        return 1;
    }
    // mkstemp crée en 0600 : le résultat prend les droits d'un fichier ordinaire.
    const mode_t masque = umask(0);
    // The mask can be read only by setting it, so it is put back immediately. A mask of 022 gives
    // the file mode 0644.
    umask(masque);
    fchmod(descripteur, 0666 & ~masque);
    f->temporaire = nom.data();
    retient(f->temporaire);
    f->flux = fdopen(descripteur, "w");
    if (f->flux == nullptr) {
        // errno is saved first, since close and remove may change it before the message is built.
        const int code = errno;
        close(descripteur);
        std::remove(f->temporaire.c_str());
        oublie(f->temporaire);
        f->temporaire.clear();
        *erreur = "impossible d'écrire « " + cible + " » : " + fichierRaison(code);
        return 1;
    }
    return 0;
}

int fichierTermine(fichierSortie *f, std::string *erreur)
{
    if (f->flux == nullptr) {
        *erreur = "impossible d'écrire « " + f->cible + " » : fichier non ouvert";
        return 1;
    }
    bool reussi = std::fflush(f->flux) == 0 && std::ferror(f->flux) == 0;
    int code = reussi ? 0 : errno;
    // fclose runs even after a failed flush, to release the stream, but its error code counts only
    // if nothing failed earlier. The first cause is the one reported.
    if (std::fclose(f->flux) != 0 && reussi) {
        reussi = false;
        code = errno;
    }
    f->flux = nullptr;
    // The rename happens only after a successful flush and close, so an existing target is not
    // replaced by an incomplete file.
    if (reussi && std::rename(f->temporaire.c_str(), f->cible.c_str()) != 0) {
        reussi = false;
        code = errno;
    }
    oublie(f->temporaire);
    if (!reussi) {
        std::remove(f->temporaire.c_str());
        f->temporaire.clear();
        *erreur = "impossible d'écrire « " + f->cible + " » : " + fichierRaison(code);
        return 1;
    }
    f->temporaire.clear();
    return 0;
}

// Can be called at any stage after fichierOuvre: flux and temporaire are tested separately, and
// both are empty after a success or a failure of fichierTermine.
void fichierAbandonne(fichierSortie *f)
{
    if (f->flux != nullptr) {
        std::fclose(f->flux);
        f->flux = nullptr;
    }
    if (!f->temporaire.empty()) {
        std::remove(f->temporaire.c_str());
        oublie(f->temporaire);
        f->temporaire.clear();
    }
}
