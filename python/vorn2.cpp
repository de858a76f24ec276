// python/vorn2.cpp — le module Python vorn2 : la chaîne de l'outil de mesure
// pas à pas (Chaine), et ses commandes courbe et spectre rendues en tableaux
// NumPy. Les mots passent tels quels au lecteur de l'outil (motsLecture),
// la chaîne se fait comme celle d'une mesure (executionChaine), un cycle est
// un Entrée du programme (systemeEvolution) : rien n'est refait ici.
//
// Fils : les calculs rendent le GIL. L'outil partage entre les fils la
// console du modèle, la racine des emplacements et le flux stderr capté
// pendant une commande : un seul fil y entre à la fois (verrouOutil). Une
// chaîne ne fait qu'une chose à la fois (son verrou). Chaque verrou se prend
// le GIL rendu, et le verrou d'une chaîne avant celui de l'outil.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <locale.h>   // newlocale(), uselocale()
#include <stdlib.h>   // mkdtemp()
#include <sys/stat.h> // stat()
#include <unistd.h>   // access()

#include <algorithm> // std::max()
#include <cerrno>
#include <chrono>
#include <climits> // INT_MAX
#include <cstdio>  // stderr, open_memstream()
#include <cstdlib> // strtod(), free()
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "mesure/commandes.h" // commandeCherche()
#include "mesure/depart.h"    // departVerifieEnregistrement(), departEnregistre()
#include "mesure/execution.h" // executionChaine()
#include "mesure/fichier.h"   // disqueRaison()
#include "mesure/grandeurs.h" // grandeursEnergies(), grandeursCharge()
#include "mesure/mots.h"      // reglages, motsLecture(), motCherche()
#include "mesure/statuts.h"   // MESURE_*
#include "modele/console.h"   // consoleChoisit(), CONSOLE_MUETTE
#include "modele/systeme.h"
#include "sauvegarde/disque.h"      // disqueRaison()
#include "sauvegarde/emplacement.h" // emplacementRacine()

namespace py = pybind11;

namespace
{

std::mutex verrouOutil;
locale_t localeC = nullptr; // faite à l'import

// Les mots de l'outil qu'une chaîne ne prend pas : ce qu'une mesure écrit et
// combien de temps elle dure (cycles et pas le disent ici, enregistre est
// une méthode).
const char *const HORS_CHAINE[] = {"temps", "sortie", "enregistre", "echantillon", "duree"};
const char *const MOTS_DUREE[] = {"duree", nullptr};
const char *const MOTS_ENREGISTRE[] = {"enregistre", nullptr};

// Entre deux regards sur les signaux (Ctrl+C) pendant des cycles : au moins
// tant de pas de pendule, et au moins ce temps.
constexpr long long TRAVAIL_ENTRE_REGARDS = 1 << 20;
constexpr std::chrono::milliseconds REGARD_SIGNAUX(100);

// Ceux de la commande serie, sans les mots hors chaîne : les mots qu'on
// ajoute à l'outil pour toutes ses mesures valent aussi ici.
const std::vector<const char *> &motsChaine()
{
    static const std::vector<const char *> mots = [] {
        std::vector<const char *> liste;
        for (const char *const *m = commandeCherche("serie")->mots; *m != nullptr; m++) {
            bool hors = false;
            for (const char *h : HORS_CHAINE)
                hors = hors || std::string(h) == *m;
            if (!hors)
                liste.push_back(*m);
        }
        liste.push_back(nullptr);
        return liste;
    }();
    return mots;
}

// Un refus de l'outil : son statut (MESURE_*) et son message.
struct refus {
    int statut = MESURE_REUSSIE;
    std::string message;
};

// ValueError pour une entrée refusée, RuntimeError quand la machine manque.
void leve(const refus &r)
{
    if (r.statut == MESURE_REUSSIE)
        return;
    if (r.statut == MESURE_REFUSEE)
        throw py::value_error(r.message);
    throw std::runtime_error(r.message);
}

// La locale C le temps d'un appel, pour ce fil seulement : l'outil lit et
// écrit ses nombres avec le point décimal, quelle que soit celle de Python.
class enLocaleC
{
  public:
    enLocaleC() : avant_(localeC != nullptr ? uselocale(localeC) : nullptr) {}
    ~enLocaleC()
    {
        if (avant_ != nullptr)
            uselocale(avant_);
    }
    enLocaleC(const enLocaleC &) = delete;
    enLocaleC &operator=(const enLocaleC &) = delete;

