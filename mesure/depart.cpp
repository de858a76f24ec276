// mesure/depart.cpp — construction, chargement vérifié et enregistrement de
// la chaîne d'une mesure (voir l'en-tête).
#include "mesure/depart.h"

#include "mesure/mots.h" // motPlage()

#include <unistd.h> // access()

#include <cctype>     // isspace()
#include <cmath>      // std::isfinite()
#include <cstdio>     // fopen(), fread()
#include <cstdlib>    // strtod(), strtol(), getenv()
#include <filesystem> // is_directory() des données
#include <vector>

#include "controleur/options.h"
#include "modele/changement.h" // changeModeDissipation(), changeCouplageDernier()
#include "modele/console.h"    // consoleChoisit(), consoleDestination()
#include "modele/parametres.h" // PARAMETRE_NOMBRE
#include "modele/systeme.h"
#include "sauvegarde/emplacement.h"    // emplacementRepertoire()
#include "sauvegarde/enregistrement.h" // enregistrementChargement(), enregistrementSauvegarde()

namespace
{

constexpr int LIGNES_PARAMETRES = 22;
constexpr int LIGNE_NOMBRE = 12; // nombre de pendules, lu avant les positions
// Lignes des paramètres écrites par "%d" (les autres le sont par "%f").
constexpr int LIGNES_ENTIERES[] = {3, 7, 9, 12, 13, 15, 20};

// Les mots (séparés de blancs) d'un fichier ; false s'il ne s'ouvre pas.
bool motsDuFichier(const std::string &chemin, std::vector<std::string> *mots)
{
    FILE *f = std::fopen(chemin.c_str(), "r");
    if (f == nullptr)
        return false;
    std::string mot;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (std::isspace(c)) {
            if (!mot.empty())
                mots->push_back(mot);
            mot.clear();
        } else {
            mot += static_cast<char>(c);
        }
    }
    if (!mot.empty())
        mots->push_back(mot);
    const bool lu = std::ferror(f) == 0;
    std::fclose(f);
    return lu;
}

bool reelFini(const std::string &mot)
{
    char *fin = nullptr;
    const double x = std::strtod(mot.c_str(), &fin);
    return fin != mot.c_str() && *fin == '\0' && std::isfinite(x);
}

bool entier(const std::string &mot, long *valeur)
{
    char *fin = nullptr;
    *valeur = std::strtol(mot.c_str(), &fin, 10);
    return fin != mot.c_str() && *fin == '\0';
}

// La console captée le temps d'une action, les deux canaux dans un texte.
template <typename F> std::string console(F action)
{
    std::string texte;
    const destinationConsole avant = consoleDestination();
    const destinationConsole capte = {{CANAL_TEXTE, nullptr, &texte},
                                      {CANAL_TEXTE, nullptr, &texte}};
    consoleChoisit(&capte);
    action();
    consoleChoisit(&avant);
    return texte;
}

// Les lignes de refus des validateurs du chargement, s'il y en a.
std::string refus(const std::string &texte)
{
    std::string lignes;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos)
            fin = texte.size();
        const std::string ligne = texte.substr(debut, fin - debut);
        if (ligne.find("ERREUR") != std::string::npos || ligne.find("Erreur") != std::string::npos)
            lignes += "\n    " + ligne;
        debut = fin + 1;
    }
    return lignes;
}

// Les lignes surchargées que le programme a refusées, dans les mots de
// l'outil, chacune avec sa plage et la ligne de refus de son accesseur.
std::string refusSurcharges(const std::vector<surchargeLigne> &surcharges, const std::string &texte)
{
    std::string message;
    for (const surchargeLigne &s : surcharges) {
        if (s.statut == VALEUR_PRISE)
            continue;
        const champFichier &c = CHAMPS_FICHIER[s.ligne];
        const char *membre = c.entier != nullptr ? c.entier->textes.membre : c.reel->textes.membre;
        if (!message.empty())
            message += "\n";
        message += std::string("« ") + parametreMot(c) + " " + s.texte +
                   " » refusé par le programme (" + motPlage(s.ligne) + ")";
        // La ligne de refus de l'accesseur, qui nomme le membre.
        size_t debut = 0;
        while (membre != nullptr && debut < texte.size()) {
            size_t fin = texte.find('\n', debut);
            if (fin == std::string::npos)
                fin = texte.size();
            const std::string ligne = texte.substr(debut, fin - debut);
            if (ligne.rfind("ERREUR", 0) == 0 && ligne.find(membre) != std::string::npos) {
                message += " :\n    " + ligne;
                break;
            }
            debut = fin + 1;
        }
    }
    return message;
}

