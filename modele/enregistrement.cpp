// modele/enregistrement.cpp — sauvegarde et chargement d'un état : un
// fichier de paramètres (22 lignes) et un fichier de positions (une ligne
// « ancien actuel » par pendule) sous donnees/enregistrement.
//
// Chaque fichier s'écrit à côté de sa cible puis la remplace d'un coup :
// une écriture ratée laisse intacte la dernière sauvegarde. La lecture suit
// fscanf (%d, %f) sans son comportement indéfini : entiers saturés, valeurs
// non finies écartées, et une lecture ratée ne consomme rien.
#include "modele/enregistrement.h"

#include <cctype>  // isspace(), isdigit()
#include <cmath>   // std::isfinite(), std::copysign()
#include <cstdio>  // fopen(), fprintf(), rename(), remove() des fichiers
#include <cstdlib> // strtof()
#include <cstring> // strnlen()
#include <string>

#include "modele/changement.h"
#include "modele/console.h"    // consoleSortie(), consoleErreur()
#include "modele/constantes.h" // DEUXPI
#include "modele/numerique.h"  // numeriqueSature()
#include "modele/parametres.h" // bornes de la torsion du premier lien
#include "modele/systeme.h"

namespace
{

constexpr size_t LONGUEUR_NOM = 20; // caractères du nom pris dans le fichier

// Au-delà, le fichier est tenu pour tronqué : un état fait quelques ko.
constexpr size_t TAILLE_MAX = 1u << 22;

std::string nomFichier(const char *prefixe, const char *nom)
{
    std::string chemin = "./donnees/enregistrement/";
    chemin += prefixe;
    if (nom != nullptr)
        chemin.append(nom, strnlen(nom, LONGUEUR_NOM));
    chemin += ".vorn";
    return chemin;
}

const char *affichable(const char *nom)
{
    return nom != nullptr ? nom : "";
}

void erreurOuverture()
{
    consoleSortie("Erreur d'ouverture du fichier d'enregistrement\n");
    consoleSortie("\tVérifier le répertoire donnees/enregistrement\n");
}

// Une ligne du fichier de paramètres : un entier (%d) ou un réel (%f), la
// valeur écrite et l'accesseur validant qui la reprend au chargement.
struct champ {
    const char *nom; // le membre
    bool entier;
    int (*valeurEntiere)(const systeme *s);
    float (*valeurReelle)(const systeme *s);
    int (*initialiseEntier)(systeme *s, int x);
    int (*initialiseReel)(systeme *s, float x);
};

constexpr champ champEntier(const char *nom, int (*valeur)(const systeme *),
                            int (*initialise)(systeme *, int))
{
    return {nom, true, valeur, nullptr, initialise, nullptr};
}

constexpr champ champReel(const char *nom, float (*valeur)(const systeme *),
                          int (*initialise)(systeme *, float))
{
    return {nom, false, nullptr, valeur, nullptr, initialise};
}

// Les 22 lignes dans l'ordre du fichier : les membres des moteurs, puis ceux
// du système (nombre avant le couplage, dont les bornes en dépendent), enfin
// la torsion du premier lien, sans accesseur : elle attend le nouvel anneau.
const champ CHAMPS[] = {
    champReel(
        "dt", [](const systeme *s) { return s->moteurs.dt; },
        [](systeme *s, float x) { return moteursInitialiseDt(&s->moteurs, x); }),
    champReel(
        "chrono", [](const systeme *s) { return s->moteurs.chrono; },
        [](systeme *s, float x) { return moteursInitialiseChrono(&s->moteurs, x); }),
    champEntier(
        "generateur", [](const systeme *s) { return s->moteurs.generateur; },
        [](systeme *s, int x) { return moteursInitialiseGenerateur(&s->moteurs, x); }),
    champReel(
        "amplitude", [](const systeme *s) { return s->moteurs.amplitude; },
        [](systeme *s, float x) { return moteursInitialiseAmplitude(&s->moteurs, x); }),
    champReel(
        "frequence", [](const systeme *s) { return s->moteurs.frequence; },
        [](systeme *s, float x) { return moteursInitialiseFrequence(&s->moteurs, x); }),
    champReel(
        "phi", [](const systeme *s) { return s->moteurs.phi; },
        [](systeme *s, float x) { return moteursInitialisePhi(&s->moteurs, x); }),
    champEntier(
        "etatJosephson", [](const systeme *s) { return s->moteurs.etatJosephson; },
        [](systeme *s, int x) { return moteursInitialiseEtatJosephson(&s->moteurs, x); }),
    champReel(
        "courantJosephson", [](const systeme *s) { return s->moteurs.courantJosephson; },
        [](systeme *s, float x) { return moteursInitialiseCourant(&s->moteurs, x); }),
    champEntier(
        "fluxon", [](const systeme *s) { return s->moteurs.fluxon; },
        [](systeme *s, int x) { return moteursInitialiseFluxon(&s->moteurs, x); }),
    champReel(
        "deltaDephasage", [](const systeme *s) { return s->moteurs.deltaDephasage; },
        [](systeme *s, float x) { return moteursInitialiseDeltaDephasage(&s->moteurs, x); }),
    champReel(
        "dephasage", [](const systeme *s) { return s->moteurs.dephasage; },
        [](systeme *s, float x) { return moteursInitialiseDephasage(&s->moteurs, x); }),
    champEntier(
        "nombre", [](const systeme *s) { return s->nombre; }, systemeInitialiseNombre),
    champEntier(
        "equation", [](const systeme *s) { return s->equation; }, systemeInitialiseEquation),
    champReel(
        "dephasage", [](const systeme *s) { return s->dephasage; }, systemeInitialiseDephasage),
    champEntier(
        "libreFixe", [](const systeme *s) { return s->libreFixe; }, systemeInitialiseLibreFixe),
    champReel(
        "masse", [](const systeme *s) { return s->masse; }, systemeInitialiseMasse),
    champReel(
        "longueur", [](const systeme *s) { return s->longueur; }, systemeInitialiseLongueur),
    champReel(
        "couplage", [](const systeme *s) { return s->couplage; }, systemeInitialiseCouplage),
    champReel(
        "gravitation", [](const systeme *s) { return s->gravitation; },
        systemeInitialiseGravitation),
    champEntier(
        "modeDissipation", [](const systeme *s) { return s->modeDissipation; },
        systemeInitialiseModeDissipation),
    champReel(
        "dissipation", [](const systeme *s) { return s->dissipation; },
        systemeInitialiseDissipation),
    champReel(
        "premier.dephasage",
        [](const systeme *s) {
            return s->premier != nullptr ? s->premier->pendule.dephasage : 0.0f;
        },
        nullptr),
};
static_assert(sizeof CHAMPS / sizeof CHAMPS[0] == 22, "le fichier de paramètres a 22 lignes");

// Un fichier en cours d'écriture, qui retient tout échec.
struct Sortie {
    FILE *f;
    bool reussi;