  private:
    locale_t avant_;
};

// Un appel à l'outil : le GIL rendu, puis le verrou de la chaîne s'il y en a
// une, celui de l'outil, la locale C.
class dansOutil
{
  public:
    explicit dansOutil(std::mutex *chaine = nullptr)
        : chaine_(chaine != nullptr ? std::unique_lock<std::mutex>(*chaine)
                                    : std::unique_lock<std::mutex>()),
          outil_(verrouOutil)
    {
    }

  private:
    py::gil_scoped_release sansGil_;
    std::unique_lock<std::mutex> chaine_;
    std::lock_guard<std::mutex> outil_;
    enLocaleC locale_;
};

// La racine des emplacements le temps d'un appel, remise à vide quoi qu'il arrive.
class racinePosee
{
  public:
    explicit racinePosee(const std::string &racine)
    {
        emplacementRacine(racine);
    }
    ~racinePosee()
    {
        emplacementRacine("");
    }
    racinePosee(const racinePosee &) = delete;
    racinePosee &operator=(const racinePosee &) = delete;
};

// Le flux stderr de la bibliothèque C (messages, barre de progression et
// bilan de l'outil) dans un texte le temps d'une commande : la glibc fait de
// stderr une variable qu'on peut changer. Le descripteur 2, où Python
// écrit, ne change pas.
class erreurCaptee
{
  public:
    erreurCaptee()
    {
        flux_ = open_memstream(&texte_, &taille_);
        if (flux_ != nullptr) {
            avant_ = stderr;
            stderr = flux_;
        }
    }
    ~erreurCaptee()
    {
        rend();
        std::free(texte_);
    }
    erreurCaptee(const erreurCaptee &) = delete;
    erreurCaptee &operator=(const erreurCaptee &) = delete;
    std::string texte()
    {
        rend();
        return texte_ != nullptr ? std::string(texte_, taille_) : std::string();
    }

  private:
    void rend()
    {
        if (flux_ == nullptr)
            return;
        stderr = avant_;
        std::fclose(flux_);
        flux_ = nullptr;
    }
    FILE *flux_ = nullptr;
    FILE *avant_ = nullptr;
    char *texte_ = nullptr;
    size_t taille_ = 0;
};

// Le texte d'une valeur Python : celui d'un chemin (os.fspath), sinon str().
std::string texteValeur(py::handle valeur)
{
    if (py::hasattr(valeur, "__fspath__"))
        return py::str(py::module_::import("os").attr("fspath")(valeur));
    return py::str(valeur);
}

// Un argument Python devenu mots de l'outil : None, rien ; pour un mot seul
// (retour, independant), True le donne et False non ; sinon le mot et le
// texte de sa valeur, que l'outil lit et juge.
void ajouteMot(std::vector<std::string> *mots, const std::string &nom, py::handle valeur)
{
    if (valeur.is_none())
        return;
    const motMesure *mot = motCherche(nom.c_str());
    if (mot != nullptr && mot->valeurs == nullptr) {
        if (!py::isinstance<py::bool_>(valeur))
            throw py::value_error("« " + nom + " » est un mot seul : " + nom +
                                  "=True le donne, False ou rien ne le donne pas");
        if (valeur.cast<bool>())
            mots->push_back(nom);
        return;
    }
    mots->push_back(nom);
    mots->push_back(texteValeur(valeur));
}

std::vector<std::string> motsDeLAppel(py::handle etat, py::handle repertoire,
                                      const py::kwargs &autres)
{
    std::vector<std::string> mots;
    ajouteMot(&mots, "etat", etat);
    ajouteMot(&mots, "repertoire", repertoire);
    for (const auto &mot : autres)
        ajouteMot(&mots, py::str(mot.first), mot.second);
    return mots;
}

// Les mots lus par le lecteur de l'outil, parmi acceptes (verrou de l'outil tenu).
refus lecture(reglages *r, const char *const *acceptes, const std::vector<std::string> &mots,
              bool fichiers = false)
{
    std::vector<const char *> textes;
    for (const std::string &m : mots)
        textes.push_back(m.c_str());
    reglagesInitialise(r);
    refus e;
    if (motsLecture(r, acceptes, static_cast<int>(textes.size()), textes.data(), &e.message,
                    fichiers) != 0)
        e.statut = MESURE_REFUSEE;
    return e;
}

// Le répertoire du mot repertoire, absolu : relatif, il se lit depuis le
// répertoire de travail du moment, une fois pour toutes. Vide sans le mot.
refus racineDe(const reglages &r, std::string *racine)
{
    racine->clear();
    refus e;
    // Sans le mot, comme l'outil : le répertoire de travail, ou à défaut le
    // répertoire de données de l'utilisateur.
    if (r.repertoire.empty()) {
        *racine = departRepertoireDeDonnees();
        return e;
    }
    struct stat etat;
    int code = 0;
    if (stat(r.repertoire.c_str(), &etat) != 0)
        code = errno;
    else if (!S_ISDIR(etat.st_mode))
        code = ENOTDIR;
    else if (access(r.repertoire.c_str(), X_OK) != 0)
        code = errno;
    if (code != 0) {
        e.statut = MESURE_REFUSEE;
        e.message =
            "répertoire de travail « " + r.repertoire + " » inaccessible : " + disqueRaison(code);
        return e;
    }
    std::error_code erreur;
    const std::filesystem::path absolu = std::filesystem::absolute(r.repertoire, erreur);
    *racine = erreur ? r.repertoire : absolu.lexically_normal().string();
    while (racine->size() > 1 && racine->back() == '/')
        racine->pop_back();
    return e;
}

// La chaîne possédée par un objet Python.
struct Chaine {
    systeme s{};
    std::string racine; // de ses emplacements ; vide : le répertoire de travail
    long long pas = 0;  // faits depuis sa création
    std::mutex verrou;
    Chaine() = default;
    Chaine(const Chaine &) = delete;
    Chaine &operator=(const Chaine &) = delete;
    ~Chaine()
    {
        // Sans la console : rien d'autre que la chaîne n'est touché.
        chaineSuppression(&s.chaine);
    }
};

// Une lecture de la chaîne : le GIL rendu, puis son verrou.
class dansChaine
{
  public:
    explicit dansChaine(Chaine *c) : garde_(c->verrou) {}

