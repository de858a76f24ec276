// mesure/depart.cpp — construction, chargement vérifié et enregistrement de
// la chaîne d'une mesure (voir l'en-tête).
#include "mesure/depart.h"

#include <fcntl.h>  // open(), O_DIRECTORY
#include <unistd.h> // access(), close()

#include <cctype>     // isspace()
#include <cerrno>     // errno, ENOENT
#include <cmath>      // std::isfinite()
#include <cstdio>     // snprintf()
#include <cstdlib>    // strtof(), strtol(), getenv()
#include <filesystem> // absolute(), is_directory() des données
#include <functional>
#include <vector>

#include "mesure/mots.h" // motPlage()

#include "controleur/options.h"
#include "modele/changement.h" // changeModeDissipation(), changeCouplageDernier()
#include "modele/console.h"    // consoleChoisit(), consoleDestination()
#include "modele/parametres.h" // PARAMETRE_NOMBRE, CHAMPS_FICHIER
#include "modele/systeme.h"
#include "sauvegarde/disque.h"         // litFichier(), disqueRaison()
#include "sauvegarde/emplacement.h"    // EMPLACEMENT_TAILLE_MAX
#include "sauvegarde/enregistrement.h" // enregistrementChargement()

namespace
{

// Le répertoire des emplacements (sous la racine du module Python s'il y en a
// une) ; absolu dans les messages, qui disent où l'état a été cherché.
std::string repertoire()
{
    return emplacementRepertoire();
}

std::string absolu(const std::string &chemin)
{
    std::error_code erreur;
    const std::filesystem::path p = std::filesystem::absolute(chemin, erreur);
    return erreur ? chemin : p.lexically_normal().string();
}

// Le répertoire de données de l'utilisateur, comme le lanceur le trouve :
// ${XDG_DATA_HOME:-$HOME/.local/share}/vorn2 ; vide sans l'un ni l'autre.
std::string repertoireUtilisateur()
{
    const char *xdg = std::getenv("XDG_DATA_HOME");
    const char *maison = std::getenv("HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/vorn2";
    if (maison != nullptr && maison[0] != '\0')
        return std::string(maison) + "/.local/share/vorn2";
    return "";
}

bool aDesDonnees(const std::string &racine)
{
    std::error_code erreur;
    return std::filesystem::is_directory(racine + "/donnees/enregistrement", erreur);
}

constexpr int LIGNE_NOMBRE = 12; // nombre de pendules, lu avant les positions

// Les mots (séparés de blancs) d'un texte ; un octet nul en fait partie.
std::vector<std::string> motsDe(const std::string &texte)
{
    std::vector<std::string> mots;
    std::string mot;
    for (char c : texte) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!mot.empty())
                mots.push_back(mot);
            mot.clear();
        } else {
            mot += c;
        }
    }
    if (!mot.empty())
        mots.push_back(mot);
    return mots;
}

// Un réel que le lecteur prend en float et garde : fini en simple précision
// (1e300 ne l'est pas), le mot lu en entier.
bool reelFini(const std::string &mot, float *valeur = nullptr)
{
    char *fin = nullptr;
    const float x = std::strtof(mot.c_str(), &fin);
    if (valeur != nullptr)
        *valeur = x;
    return fin == mot.c_str() + mot.size() && !mot.empty() && std::isfinite(x);
}

bool entier(const std::string &mot, long *valeur)
{
    char *fin = nullptr;
    *valeur = std::strtol(mot.c_str(), &fin, 10);
    return fin == mot.c_str() + mot.size() && !mot.empty();
}