bool surchargeRefusee(const std::vector<surchargeLigne> *surcharges)
{
    if (surcharges != nullptr)
        for (const surchargeLigne &s : *surcharges)
            if (s.statut != VALEUR_PRISE)
                return true;
    return false;
}

} // namespace

int departVerifieEtat(const char *nom, std::string *erreur)
{
    const std::string base = emplacementRepertoire() + "/";
    const std::string parametres = base + "parametre_" + nom + ".vorn";
    const std::string positions = base + "position_" + nom + ".vorn";
    const std::string quoi = std::string("l'état « ") + nom + " »";
    std::vector<std::string> mots;
    if (!motsDuFichier(parametres, &mots)) {
        *erreur = quoi + " n'existe pas ou ne se lit pas (" + parametres + " absent ou illisible)";
        return 1;
    }
    if (mots.size() < static_cast<size_t>(LIGNES_PARAMETRES)) {
        *erreur = quoi + " est incomplet : " + parametres + " a " + std::to_string(mots.size()) +
                  " nombres sur " + std::to_string(LIGNES_PARAMETRES);
        return 1;
    }
    long nombre = 0;
    for (int ligne = 1; ligne <= LIGNES_PARAMETRES; ligne++) {
        const std::string &mot = mots[static_cast<size_t>(ligne - 1)];
        bool entiere = false;
        for (int l : LIGNES_ENTIERES)
            entiere = entiere || l == ligne;
        long valeur = 0;
        if (entiere ? !entier(mot, &valeur) : !reelFini(mot)) {
            *erreur = quoi + " ne se lit pas : ligne " + std::to_string(ligne) + " de " +
                      parametres + " (« " + mot + " ») n'est pas " +
                      (entiere ? "un entier" : "un nombre fini");
            return 1;
        }
        if (ligne == LIGNE_NOMBRE)
            nombre = valeur;
    }
    mots.clear();
    if (!motsDuFichier(positions, &mots)) {
        *erreur = quoi + " n'existe pas ou ne se lit pas (" + positions + " absent ou illisible)";
        return 1;
    }
    // Un nombre hors bornes est refusé ensuite par le validateur du programme.
    const size_t attendus = nombre >= PARAMETRE_NOMBRE.minimum && nombre <= PARAMETRE_NOMBRE.maximum
                                ? static_cast<size_t>(2 * nombre)
                                : 0;
    for (size_t i = 0; i < mots.size() && i < attendus; i++)
        if (!reelFini(mots[i])) {
            *erreur = quoi + " ne se lit pas : " + positions + " porte « " + mots[i] +
                      " » au lieu d'un angle";
            return 1;
        }
    if (mots.size() < attendus) {
        *erreur = quoi + " est incomplet : " + positions + " a " + std::to_string(mots.size()) +
                  " angles pour " + std::to_string(nombre) + " pendules (deux chacun)";
        return 1;
    }
    return 0;
}

std::string departRepertoireDeDonnees()
{
    std::error_code erreur;
    auto aDesDonnees = [&](const std::string &repertoire) {
        return std::filesystem::is_directory(repertoire + "/donnees/enregistrement", erreur);
    };
    if (aDesDonnees("."))
        return "";
    std::string utilisateur;
    const char *xdg = std::getenv("XDG_DATA_HOME");
    const char *maison = std::getenv("HOME");
    if (xdg != nullptr && xdg[0] == '/')
        utilisateur = std::string(xdg) + "/vorn2";
    else if (maison != nullptr && maison[0] != '\0')
        utilisateur = std::string(maison) + "/.local/share/vorn2";
    return !utilisateur.empty() && aDesDonnees(utilisateur) ? utilisateur : "";
}

int departVerifieEnregistrement(std::string *erreur)
{
    const std::string repertoire = emplacementRepertoire();
    if (access(repertoire.c_str(), W_OK | X_OK) != 0) {
        *erreur = std::string("impossible d'enregistrer : ") + repertoire +
                  " absent ou interdit en écriture ici";
        return 1;
    }
    return 0;
}

