// mesure/fichier.cpp — temporaires verrouillés, mise en place ensemble par
// journaux et reprise de ce qu'une mesure tuée a laissé (voir l'en-tête).
#include "mesure/fichier.h"

#include <fcntl.h>    // openat(), O_EXCL, O_NOFOLLOW
#include <limits.h>   // NAME_MAX
#include <pthread.h>  // pthread_sigmask()
#include <sys/file.h> // flock()
#include <sys/stat.h> // fstat(), fstatat()
#include <unistd.h>   // close(), write(), unlinkat()

#include <algorithm> // std::sort()
#include <cerrno>    // errno
#include <cmath>     // std::isfinite()
#include <csignal>   // sigaction()
#include <cstring>   // memcpy()
#include <filesystem>
#include <vector>

#include "sauvegarde/disque.h" // disqueRaison(), disqueEcritNouveau(), disqueFinit()

namespace
{

const char *const SUFFIXE_TEMPORAIRE = ".vorn2mesure.tmp";
const char *const SUFFIXE_JOURNAL = ".vorn2mesure.journal";
constexpr size_t JOURNAL_MAX = 64 * 1024; // trois chemins et leurs tailles
// Une autre mesure tient le répertoire le temps de ses renommages, quelques
// millisecondes ; au-delà de 5 s, la cible ne s'écrit pas.
constexpr int ESSAIS_VERROU = 250;

// Les temporaires en cours, en noms C fixes : le gestionnaire de signal ne
// fait qu'unlinkat(), sûr dans un gestionnaire.
constexpr int VOISINS_MAX = 8;
struct voisin {
    volatile sig_atomic_t enCours;
    int repertoire;
    char nom[NAME_MAX + 1];
};
voisin voisins[VOISINS_MAX];
sigset_t masqueAvant;

void retient(int repertoire, const std::string &nom)
{
    if (nom.size() > NAME_MAX)
        return;
    for (voisin &v : voisins)
        if (!v.enCours) {
            std::memcpy(v.nom, nom.c_str(), nom.size() + 1);
            v.repertoire = repertoire;
            v.enCours = 1;
            return;
        }
}

void oublie(int repertoire, const std::string &nom)
{
    for (voisin &v : voisins)
        if (v.enCours && v.repertoire == repertoire && nom == v.nom)
            v.enCours = 0;
}

void interruption(int signal)
{
    for (voisin &v : voisins)
        if (v.enCours)
            unlinkat(v.repertoire, v.nom, 0);
    _exit(128 + signal);
}

// Un répertoire se reconnaît à son périphérique et à son inœud : deux
// descripteurs du même répertoire ne se verrouillent pas l'un l'autre.
struct identite {
    dev_t peripherique = 0;
    ino_t inoeud = 0;
    bool operator==(const identite &autre) const
    {
        return peripherique == autre.peripherique && inoeud == autre.inoeud;
    }
    bool operator<(const identite &autre) const
    {
        return peripherique != autre.peripherique ? peripherique < autre.peripherique
                                                  : inoeud < autre.inoeud;
    }
};

identite identiteDe(int fd)
{
    struct stat etat;
    identite i;
    if (fstat(fd, &etat) == 0) {
        i.peripherique = etat.st_dev;
        i.inoeud = etat.st_ino;
    }
    return i;
}

// Ouvre le répertoire d'un chemin absolu ; nom reçoit son dernier élément.
// -1 et errno sinon.
int ouvreRepertoire(const std::string &chemin, std::string *nom)
{
    const std::filesystem::path p(chemin);
    *nom = p.filename().string();
    if (nom->empty() || *nom == "." || *nom == "..") {
        errno = EISDIR;
        return -1;
    }
    const std::string dossier = p.parent_path().empty() ? "." : p.parent_path().string();
    return open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Un temporaire régulier qu'un processus vivant tient verrouillé.
bool tenuAilleurs(int repertoire, const std::string &nom)
{
    const int fd =
        openat(repertoire, nom.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat etat;
    const bool tenu = fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) &&
                      flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return tenu;
}

struct entreeJournal {
    size_t taille;
    std::string cible; // chemin absolu
};

std::string texteJournal(const std::vector<entreeJournal> &entrees)
{
    std::string texte;
    for (const entreeJournal &e : entrees)
        texte += std::to_string(e.taille) + " " + e.cible + "\n";
    return texte + "fin\n";
}

// Le journal complet à ce nom : ses entrées et son texte ; false sinon.
bool litJournal(int repertoire, const std::string &nom, std::vector<entreeJournal> *entrees,
                std::string *texte)
{
    texte->clear();
    entrees->clear();
    if (!litFichier(repertoire, nom, JOURNAL_MAX, false, texte))
        return false;
    size_t p = 0;
    while (p < texte->size() && texte->compare(p, std::string::npos, "fin\n") != 0) {
        entreeJournal e{0, ""};
        const size_t fin = texte->find('\n', p);
        if (!disqueLitTaille(*texte, &p, ' ', &e.taille) || fin == std::string::npos)
            return false;
        e.cible = texte->substr(p, fin - p);
        if (e.cible.empty() || e.cible[0] != '/')
            return false;
        entrees->push_back(e);
        p = fin + 1;
    }
    // Rien d'autre que le texte qu'écrit la mise en place, fin comprise.
    return !entrees->empty() && *texte == texteJournal(*entrees);
}

// Les répertoires des cibles d'un journal, chacun ouvert et verrouillé une
// fois ; celui qu'on tient déjà sert tel quel.
class repertoiresTenus
{
  public:
    explicit repertoiresTenus(int tenu) : tenu_(tenu), identiteTenu_(identiteDe(tenu)) {}
    ~repertoiresTenus()
    {
        for (const ouvert &o : ouverts_)
            close(o.fd);
    }
    // Le répertoire de la cible (nom reçoit son nom), ou -1 et la raison ;
    // *absent : il n'existe plus, rien n'y reste à faire.
    int de(const std::string &cible, std::string *nom, std::string *raison, bool *absent)
    {
        const int fd = ouvreRepertoire(cible, nom);
        *absent = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
        if (fd < 0) {
            *raison = std::string("le répertoire de « ") + cible + " » : " + disqueRaison(errno);
            return -1;
        }
        const identite i = identiteDe(fd);
        if (i == identiteTenu_) {
            close(fd);
            return tenu_;
        }
        for (const ouvert &o : ouverts_)
            if (o.id == i) {
                close(fd);
                return o.fd;
            }
        if (!disqueVerrouille(fd, ESSAIS_VERROU)) {
            close(fd);
            *raison =
                std::string("le répertoire de « ") + cible + " » : " + disqueRaison(DISQUE_OCCUPE);
            return -1;
        }
        ouverts_.push_back({fd, i});
        return fd;
    }

  private:
    struct ouvert {
        int fd;
        identite id;
    };
    int tenu_;
    identite identiteTenu_;
    std::vector<ouvert> ouverts_;
};

// Finit la mise en place d'un journal engagé : chaque temporaire à sa
// cible, puis les journaux, celui du principal en dernier. 0, ou 1 et la
// raison (le journal reste).
int finitJournal(const std::vector<entreeJournal> &entrees, repertoiresTenus *tenus,
                 std::string *raison)
{
    std::vector<renommage> suite;
    std::vector<std::pair<int, std::string>> journaux;
    for (const entreeJournal &e : entrees) {
        std::string nom;
        bool absent = false;
        const int fd = tenus->de(e.cible, &nom, raison, &absent);
        if (fd < 0 && absent)
            continue; // un répertoire retiré depuis : rien à y mettre en place
        if (fd < 0)
            return 1;
        journaux.push_back({fd, nom + SUFFIXE_JOURNAL});
        // Un temporaire qu'une mesure en cours tient n'est pas celui du journal.
        if (!tenuAilleurs(fd, nom + SUFFIXE_TEMPORAIRE))
            suite.push_back({fd, nom + SUFFIXE_TEMPORAIRE, nom, e.taille});
    }
    if (!disqueFinit(suite)) {
        *raison = std::string("une mesure interrompue n'a pu être finie : ") +
                  disqueRaison(DISQUE_INACHEVE);
        return 1;
    }
    for (const renommage &r : suite)
        disqueSynchronise(r.repertoire);
    for (size_t k = 1; k <= journaux.size(); k++) {
        const auto &j = journaux[k % journaux.size()]; // le principal en dernier
        unlinkat(j.first, j.second.c_str(), 0);
        disqueSynchronise(j.first);
    }
    return 0;
}

// Ce qu'une mesure tuée a laissé à la cible nom du répertoire tenu : un
// journal engagé est fini, les autres restes partent. 0, ou 1 et la raison.
int recupere(int repertoire, const std::string &nom, std::string *raison)
{
    const std::string journal = nom + SUFFIXE_JOURNAL;
    const std::string temporaire = nom + SUFFIXE_TEMPORAIRE;
    struct stat etat;
    if (fstatat(repertoire, journal.c_str(), &etat, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(etat.st_mode)) {
            *raison = "un répertoire occupe « " + journal + " », le nom du journal de l'outil";
            return 1;
        }
        std::vector<entreeJournal> entrees;
        std::string texte;
        repertoiresTenus tenus(repertoire);
        bool engage = S_ISREG(etat.st_mode) && litJournal(repertoire, journal, &entrees, &texte);
        if (engage) {
            // Celui du principal, posé en dernier, engage la mise en place.
            std::string nomPrincipal;
            bool absent = false;
            const int principal = tenus.de(entrees[0].cible, &nomPrincipal, raison, &absent);
            if (principal < 0 && !absent)
                return 1;
            std::vector<entreeJournal> lues;
            std::string textePrincipal;
            // Sans le répertoire du principal, pas de journal du principal.
            engage =
                principal >= 0 &&
                ((principal == repertoire && nomPrincipal == nom) ||
                 (litJournal(principal, nomPrincipal + SUFFIXE_JOURNAL, &lues, &textePrincipal) &&
                  textePrincipal == texte));
        }
        if (engage) {
            if (finitJournal(entrees, &tenus, raison) != 0)
                return 1;
        } else {
            unlinkat(repertoire, journal.c_str(), 0);
        }
    }
    if (fstatat(repertoire, temporaire.c_str(), &etat, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(etat.st_mode)) {
            *raison =
                "un répertoire occupe « " + temporaire + " », le nom du temporaire de l'outil";
            return 1;
        }
        if (tenuAilleurs(repertoire, temporaire)) {
            *raison = "une autre mesure l'écrit en ce moment (« " + temporaire + " »)";
            return 1;
        }
        if (unlinkat(repertoire, temporaire.c_str(), 0) != 0 && errno != ENOENT) {
            *raison = "« " + temporaire + " » ne peut être retiré : " + disqueRaison(errno);
            return 1;
        }
    }
    return 0;
}

// La même cible deux fois dans cette mesure : sa seconde ouverture la trouverait tenue.
bool dejaOuverte(int repertoire, const std::string &temporaire)
{
    const identite ici = identiteDe(repertoire);
    for (const voisin &v : voisins)
        if (v.enCours && temporaire == v.nom && identiteDe(v.repertoire) == ici)
            return true;
    return false;
}

ssize_t ecritFlux(void *contexte, const char *tampon, size_t taille)
{
    fichierSortie *f = static_cast<fichierSortie *>(contexte);
    size_t fait = 0;
    while (fait < taille) {
        const ssize_t n = write(f->descripteur, tampon + fait, taille - fait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (f->cause == 0)
                f->cause = n < 0 ? errno : ENOSPC;
            return -1;
        }
        fait += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(fait);
}

// Le descripteur reste ouvert : il est mis sur le disque puis fermé à part.
int fermeFlux(void *)
{
    return 0;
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

void fichierRetientSignaux()
{
    sigset_t retenus;
    sigemptyset(&retenus);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&retenus, signal);
    pthread_sigmask(SIG_BLOCK, &retenus, &masqueAvant);
}

void fichierRendSignaux()
{
    pthread_sigmask(SIG_SETMASK, &masqueAvant, nullptr);
}

texteNombre fichierNombre(double x, int chiffres)
{
    texteNombre t;
    if (std::isfinite(x))
        std::snprintf(t.texte, sizeof t.texte, "%.*g", chiffres, x);
    else
        std::snprintf(t.texte, sizeof t.texte, "nan");
    return t;
}

std::string fichierEchecEcriture(const fichierSortie *f)
{
    return "écriture de « " + f->cible + " » impossible" +
           (f->cause != 0 ? std::string(" : ") + disqueRaison(f->cause) : std::string());
}

int fichierOuvre(fichierSortie *f, const std::string &cible, std::string *erreur)
{
    f->cible = cible;
    f->temporaire.clear();
    f->cause = 0;
    f->flux = nullptr;
    f->descripteur = -1;
    auto echec = [&](const std::string &raison) {
        *erreur = "impossible d'écrire « " + cible + " » : " + raison;
        fichierAbandonne(f);
        return 1;
    };
    if (cible.find('\n') != std::string::npos)
        return echec("un nom de fichier à fin de ligne ne s'inscrit pas au journal");
    f->repertoire = ouvreRepertoire(cible, &f->nom);
    if (f->repertoire < 0)
        return echec(errno == ENOENT ? std::string("répertoire absent")
                     : errno == EISDIR
                         ? std::string(disqueRaison(EISDIR))
                         : std::string("son répertoire ne s'ouvre pas, ") + disqueRaison(errno));
    if (!disqueVerrouille(f->repertoire, ESSAIS_VERROU))
        return echec(disqueRaison(DISQUE_OCCUPE));
    const std::string temporaire = f->nom + SUFFIXE_TEMPORAIRE;
    std::string raison;
    struct stat etat;
    bool refuse = true;
    if (dejaOuverte(f->repertoire, temporaire))
        raison = "le même fichier est demandé deux fois";
    else if (recupere(f->repertoire, f->nom, &raison) != 0)
        ; // la raison est dite
    else if (fstatat(f->repertoire, f->nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISDIR(etat.st_mode))
        raison = disqueRaison(EISDIR);
    else if ((f->descripteur = openat(
                  f->repertoire, temporaire.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666)) < 0)
        raison = disqueRaison(errno);
    else
        refuse = false;
    if (refuse) {
        flock(f->repertoire, LOCK_UN);
        return echec(raison);
    }
    f->temporaire = temporaire;
    retient(f->repertoire, temporaire);
    // Tenu jusqu'à la fin de la mesure : une autre le voit. Un système de
    // fichiers sans verrous laisse faire.
    flock(f->descripteur, LOCK_EX | LOCK_NB);
    flock(f->repertoire, LOCK_UN);
    const cookie_io_functions_t fonctions = {nullptr, ecritFlux, nullptr, fermeFlux};
    f->flux = fopencookie(f, "w", fonctions);
    if (f->flux == nullptr)
        return echec(disqueRaison(errno));
    return 0;
}

int fichiersTermine(fichierSortie *const *sorties, int n,
                    const std::function<int(std::string *)> &avant, std::string *erreur)
{
    auto defait = [&] {
        for (int i = 0; i < n; i++)
            fichierAbandonne(sorties[i]);
        return 1;
    };
    // Les répertoires, chacun verrouillé une fois, dans un ordre fixe : deux
    // mesures qui les prennent ensemble ne s'attendent pas l'une l'autre.
    std::vector<std::pair<identite, int>> repertoires;
    for (int i = 0; i < n; i++) {
        const identite id = identiteDe(sorties[i]->repertoire);
        bool vu = false;
        for (const auto &r : repertoires)
            vu = vu || r.first == id;
        if (!vu)
            repertoires.push_back({id, sorties[i]->repertoire});
    }
    std::sort(repertoires.begin(), repertoires.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &r : repertoires)
        if (!disqueVerrouille(r.second, ESSAIS_VERROU)) {
            *erreur = "impossible d'écrire « " + sorties[0]->cible +
                      " » : " + disqueRaison(DISQUE_OCCUPE);
            return defait();
        }

    // Tout sur le disque et fermé avant le premier renommage.
    std::vector<entreeJournal> entrees;
    for (int i = 0; i < n; i++) {
        fichierSortie *f = sorties[i];
        struct stat etat;
        bool reussi = f->flux != nullptr && std::fflush(f->flux) == 0 && f->cause == 0;
        if (f->cause == 0 && !reussi)
            f->cause = errno;
        if (f->flux != nullptr)
            std::fclose(f->flux);
        f->flux = nullptr;
        if (reussi && (!disqueSynchronise(f->descripteur) || fstat(f->descripteur, &etat) != 0)) {
            f->cause = errno;
            reussi = false;
        }
        if (close(f->descripteur) != 0 && reussi) {
            f->cause = errno;
            reussi = false;
        }
        f->descripteur = -1;
        if (!reussi) {
            *erreur = fichierEchecEcriture(f);
            return defait();
        }
        entrees.push_back({static_cast<size_t>(etat.st_size), f->cible});
    }
    for (const auto &r : repertoires)
        disqueSynchronise(r.second);
    if (avant && avant(erreur) != 0)
        return defait();

    // Les journaux, celui du principal en dernier : il engage.
    const std::string journal = texteJournal(entrees);
    auto retireJournaux = [&](int jusque) {
        for (int k = 1; k <= jusque && k <= n; k++) {
            const fichierSortie *f = sorties[k % n];
            unlinkat(f->repertoire, (f->nom + SUFFIXE_JOURNAL).c_str(), 0);
        }
    };
    for (int k = n - 1; n > 1 && k >= 0; k--) {
        const fichierSortie *f = sorties[k];
        const int code = disqueEcritNouveau(f->repertoire, f->nom + SUFFIXE_JOURNAL, journal);
        if (code != 0 || !disqueSynchronise(f->repertoire)) {
            *erreur = "impossible d'écrire « " + f->cible + SUFFIXE_JOURNAL +
                      " » : " + disqueRaison(code != 0 ? code : errno);
            retireJournaux(n);
            return defait();
        }
    }

    for (int i = 0; i < n; i++) {
        fichierSortie *f = sorties[i];
        if (renameat(f->repertoire, f->temporaire.c_str(), f->repertoire, f->nom.c_str()) != 0) {
            const int code = errno;
            if (i > 0) {
                // Le journal engagé finira au lancement suivant.
                *erreur = "mise en place de « " + f->cible + " » interrompue (" +
                          disqueRaison(code) + ") : le prochain lancement vers « " +
                          sorties[0]->cible + " » la finira";
                for (int j = i; j < n; j++) {
                    oublie(sorties[j]->repertoire, sorties[j]->temporaire);
                    sorties[j]->temporaire.clear(); // gardés pour le journal
                }
                for (int j = 0; j < n; j++)
                    fichierAbandonne(sorties[j]);
                return 1;
            }
            *erreur = "impossible d'écrire « " + f->cible + " » : " + disqueRaison(code);
            retireJournaux(n);
            return defait();
        }
        oublie(f->repertoire, f->temporaire);
        f->temporaire.clear();
    }
    for (const auto &r : repertoires)
        disqueSynchronise(r.second);
    if (n > 1) {
        retireJournaux(n);
        for (const auto &r : repertoires)
            disqueSynchronise(r.second);
    }
    for (int i = 0; i < n; i++)
        fichierAbandonne(sorties[i]); // le verrou et les répertoires rendus
    return 0;
}

void fichierAbandonne(fichierSortie *f)
{
    if (f->flux != nullptr) {
        std::fclose(f->flux);
        f->flux = nullptr;
    }
    if (f->descripteur >= 0) {
        close(f->descripteur);
        f->descripteur = -1;
    }
    if (!f->temporaire.empty() && f->repertoire >= 0) {
        unlinkat(f->repertoire, f->temporaire.c_str(), 0);
        oublie(f->repertoire, f->temporaire);
        f->temporaire.clear();
    }
    if (f->repertoire >= 0) {
        close(f->repertoire);
        f->repertoire = -1;
    }
}