// Le texte d'un fichier de l'emplacement par la lecture sûre : un lien à
// son nom n'est pas suivi, un tube ne fait pas attendre, rien au-delà de la
// taille d'un emplacement. false et le message (jamais le contenu) sinon.
bool litEtat(int dossier, const std::string &quoi, const std::string &fichier, std::string *texte,
             std::string *erreur)
{
    const std::string chemin = absolu(repertoire() + "/" + fichier);
    const std::string dossierVu = absolu(repertoire());
    int cause = 0;
    if (dossier < 0)
        cause = errno;
    else if (litFichier(dossier, fichier, EMPLACEMENT_TAILLE_MAX + 1, false, texte, &cause)) {
        if (texte->size() <= EMPLACEMENT_TAILLE_MAX)
            return true;
        *erreur = quoi + " ne se lit pas : " + chemin + " est trop grand pour un état (plus de " +
                  std::to_string(EMPLACEMENT_TAILLE_MAX >> 20) + " Mio)";
        return false;
    }
    if (cause == ENOENT) {
        *erreur = quoi + " n'existe pas (" + (dossier < 0 ? dossierVu : chemin) + " absent";
        // Cherché ici seulement : le répertoire de données de l'utilisateur
        // n'a pas de données, ou n'est pas celui-ci.
        const std::string utilisateur = repertoireUtilisateur();
        if (!utilisateur.empty() && absolu(utilisateur + "/donnees/enregistrement") != dossierVu)
            *erreur += std::string(" ; ") +
                       (aDesDonnees(utilisateur) ? "le répertoire de données de l'utilisateur, "
                                                 : "pas de données non plus dans ") +
                       utilisateur +
                       (aDesDonnees(utilisateur) ? ", n'a pas été lu : mot repertoire" : "");
        *erreur += ")";
    } else {
        *erreur = quoi + " ne se lit pas : " + (dossier < 0 ? dossierVu : chemin) + " : " +
                  disqueRaison(cause);
    }
    return false;
}

// Le float en aussi peu de chiffres qu'il en faut pour le relire tel quel :
// 1e-09, et non 0.000000 ni 9.99999972e-10.
void reelCourt(float x, char *texte, size_t taille)
{
    for (int chiffres = 1; chiffres <= 9; chiffres++) {
        std::snprintf(texte, taille, "%.*g", chiffres, static_cast<double>(x));
        if (std::strtof(texte, nullptr) == x)
            return;
    }
}

// La ligne du fichier de paramètres qu'un message de refus nomme (par son
// accesseur, sinon son membre) ; -1 s'il n'en nomme aucune.
int ligneNommee(const std::string &message)
{
    for (int k = 0; k < LIGNES_FICHIER; k++) {
        const champFichier &c = CHAMPS_FICHIER[k];
        const textesParametre &t = c.reel != nullptr ? c.reel->textes : c.entier->textes;
        const std::string accesseur = t.accesseur != nullptr ? std::string(t.accesseur) + "(" : "";
        if ((!accesseur.empty() && message.find(accesseur) != std::string::npos) ||
            (t.membre != nullptr && message.find(t.membre) != std::string::npos))
            return k;
    }
    return -1;
}

// Les lignes de refus des validateurs du chargement, s'il y en a. Leurs
// messages historiques écrivent les réels à six décimales (1e-9 y devient
// 0.000000) : la valeur du fichier suit, avec ses chiffres.
std::string refus(const std::string &texte, const std::vector<std::string> &parametres)
{
    std::string lignes;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos)
            fin = texte.size();
        const std::string ligne = texte.substr(debut, fin - debut);
        if (ligne.find("ERREUR") != std::string::npos ||
            ligne.find("Erreur") != std::string::npos) {
            lignes += "\n    " + ligne;
            const int k = ligneNommee(ligne);
            if (k >= 0 && static_cast<size_t>(k) < parametres.size()) {
                const std::string &mot = parametres[static_cast<size_t>(k)];
                float x = 0.0f;
                long n = 0;
                char valeur[64] = "illisible";
                if (CHAMPS_FICHIER[k].reel != nullptr && reelFini(mot, &x))
                    reelCourt(x, valeur, sizeof valeur);
                else if (CHAMPS_FICHIER[k].entier != nullptr && entier(mot, &n))
                    std::snprintf(valeur, sizeof valeur, "%ld", n);
                lignes += " (ligne " + std::to_string(k + 1) + " du fichier : " + valeur + ")";
            }
        }
        debut = fin + 1;
    }
    return lignes;
}

