// fuzz/cibleMots.cpp — cible libFuzzer de la lecture des mots de l'outil de
// mesure (motsLecture).
//
// L'entrée : trois octets qui disent quels mots la commande accepte (un bit
// par mot de MOTS_MESURE), un quatrième dont le bit faible la fait prendre
// aussi des noms de fichiers (comme joindre), puis les mots, coupés aux
// octets nuls seulement (un nom de fichier peut porter des blancs).
// Propriétés vérifiées : une lecture refusée a son message ; une lecture
// prise laisse chaque réglage dans ses valeurs acceptées, un chemin
// seulement si son mot est là ; la même lecture rend la même chose.
#include "fuzz/cible.h"

#include <cmath>   // std::isfinite()
#include <cstdio>  // fprintf() des violations
#include <cstdlib> // abort()
#include <string>
#include <vector>

#include "mesure/mots.h"
#include "modele/console.h"    // consoleChoisit(), CONSOLE_MUETTE
#include "modele/parametres.h" // valeurs acceptées des réglages du programme

namespace
{

[[noreturn]] void echec(const char *quoi, double valeur)
{
    std::fprintf(stderr, "Lecture des mots : %s (%.17g) hors de ses valeurs\n", quoi, valeur);
    std::fflush(stderr);
    std::abort();
}

void verifie(bool vrai, const char *quoi, double valeur = 0.0)
{
    if (!vrai)
        echec(quoi, valeur);
}

// Un emplacement que le programme sait charger : a à z, aa à zz, aaa à ddd.
bool chargeable(const std::string &nom)
{
    if (nom.empty() || nom.size() > 3 || nom[0] < 'a' || nom[0] > 'z')
        return false;
    for (char c : nom)
        if (c != nom[0])
            return false;
    return nom.size() < 3 || nom[0] <= 'd';
}

bool donne(const std::vector<std::string> &mots, const char *nom)
{
    for (const std::string &m : mots)
        if (m == nom)
            return true;
    return false;
}

void verifieReglages(const reglages &r, const std::vector<std::string> &mots, bool fichiers)
{
    const options &o = r.options;
    verifie(o.modePause == -1, "modePause", o.modePause);
    verifie(o.fond == FOND_DEFAUT, "fond", o.fond);
    verifie(parametreEntierAccepte(&PARAMETRE_DUREE, o.duree), "duree", o.duree);
    verifie(parametreAccepteDouble(&PARAMETRE_DT, static_cast<double>(o.dt)), "dt",
            static_cast<double>(o.dt));
    verifie(parametreEntierAccepte(&PARAMETRE_NOMBRE, o.nombre), "nombre", o.nombre);
    verifie(parametreEntierAccepte(&PARAMETRE_EQUATION, o.equation), "equation", o.equation);
    verifie(parametreEntierAccepte(&PARAMETRE_SOLITON, o.soliton), "soliton", o.soliton);
    verifie(parametreEntierAccepte(&PARAMETRE_SUPPORT, o.support), "support", o.support);

    verifie(r.etat.empty() || chargeable(r.etat), "etat");
    verifie(r.enregistre.empty() ||
                (r.enregistre.size() == 1 && r.enregistre[0] >= 'a' && r.enregistre[0] <= 'z'),
            "enregistre");
    verifie(r.temps == 0.0 || (r.temps > 0.0 && r.temps <= 1e6), "temps", r.temps);
    verifie(r.echantillon >= 1 && r.echantillon <= 1000000, "echantillon", r.echantillon);
    verifie(r.grandeur >= GRANDEUR_PHASE && r.grandeur <= GRANDEUR_ENERGIE, "grandeur", r.grandeur);
    verifie((r.largeur == 0 && r.hauteur == 0) ||
                (r.largeur >= 200 && r.largeur <= 4096 && r.hauteur >= 200 && r.hauteur <= 4096),
            "taille", r.largeur);
    verifie(r.attente == -1.0 || (r.attente >= 0.0 && r.attente <= 1e6), "attente", r.attente);
    verifie(r.bruit >= 0.0 && r.bruit <= 10.0, "bruit", r.bruit);
    verifie((r.partie == 0 && r.parties == 0) ||
                (r.partie >= 1 && r.partie <= r.parties && r.parties <= 100000),
            "partie", r.partie);
    if (r.gammaPoints != 0) {
        verifie(r.gammaPoints >= 1 && r.gammaPoints <= 100000, "gamma (points)", r.gammaPoints);
        verifie(std::isfinite(r.gammaDebut) && std::isfinite(r.gammaFin) && r.gammaPas > 0.0 &&
                    r.gammaDebut <= r.gammaFin,
                "gamma (plage)", r.gammaPas);
        // Le dernier point ne dépasse FIN que de l'arrondi.
        const double dernier = r.gammaDebut + (r.gammaPoints - 1) * r.gammaPas;
        verifie(dernier <= r.gammaFin + 1e-6 * (std::fabs(r.gammaFin) + r.gammaPas),
                "gamma (dernier point)", dernier);
    }
    // Un chemin donné n'est jamais vide ; un mot absent laisse le sien vide.
    const struct {
        const char *mot;
        const std::string &valeur;
    } chemins[] = {{"sortie", r.sortie},
                   {"donnees", r.donnees},
                   {"repertoire", r.repertoire},
                   {"graphique", r.graphique}};
    for (const auto &c : chemins)
        verifie(c.valeur.empty() || donne(mots, c.mot), c.mot);
    verifie(fichiers || r.fichiers.empty(), "fichiers", static_cast<double>(r.fichiers.size()));
}

struct lecture {
    int statut;
    std::string erreur;
    reglages r;
};

lecture lit(const std::vector<const char *> &acceptes, const std::vector<std::string> &mots,
            bool fichiers)
{
    lecture l;
    reglagesInitialise(&l.r);
    std::vector<const char *> c;
    for (const std::string &m : mots)
        c.push_back(m.c_str());
    l.statut = motsLecture(&l.r, acceptes.data(), static_cast<int>(c.size()), c.data(), &l.erreur,
                           fichiers);
    return l;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    consoleChoisit(&CONSOLE_MUETTE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    if (taille < 4)
        return 0;
    const unsigned long masque = donnees[0] | (donnees[1] << 8) | (donnees[2] << 16);
    const bool fichiers = (donnees[3] & 1) != 0;
    std::vector<const char *> acceptes;
    for (int i = 0; i < NOMBRE_MOTS_MESURE && i < 24; i++)
        if ((masque >> i) & 1)
            acceptes.push_back(MOTS_MESURE[i].nom);
    acceptes.push_back(nullptr);
    std::vector<std::string> mots(1);
    for (size_t i = 4; i < taille; i++) {
        if (donnees[i] == '\0')
            mots.emplace_back();
        else
            mots.back() += static_cast<char>(donnees[i]);
    }
    if (taille == 4)
        mots.clear();

    const lecture l = lit(acceptes, mots, fichiers);
    verifie(l.statut == 0 || l.statut == 1, "statut", l.statut);
    if (l.statut != 0) {
        verifie(!l.erreur.empty(), "message d'un refus");
    } else {
        verifie(l.erreur.empty(), "message d'une lecture prise");
        verifieReglages(l.r, mots, fichiers);
    }
    const lecture encore = lit(acceptes, mots, fichiers);
    verifie(encore.statut == l.statut && encore.erreur == l.erreur, "même lecture, même résultat");
    return 0;
}