  private:
    py::gil_scoped_release sansGil_;
    std::lock_guard<std::mutex> garde_;
};

std::unique_ptr<Chaine> chaineFaite(py::object etat, py::object repertoire, py::kwargs autres)
{
    const std::vector<std::string> mots = motsDeLAppel(etat, repertoire, autres);
    auto c = std::make_unique<Chaine>();
    refus e;
    {
        dansOutil outil;
        reglages r;
        e = lecture(&r, motsChaine().data(), mots);
        if (e.statut == MESURE_REUSSIE)
            e = racineDe(r, &c->racine);
        if (e.statut == MESURE_REUSSIE) {
            racinePosee pose(c->racine);
            e.statut = executionChaine(&c->s, &r, &e.message);
        }
    }
    leve(e);
    return c;
}

void cycles(Chaine *c, long long k, py::object duree)
{
    if (k < 0)
        throw py::value_error("cycles : le nombre de cycles doit être positif ou nul (k = " +
                              std::to_string(k) + ")");
    // La durée d'un cycle, lue et jugée comme le mot duree de l'outil.
    const std::vector<std::string> mots = {"duree", texteValeur(duree)};
    reglages r;
    refus e;
    {
        dansOutil outil;
        e = lecture(&r, MOTS_DUREE, mots);
    }
    leve(e);
    const int pasParCycle = r.options.duree;
    bool interrompu = false;
    {
        dansChaine garde(c);
        const long long travailCycle = static_cast<long long>(pasParCycle) * c->s.chaine.nombre;
        long long travail = 0;
        auto regard = std::chrono::steady_clock::now();
        for (long long i = 0; i < k && !interrompu; i++) {
            // Un Entrée du programme en pause : duree pas, puis la passe de bornage.
            systemeEvolution(&c->s, pasParCycle);
            c->pas += pasParCycle;
            travail += travailCycle;
            if (travail < TRAVAIL_ENTRE_REGARDS || i + 1 == k)
                continue;
            travail = 0;
            const auto maintenant = std::chrono::steady_clock::now();
            if (maintenant - regard < REGARD_SIGNAUX)
                continue;
            regard = maintenant;
            // Ctrl+C (ou l'interruption du noyau Jupyter) entre deux cycles.
            py::gil_scoped_acquire gil;
            interrompu = PyErr_CheckSignals() != 0;
        }
    }
    if (interrompu)
        throw py::error_already_set();
}

void pas(Chaine *c, long long n)
{
    if (n < 0 || n > INT_MAX)
        throw py::value_error("pas : de 0 à " + std::to_string(INT_MAX) +
                              " pas en une évolution (n = " + std::to_string(n) + ")");
    dansChaine garde(c);
    systemeEvolution(&c->s, static_cast<int>(n));
    c->pas += n;
}

// Une colonne de la chaîne, calculée sous son verrou, rendue en tableau (une copie).
template <typename F> py::array_t<double> colonne(Chaine *c, F valeur)
{
    std::vector<double> copie;
    {
        dansChaine garde(c);
        const chaine &ch = c->s.chaine;
        copie.resize(static_cast<size_t>(ch.nombre));
        for (int i = 0; i < ch.nombre; i++)
            copie[static_cast<size_t>(i)] = valeur(ch, i);
    }
    return py::array_t<double>(static_cast<py::ssize_t>(copie.size()), copie.data());
}

py::array_t<double> angles(Chaine *c)
{
    return colonne(c, [](const chaine &ch, int i) { return ch.actuel[i]; });
}

py::array_t<double> vitesses(Chaine *c)
{
    const double dt = static_cast<double>(c->s.moteurs.dt);
    // Comme la grandeur vitesse du diagramme, en double.
    return colonne(c, [dt](const chaine &ch, int i) { return (ch.actuel[i] - ch.ancien[i]) / dt; });
}

double temps(Chaine *c)
{
    dansChaine garde(c);
    return static_cast<double>(c->pas) * static_cast<double>(c->s.moteurs.dt);
}

double charge(Chaine *c)
{
    dansChaine garde(c);
    return grandeursCharge(&c->s);
}

py::dict energies(Chaine *c)
{
    energiesChaine e;
    {
        dansChaine garde(c);
        grandeursEnergies(&c->s, &e);
    }
    py::dict d;
    d["cinetique"] = e.cinetique;
    d["couplage"] = e.couplage;
    d["gravitation"] = e.locale;
    d["totale"] = e.totale;
    return d;
}

void enregistre(Chaine *c, py::object nom)
{
    const std::vector<std::string> mots = {"enregistre", texteValeur(nom)};
    refus e;
    {
        dansOutil outil(&c->verrou);
        reglages r;
        e = lecture(&r, MOTS_ENREGISTRE, mots);
        racinePosee pose(c->racine);
        if (e.statut == MESURE_REUSSIE &&
            (departVerifieEnregistrement(&e.message) != 0 ||
             departEnregistre(&c->s, r.enregistre.c_str(), &e.message) != 0))
            e.statut = MESURE_REFUSEE;
    }
    leve(e);
}

std::string representation(Chaine *c)
{
    int nombre;
    double t;
    {
        dansChaine garde(c);
        nombre = c->s.chaine.nombre;
        t = static_cast<double>(c->pas) * static_cast<double>(c->s.moteurs.dt);
    }
    std::ostringstream texte;
    texte << "<vorn2.Chaine de " << nombre << " pendules, temps " << t << ">";
    return texte.str();
}

// Le message de l'outil dans ce qu'il a écrit : après « vorn2mesure : ».
std::string messageOutil(const std::string &ecrit, int statut)
{
    const std::string prefixe = "vorn2mesure : ";
    const size_t debut = ecrit.find(prefixe);
    std::string message = debut == std::string::npos ? ecrit : ecrit.substr(debut + prefixe.size());
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "la mesure a échoué (statut " + std::to_string(statut) + ")" : message;
}

// Les lignes d'un CSV (sans fin de ligne), et les champs d'une ligne.
std::vector<std::string> morceaux(const std::string &texte, char separateur)
{
    std::vector<std::string> liste;
    std::string morceau;
    std::istringstream flux(texte);
    while (std::getline(flux, morceau, separateur))
        liste.push_back(morceau);
    return liste;
}

// Un nombre qui occupe tout le champ (nan et inf compris, comme %.17g les écrit).
bool nombreComplet(const std::string &texte, double *x)
{
    char *fin = nullptr;
    *x = std::strtod(texte.c_str(), &fin);
    return !texte.empty() && fin != nullptr && *fin == '\0';
}

// Le CSV de l'outil en tableau structuré : un champ par colonne, du nom de
// son en-tête, en float64 si toutes ses valeurs sont des nombres, en texte
// sinon (sens de la courbe).
py::object tableauDe(const std::string &csv)
{
    std::vector<std::string> lignes = morceaux(csv, '\n');
    if (lignes.empty())
        throw std::runtime_error("résultat de la mesure vide");
    const std::vector<std::string> noms = morceaux(lignes[0], ',');
    std::vector<std::vector<std::string>> champs(noms.size());
    for (size_t l = 1; l < lignes.size(); l++) {
        const std::vector<std::string> valeurs = morceaux(lignes[l], ',');
        if (valeurs.size() != noms.size())
            throw std::runtime_error("ligne " + std::to_string(l + 1) +
                                     " du résultat : " + std::to_string(valeurs.size()) +
                                     " champs pour " + std::to_string(noms.size()) + " colonnes");
        for (size_t j = 0; j < noms.size(); j++)
            champs[j].push_back(valeurs[j]);
    }
    const size_t n = lignes.size() - 1;
    std::vector<std::vector<double>> nombres(noms.size());
    py::list types;
    for (size_t j = 0; j < noms.size(); j++) {
        bool numerique = true;
        size_t largeur = 1;
        for (const std::string &v : champs[j]) {
            double x = 0.0;
            numerique = numerique && nombreComplet(v, &x);
            nombres[j].push_back(x);
            largeur = std::max(largeur, v.size());
        }
        types.append(
            py::make_tuple(noms[j], numerique ? std::string("f8") : "U" + std::to_string(largeur)));
        if (!numerique)
            nombres[j].clear();
    }
    py::object tableau = py::module_::import("numpy").attr("empty")(n, py::arg("dtype") = types);
    for (size_t j = 0; j < noms.size(); j++) {
        if (!nombres[j].empty() || champs[j].empty())
            tableau[py::str(noms[j])] =
                py::array_t<double>(static_cast<py::ssize_t>(n), nombres[j].data());
        else {
            py::list textes;
            for (const std::string &v : champs[j])
                textes.append(py::str(v));
            tableau[py::str(noms[j])] = textes;
        }
    }
    return tableau;
}

// Une commande de l'outil, dans ce processus, avec les mots de l'appel ; son
// CSV relu en tableau. Sans le mot sortie, le résultat passe par un
// répertoire privé, effacé ensuite.
py::object mesure(const char *nom, py::object etat, py::object repertoire, py::kwargs autres)
{
    const commandeMesure *commande = commandeCherche(nom);
    const std::vector<std::string> mots = motsDeLAppel(etat, repertoire, autres);
    refus e;
    std::string csv;
    {
        dansOutil outil;
        reglages r;
        std::string racine, prive;
        e = lecture(&r, commande->mots, mots, commande->fichiers);
        if (e.statut == MESURE_REUSSIE)
            e = racineDe(r, &racine);
        if (e.statut == MESURE_REUSSIE && r.sortie.empty()) {
            std::error_code erreur;
            std::string modele =
                (std::filesystem::temp_directory_path(erreur) / "vorn2-XXXXXX").string();
            if (erreur || mkdtemp(&modele[0]) == nullptr) {
                e = {MESURE_ECHOUEE, std::string("répertoire temporaire impossible à créer : ") +
                                         disqueRaison(erreur ? erreur.value() : errno)};
            } else {
                prive = modele;
                r.sortie = prive + "/" + nom + commande->extension;
            }
        }
        if (e.statut == MESURE_REUSSIE) {
            if (!(r.temps > 0.0))
                r.temps = commande->tempsDefaut;
            racinePosee pose(racine);
            erreurCaptee ecrit;
            const int statut = commande->execute(&r);
            const std::string texte = ecrit.texte();
            if (statut != MESURE_REUSSIE)
                e = {statut, messageOutil(texte, statut)};
        }
        if (e.statut == MESURE_REUSSIE) {
            std::ifstream flux(r.sortie, std::ios::binary);
            std::ostringstream contenu;
            contenu << flux.rdbuf();
            csv = contenu.str();
            if (!flux)
                e = {MESURE_ECHOUEE, "résultat « " + r.sortie + " » illisible"};
        }
        if (!prive.empty()) {
            std::error_code erreur;
            std::filesystem::remove_all(prive, erreur);
        }
    }
    leve(e);
    return tableauDe(csv);
}

// Les textes de l'aide : les mots d'une liste, tels que l'outil les décrit.
std::string listeMots(const char *const *mots)
{
    std::string texte;
    auto ligne = [&](const motMesure &mot) {
        texte += std::string("    ") + mot.nom + " : " +
                 (mot.valeurs != nullptr ? mot.valeurs : "True (mot seul)") + " ; " + mot.effet +
                 "\n";
    };
    for (const char *const *m = mots; *m != nullptr; m++) {
        // Les lignes du fichier de paramètres, chacune son mot.
        if (*m == MOTS_DU_FICHIER) {
            for (const motMesure &p : motsParametres())
                ligne(p);
            continue;
        }
        const motMesure *mot = motCherche(*m);
        if (mot != nullptr)
            ligne(*mot);
    }
    return texte;
}

const std::string &aideChaine()
{
    static const std::string texte =
        "Chaine(etat=None, repertoire=None, **mots)\n\n"
        "Une chaîne de pendules couplés, celle que l'outil de mesure vorn2mesure\n"
        "fait avec les mêmes mots : la chaîne de départ du programme, ou l'état\n"
        "enregistré etat (« a » à « z », les états préparés « aa » à « ddd ») lu\n"
        "par le lecteur du programme dans repertoire/donnees/enregistrement (sans\n"
        "repertoire, dans le répertoire de travail ; repertoire relatif se lit\n"
        "depuis lui, une fois, à la création). Le répertoire de travail du\n"
        "processus ne change jamais.\n\n"
        "Mots (ceux de la commande serie, sauf temps, sortie, enregistre,\n"
        "echantillon et duree), chacun passé en texte (str) au lecteur de l'outil,\n"
        "qui le juge comme sur sa ligne de commande :\n" +
        listeMots(motsChaine().data()) +
        "Un mot inconnu ou sans effet ici, une valeur refusée, un état absent ou\n"
        "illisible : ValueError, avec le message de l'outil.\n\n"
        "cycles et pas font avancer la chaîne, le GIL rendu ; angles, vitesses,\n"
        "temps, charge et energies() la lisent ; enregistre(nom) l'écrit dans un\n"
        "emplacement. Une chaîne ne fait qu'une chose à la fois : un fil qui la\n"
        "lit pendant qu'un autre la fait avancer attend la fin des cycles.";
    return texte;
}

std::string aideMesure(const char *nom, const std::string &resultat)
{
    const commandeMesure *commande = commandeCherche(nom);
    return std::string(nom) + "(etat=None, repertoire=None, **mots)\n\n" + "La commande " + nom +
           " de vorn2mesure, dans ce processus, avec les\n" + "mêmes mots : " + commande->resume +
           ".\n" + resultat +
           "\n\nMots, chacun passé en texte (str) au lecteur de l'outil (un mot seul\n"
           "comme retour se donne par retour=True) :\n" +
           listeMots(commande->mots) +
           "Sans sortie, le CSV passe par un répertoire temporaire privé, effacé\n"
           "ensuite ; avec sortie, il reste où il est demandé. Les messages de\n"
           "l'outil (barre de progression, bilan) ne s'affichent pas. Le GIL est\n"
           "rendu pendant le calcul ; une seule commande tourne à la fois, et\n"
           "Ctrl+C n'agit qu'à sa fin.\n"
           "Un mot refusé, une entrée fautive : ValueError, avec le message de\n"
           "l'outil ; la machine qui manque (mémoire, FFTW) : RuntimeError.";
}

} // namespace