// Les 22 mots du fichier de paramètres, relus pour les messages ; vide
// s'il ne se lit pas.
std::vector<std::string> parametresDe(const char *nom)
{
    std::string texte, erreur;
    const int dossier = open(repertoire().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool lu =
        litEtat(dossier, "", std::string("parametre_") + nom + ".vorn", &texte, &erreur);
    if (dossier >= 0)
        close(dossier);
    return lu ? motsDe(texte) : std::vector<std::string>();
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

std::string departConsole(const std::function<void()> &action)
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

int departVerifieEtat(const char *nom, std::string *erreur)
{
    const std::string parametres = std::string("parametre_") + nom + ".vorn";
    const std::string positions = std::string("position_") + nom + ".vorn";
    const std::string quoi = std::string("l'état « ") + nom + " »";
    const int dossier = open(repertoire().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string ici = absolu(repertoire());
    std::string texte;
    std::vector<std::string> mots;
    auto ferme = [&](int statut) {
        if (dossier >= 0)
            close(dossier);
        return statut;
    };
    if (!litEtat(dossier, quoi, parametres, &texte, erreur))
        return ferme(1);
    mots = motsDe(texte);
    if (mots.size() < static_cast<size_t>(LIGNES_FICHIER)) {
        *erreur = quoi + " est incomplet : " + ici + "/" + parametres + " a " +
                  std::to_string(mots.size()) + " nombres sur " + std::to_string(LIGNES_FICHIER);
        return ferme(1);
    }
    long nombre = 0;
    for (int ligne = 1; ligne <= LIGNES_FICHIER; ligne++) {
        const std::string &mot = mots[static_cast<size_t>(ligne - 1)];
        const bool entiere = CHAMPS_FICHIER[ligne - 1].entier != nullptr;
        long valeur = 0;
        if (entiere ? !entier(mot, &valeur) : !reelFini(mot)) {
            *erreur = quoi + " ne se lit pas : la ligne " + std::to_string(ligne) + " de " + ici +
                      "/" + parametres + " n'est pas " +
                      (entiere ? "un entier" : "un nombre fini en simple précision");
            return ferme(1);
        }
        if (ligne == LIGNE_NOMBRE)
            nombre = valeur;
    }
    texte.clear();
    if (!litEtat(dossier, quoi, positions, &texte, erreur))
        return ferme(1);
    mots = motsDe(texte);
    // Un nombre hors bornes est refusé ensuite par le validateur du programme.
    const size_t attendus = nombre >= PARAMETRE_NOMBRE.minimum && nombre <= PARAMETRE_NOMBRE.maximum
                                ? static_cast<size_t>(2 * nombre)
                                : 0;
    for (size_t i = 0; i < mots.size() && i < attendus; i++)
        if (!reelFini(mots[i])) {
            *erreur = quoi + " ne se lit pas : l'angle " + std::to_string(i + 1) + " de " + ici +
                      "/" + positions + " (ligne " + std::to_string(i / 2 + 1) +
                      ") n'est pas un nombre fini en simple précision";
            return ferme(1);
        }
    if (mots.size() < attendus) {
        *erreur = quoi + " est incomplet : " + ici + "/" + positions + " a " +
                  std::to_string(mots.size()) + " angles pour " + std::to_string(nombre) +
                  " pendules (deux chacun)";
        return ferme(1);
    }
    return ferme(0);
}

std::string departRepertoireDeDonnees()
{
    if (aDesDonnees("."))
        return "";
    const std::string utilisateur = repertoireUtilisateur();
    return !utilisateur.empty() && aDesDonnees(utilisateur) ? utilisateur : "";
}

int departVerifieEnregistrement(std::string *erreur)
{
    if (access(repertoire().c_str(), W_OK | X_OK) != 0) {
        *erreur = "impossible d'enregistrer : " + absolu(repertoire()) + " : " +
                  (errno == ENOENT ? "absent" : disqueRaison(errno));
        return 1;
    }
    return 0;
}

int departEnregistre(const systeme *s, const char *nom, std::string *erreur)
{
    sauvegardePreparee etat;
    statutEnregistrement statut = ENREGISTREMENT_FAIT;
    departConsole([&] {
        statut = enregistrementPreparation(&etat, s, nom);
        if (statut == ENREGISTREMENT_FAIT && etat.prete)
            statut = enregistrementEngagement(&etat);
    });
    if (statut == ENREGISTREMENT_FAIT)
        return 0;
    *erreur = statut == ENREGISTREMENT_NON_FINI
                  ? std::string("l'état n'est pas enregistré dans « ") + nom +
                        " » : une chaîne divergée ne s'enregistre pas"
                  : std::string("l'état n'a pas pu être enregistré dans « ") + nom + " » (" +
                        absolu(repertoire()) + ") : " + disqueRaison(etat.cause);
    return 1;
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
    const std::string texte = departConsole([&] {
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
    departConsole([&] {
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
    const std::string texte = departConsole([&] { statut = charge(contexte); });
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
              " » ne se lit pas, le programme le refuse :" + refus(texte, parametresDe(nom));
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
