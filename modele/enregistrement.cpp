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
#include <cmath>   // std::fabs(), std::isfinite()
#include <cstdio>  // fopen(), fprintf(), rename(), remove() des fichiers
#include <cstdlib> // strtof()
#include <cstring> // strnlen()
#include <string>

#include "modele/changement.h"
#include "modele/console.h"    // consoleSortie(), consoleErreur()
#include "modele/constantes.h" // DEPHASAGE_MAX
#include "modele/numerique.h"  // numeriqueSature()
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
        const moteurs &m = systeme->moteurs;
        // Membres des moteurs, puis du système, dans leur ordre ; enfin la
        // torsion du premier lien.
        f.reel(m.dt);
        f.reel(m.chrono);
        f.entier(m.generateur);
        f.reel(m.amplitude);
        f.reel(m.frequence);
        f.reel(m.phi);
        f.entier(m.etatJosephson);
        f.reel(m.courantJosephson);
        f.entier(m.fluxon);
        f.reel(m.deltaDephasage);
        f.reel(m.dephasage);
        f.entier(systeme->nombre);
        f.entier(systeme->equation);
        f.reel(systeme->dephasage);
        f.entier(systeme->libreFixe);
        f.reel(systeme->masse);
        f.reel(systeme->longueur);
        f.reel(systeme->couplage);
        f.reel(systeme->gravitation);
        f.entier(systeme->modeDissipation);
        f.reel(systeme->dissipation);
        f.reel(systeme->premier != nullptr ? systeme->premier->pendule.dephasage : 0.0f);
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

    // Une ligne illisible repasse la dernière valeur lue : les variables ne
    // sont remises à 0 qu'une fois.
    float reel = 0.0f;
    int entier = 0;
    moteurs *m = &systeme->moteurs;
    lecteur.litReel(&reel);
    moteursInitialiseDt(m, reel);
    lecteur.litReel(&reel);
    moteursInitialiseChrono(m, reel);
    lecteur.litEntier(&entier);
    moteursInitialiseGenerateur(m, entier);
    lecteur.litReel(&reel);
    moteursInitialiseAmplitude(m, reel);
    lecteur.litReel(&reel);
    moteursInitialiseFrequence(m, reel);
    lecteur.litReel(&reel);
    moteursInitialisePhi(m, reel);
    lecteur.litEntier(&entier);
    moteursInitialiseEtatJosephson(m, entier);
    lecteur.litReel(&reel);
    moteursInitialiseCourant(m, reel);
    lecteur.litEntier(&entier);
    moteursInitialiseFluxon(m, entier);
    lecteur.litReel(&reel);
    moteursInitialiseDeltaDephasage(m, reel);
    lecteur.litReel(&reel);
    moteursInitialiseDephasage(m, reel);
    lecteur.litEntier(&entier);
    systemeInitialiseNombre(systeme, entier); // avant le couplage, qui en dépend
    lecteur.litEntier(&entier);
    systemeInitialiseEquation(systeme, entier);
    lecteur.litReel(&reel);
    systemeInitialiseDephasage(systeme, reel);
    lecteur.litEntier(&entier);
    systemeInitialiseLibreFixe(systeme, entier);
    lecteur.litReel(&reel);
    systemeInitialiseMasse(systeme, reel);
    lecteur.litReel(&reel);
    systemeInitialiseLongueur(systeme, reel);
    lecteur.litReel(&reel);
    systemeInitialiseCouplage(systeme, reel);
    lecteur.litReel(&reel);
    systemeInitialiseGravitation(systeme, reel);
    lecteur.litEntier(&entier);
    systemeInitialiseModeDissipation(systeme, entier);
    lecteur.litReel(&reel);
    systemeInitialiseDissipation(systeme, reel);
    lecteur.litReel(&reel);
    // Torsion du premier lien : gardée seulement finie et dans ses bornes
    // (la comparaison écarte aussi NaN et l'infini).
    const float torsion = std::fabs(static_cast<double>(reel)) < DEPHASAGE_MAX ? reel : 0.0f;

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