    void reel(float x)
    {
        if (std::fprintf(f, "%f\n", static_cast<double>(x)) < 0)
            reussi = false;
    }
    void entier(int x)
    {
        if (std::fprintf(f, "%d\n", x) < 0)
            reussi = false;
    }
    void angles(double a, double b)
    {
        if (std::fprintf(f, "%f %f\n", a, b) < 0)
            reussi = false;
    }
};

// Écrit le fichier temporaire voisin de la cible, puis le renomme sur elle.
template <typename Ecrit> void ecritFichier(const std::string &cible, Ecrit ecrit)
{
    const std::string temporaire = cible + ".tmp";
    Sortie sortie{std::fopen(temporaire.c_str(), "w"), true};
    if (sortie.f == nullptr) {
        erreurOuverture();
        return;
    }
    ecrit(sortie);
    if (std::fflush(sortie.f) != 0 || std::ferror(sortie.f) != 0)
        sortie.reussi = false;
    if (std::fclose(sortie.f) != 0)
        sortie.reussi = false;
    if (sortie.reussi && std::rename(temporaire.c_str(), cible.c_str()) != 0)
        sortie.reussi = false;
    if (!sortie.reussi) {
        std::remove(temporaire.c_str());
        erreurOuverture();
    }
}

// Le texte du fichier, lu comme par fscanf. Une lecture ratée laisse le
// caractère fautif en place : les suivantes échouent aussi, sans boucle.
class Lecteur
{
  public:
    // false si le fichier ne s'ouvre pas.
    bool ouvre(const std::string &chemin)
    {
        FILE *f = std::fopen(chemin.c_str(), "r");
        if (f == nullptr)
            return false;
        char tampon[4096];
        size_t lu;
        while (texte_.size() < TAILLE_MAX && (lu = std::fread(tampon, 1, sizeof tampon, f)) > 0)
            texte_.append(tampon, lu);
        std::fclose(f);
        return true;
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

    // %f : un réel en simple précision, comme strtof.
    bool litReel(float *valeur)
    {
        sauteBlancs();
        const char *debut = texte_.c_str() + position_;
        char *fin = nullptr;
        float x = std::strtof(debut, &fin);
        if (fin == debut)
            return false;
        *valeur = x;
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

} // namespace

int enregistrementSauvegarde(const systeme *systeme, const char *nom)
{
    consoleErreur("Ecriture des paramètres %s\n", affichable(nom));
    enregistrementEcritureParametres(systeme, nom);
    consoleErreur("Ecriture des positions %s\n", affichable(nom));
    enregistrementEcriturePositions(systeme, nom);
    return 0;
}

int enregistrementEcritureParametres(const systeme *systeme, const char *nom)
{
    ecritFichier(nomFichier("parametre_", nom), [systeme](Sortie &f) {
        for (const champ &c : CHAMPS) {
            if (c.entier)
                f.entier(c.valeurEntiere(systeme));
            else
                f.reel(c.valeurReelle(systeme));
        }
    });
    return 0;
}

int enregistrementEcriturePositions(const systeme *systeme, const char *nom)
{
    ecritFichier(nomFichier("position_", nom), [systeme](Sortie &f) {
        const chaine *premier = systeme->premier;
        if (premier == nullptr)
            return;
        // actuel et non nouveau : juste après un chargement ou une remise en
        // position, nouveau a un pas d'avance.
        const chaine *e = premier;
        do {
            f.angles(e->pendule.ancien, e->pendule.actuel);
            e = e->suivant;
        } while (e != premier);
    });
    return 0;
}

int enregistrementChargement(systeme *systeme, const char *nom, const reconstruction *autour)
{
    consoleErreur("Réinitialisation du système\n");
    consoleErreur("Initialisation des paramètres %s\n", affichable(nom));
    if (enregistrementLectureParametres(systeme, nom, autour) != 0)
        return 1;
    consoleErreur("Initialisation des positions %s\n", affichable(nom));
    enregistrementLecturePositions(systeme, nom);
    return 0;
}

int enregistrementLectureParametres(systeme *systeme, const char *nom,
                                    const reconstruction *autour)
{
    Lecteur lecteur;
    if (!lecteur.ouvre(nomFichier("parametre_", nom))) {
        erreurOuverture();
        return 0;
    }

    // Une ligne illisible repasse la dernière valeur lue de son genre : les
    // variables ne sont remises à 0 qu'une fois.
    float reel = 0.0f;
    int entier = 0;
    float torsion = 0.0f;
    for (const champ &c : CHAMPS) {
        if (c.entier) {
            lecteur.litEntier(&entier);
            c.initialiseEntier(systeme, entier);
        } else {
            lecteur.litReel(&reel);
            if (c.initialiseReel != nullptr)
                c.initialiseReel(systeme, reel);
            else
                torsion = reel;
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
        const double reste = std::copysign(DEUXPI, static_cast<double>(m->deltaDephasage)) - m->dephasage;
        if (!parametreChange(&PARAMETRE_DEPHASAGE, torsion + reste)) {
            consoleSortie("Injection abandonnée : la torsion du premier lien sortirait de ses bornes\n");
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

int enregistrementLecturePositions(systeme *systeme, const char *nom)
{
    Lecteur lecteur;
    if (!lecteur.ouvre(nomFichier("position_", nom))) {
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