PYBIND11_MODULE(vorn2, m)
{
    // Le modèle se tait, comme dans l'outil de mesure.
    consoleChoisit(&CONSOLE_MUETTE);
    localeC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));

    // Les signatures sont écrites en tête de chaque aide, en français.
    py::options options;
    options.disable_function_signatures();

    m.doc() = "vorn2 — la chaîne de pendules couplés de Vorn2 depuis Python.\n\n"
              "Chaine : la chaîne de l'outil de mesure, pas à pas, au pas du\n"
              "simulateur (son propre code, le GIL rendu) ; courbe et spectre : les\n"
              "commandes de vorn2mesure, rendues en tableaux NumPy structurés aux\n"
              "colonnes de leurs CSV.";
    m.attr("__version__") = VORN2_VERSION;

    py::class_<Chaine>(m, "Chaine", aideChaine().c_str())
        .def(py::init(&chaineFaite), py::arg("etat") = py::none(),
             py::arg("repertoire") = py::none(),
             "Chaine(etat=None, repertoire=None, **mots)\n\n"
             "Fait la chaîne des mots (voir help(vorn2.Chaine)).")
        .def("cycles", &cycles, py::arg("k"), py::arg("duree") = 100,
             "cycles(k, duree=100)\n\n"
             "k cycles de duree pas (1 à 601, le mot duree de l'outil), chacun un\n"
             "Entrée du programme en pause : duree pas de temps puis la passe de\n"
             "bornage, qui retire des tours entiers à tous les angles. Après k\n"
             "cycles, la chaîne est bit pour bit celle de vorn2mesure serie après\n"
             "k cycles. Le GIL est rendu ; Ctrl+C arrête entre deux cycles\n"
             "(KeyboardInterrupt, les cycles faits comptent).")
        .def("pas", &pas, py::arg("n"),
             "pas(n)\n\n"
             "n pas de temps en une seule évolution (0 à 2147483647), la passe de\n"
             "bornage à la fin : pas(n) est cycles(1, n) sans la borne de duree.\n"
             "Le GIL est rendu.")
        .def_property_readonly("angles", &angles,
                               "angles\n\n"
                               "Les angles actuels des pendules (rad), dans l'ordre de la\n"
                               "chaîne : un tableau numpy.float64, copie (le modifier ne\n"
                               "change pas la chaîne).")
        .def_property_readonly("vitesses", &vitesses,
                               "vitesses\n\n"
                               "dθ/dt de chaque pendule, (actuel - ancien) / dt comme le\n"
                               "diagramme de l'outil la calcule (rad par unité de temps) :\n"
                               "un tableau numpy.float64, copie.")
        .def_property_readonly("temps", &temps,
                               "temps\n\n"
                               "Temps simulé depuis la création de la chaîne : pas faits × dt.")
        .def_property_readonly("charge", &charge,
                               "charge\n\n"
                               "La charge topologique, nombre de tours des liens, comme la\n"
                               "colonne charge de serie (un kink compte +1).")
        .def_property_readonly(
            "nombre", [](Chaine *c) { return c->s.chaine.nombre; },
            "nombre\n\nLe nombre de pendules.")
        .def_property_readonly(
            "dt", [](Chaine *c) { return static_cast<double>(c->s.moteurs.dt); },
            "dt\n\nLe pas de temps, tel que le modèle le range (un float).")
        .def("energies", &energies,
             "energies()\n\n"
             "Les énergies de toute la chaîne, calculées comme F5 : un dict de\n"
             "cinetique, couplage, gravitation (l'énergie locale du mode\n"
             "equation : pesanteur, raideur harmonique ou aucune) et totale, leur\n"
             "somme ; les colonnes de serie.")
        .def("enregistre", &enregistre, py::arg("nom"),
             "enregistre(nom)\n\n"
             "Enregistre la chaîne dans l'emplacement nom (« a » à « z ») de\n"
             "repertoire/donnees/enregistrement, par l'écrivain du programme, comme\n"
             "Maj+Ctrl+lettre : les deux fichiers remplacés ensemble ou pas du tout.\n"
             "Un nom refusé, un répertoire absent ou fermé en écriture : ValueError.")
        .def("__repr__", &representation);

    static const std::string aideCourbe =
        aideMesure("courbe", "Rend un tableau structuré aux champs gamma, courant,\n"
                             "tension, vitesse (float64) et sens (texte, montee ou retour).");
    static const std::string aideSpectre =
        aideMesure("spectre", "Rend un tableau structuré aux champs k, omega, omega_theorie\n"
                              "et puissance (float64).");
    m.def(
        "courbe",
        [](py::object etat, py::object repertoire, py::kwargs mots) {
            return mesure("courbe", etat, repertoire, mots);
        },
        py::arg("etat") = py::none(), py::arg("repertoire") = py::none(), aideCourbe.c_str());
    m.def(
        "spectre",
        [](py::object etat, py::object repertoire, py::kwargs mots) {
            return mesure("spectre", etat, repertoire, mots);
        },
        py::arg("etat") = py::none(), py::arg("repertoire") = py::none(), aideSpectre.c_str());
}