int departSysteme(systeme *s, const options *o)
{
    // La suite de construction du programme (donneesControleur), sans la vue.
    systemeInitialise(s, o->dt, o->nombre, o->equation, o->soliton);
    s->chaine = chaine{};
    if (systemeCreation(s) != 0)
        return 1;
    changeModeDissipation(s, DISSIPATION_UNIFORME);
    changeModeDissipation(s, DISSIPATION_NULLE);
    changeCouplageDernier(s);
    systemeInitialisePosition(s, 9);
    return 0;
}

int departSurcharge(systeme *s, std::vector<surchargeLigne> *surcharges, std::string *erreur)
{
    if (surcharges == nullptr || surcharges->empty())
        return 0;
    float torsion = s->chaine.nombre > 0 ? s->chaine.dephasage[0] : 0.0f;
    const std::string texte = console([&] {
        for (surchargeLigne &l : *surcharges)
            enregistrementSurcharge(s, &l, &torsion);
    });
    if (surchargeRefusee(surcharges)) {
        *erreur = refusSurcharges(*surcharges, texte);
        return 1;
    }
    // La chaîne refaite comme au chargement d'un état portant ces valeurs,
    // puis posée comme au démarrage du programme.
    int statut = 0;
    console([&] {
        systemeSuppression(s);
        if (systemeCreation(s) != 0) {
            statut = 1;
            return;
        }
        changeModeDissipation(s, s->modeDissipation);
        changeCouplageDernier(s);
        s->chaine.dephasage[0] = torsion;
        systemeInitialisePosition(s, 9);
    });
    if (statut != 0)
        *erreur = "mémoire insuffisante pour la chaîne";
    return statut;
}

int departChargementSurveille(statutEnregistrement (*charge)(void *contexte), void *contexte,
                              const char *nom, std::string *erreur,
                              const std::vector<surchargeLigne> *surcharges)
{
    statutEnregistrement statut = ENREGISTREMENT_FAIT;
    const std::string texte = console([&] { statut = charge(contexte); });
    if (statut == ENREGISTREMENT_MEMOIRE) {
        *erreur = std::string("mémoire insuffisante pour la chaîne de l'état « ") + nom + " »";
        return 1;
    }
    if (statut == ENREGISTREMENT_FAIT)
        return 0;
    // Un mot refusé se dit dans les mots de l'outil ; sinon l'état lui-même
    // est en cause.
    if (statut == ENREGISTREMENT_REFUSE && surchargeRefusee(surcharges)) {
        *erreur = refusSurcharges(*surcharges, texte);
        return 1;
    }
    *erreur = std::string("l'état « ") + nom +
              " » ne se lit pas, le programme le refuse :" + refus(texte);
    return 1;
}

int departChargement(systeme *s, const char *nom, std::string *erreur,
                     std::vector<surchargeLigne> *surcharges)
{
    struct lecture {
        systeme *s;
        const char *nom;
        std::vector<surchargeLigne> *surcharges;
    } l{s, nom, surcharges};
    return departChargementSurveille(
        [](void *c) {
            lecture *l = static_cast<lecture *>(c);
            return enregistrementChargement(l->s, l->nom, l->surcharges);
        },
        &l, nom, erreur, surcharges);
}

int departEnregistre(const systeme *s, const char *nom, std::string *erreur)
{
    statutEnregistrement statut = ENREGISTREMENT_FAIT;
    console([&] { statut = enregistrementSauvegarde(s, nom); });
    if (statut == ENREGISTREMENT_FAIT)
        return 0;
    *erreur = std::string("l'état final n'a pas pu être enregistré dans « ") + nom + " » (" +
              emplacementRepertoire() + ")";
    return 1;
}

int departCopie(systeme *copie, const systeme *source)
{
    *copie = *source;
    copie->chaine = chaine{};
    if (source->chaine.nombre == 0)
        return 0;
    if (systemeCreation(copie) != 0)
        return 1;
    departRemet(copie, source);
    return 0;
}

void departRemet(systeme *copie, const systeme *source)
{
    const struct chaine colonnes = copie->chaine;
    *copie = *source;
    copie->chaine = colonnes;
    // Les pendules entiers : angles, torsions, coefficients.
    chaineCopie(&copie->chaine, &source->chaine);
}
