// sauvegarde/emplacement.cpp — écriture sûre, lecture sûre et journal des
// emplacements (voir l'en-tête).
#include "sauvegarde/emplacement.h"

#include <cerrno>     // errno : EISDIR, ENOENT
#include <cstdio>     // snprintf(), renameat()
#include <cstring>    // strnlen(), strlen()
#include <fcntl.h>    // open(), O_DIRECTORY
#include <sys/stat.h> // fstatat(), S_ISDIR()
#include <unistd.h>   // close(), unlinkat()

namespace
{

const char *const REPERTOIRE = "donnees/enregistrement";
std::string racineEmplacements; // vide : le répertoire de travail

constexpr size_t LONGUEUR_NOM = 20; // caractères du nom pris dans le fichier

// Un journal complet fait une quarantaine d'octets.
constexpr size_t TAILLE_JOURNAL_MAX = 128;

// Un autre processus qui tient le répertoire le rend en quelques
// millisecondes ; au-delà d'une seconde, l'emplacement ne s'ouvre pas.
constexpr int ESSAIS_VERROU = 50;

bool suitLiens = true;

std::string texteJournal(size_t parametres, size_t positions)
{
    char texte[TAILLE_JOURNAL_MAX];
    std::snprintf(texte, sizeof texte, "parametre %zu\nposition %zu\nfin\n", parametres, positions);
    return texte;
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

void emplacementSuitLiens(bool suit)
{
    suitLiens = suit;
}

Emplacement::Emplacement(const char *nom)
{
    std::string base;
    if (nom != nullptr)
        base.assign(nom, strnlen(nom, LONGUEUR_NOM));
    // Un nom à barre oblique mènerait hors du répertoire.
    if (base.find('/') != std::string::npos) {
        cause_ = ENOENT;
        return;
    }
    cible_[PARAMETRES] = "parametre_" + base + ".vorn";
    cible_[POSITIONS] = "position_" + base + ".vorn";
    for (int i = 0; i < 2; i++)
        temporaire_[i] = cible_[i] + ".tmp";
    journal_ = "sauvegarde_" + base + ".journal";

    repertoire_ = open(emplacementRepertoire().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (repertoire_ < 0) {
        cause_ = errno;
        return;
    }
    if (!verrouille()) {
        cause_ = DISQUE_OCCUPE;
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

int Emplacement::cause() const
{
    return cause_;
}

bool Emplacement::lit(fichierEmplacement f, std::string *texte) const
{
    return pret_ && litFichier(repertoire_, cible_[f], EMPLACEMENT_TAILLE_MAX, suitLiens, texte);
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
        if (reussi && prepare[i] && estRepertoire(cible_[i])) {
            cause_ = EISDIR;
            reussi = false;
        }
    // Les temporaires sur le disque avant le journal qui les engage, et
    // le journal avant le premier renommage.
    if (reussi && !disqueSynchronise(repertoire_)) {
        cause_ = errno;
        reussi = false;
    }
    if (reussi && deux)
        reussi = ecritNouveau(journal_, texteJournal(taille_[0], taille_[1]));
    if (reussi && deux && !disqueSynchronise(repertoire_)) {
        cause_ = errno;
        reussi = false;
    }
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
        cause_ = errno;
        if (renomme)
            return false; // le journal finira
        retire(journal_);
        for (int j = 0; j < 2; j++)
            if (prepare[j])
                retire(temporaire_[j]);
        return false;
    }
    disqueSynchronise(repertoire_);
    if (deux) {
        retire(journal_);
        disqueSynchronise(repertoire_);
    }
    return true;
}

void Emplacement::abandonne(fichierEmplacement f)
{
    retire(temporaire_[f]);
}

bool Emplacement::remplacable(fichierEmplacement f)
{
    if (!estRepertoire(cible_[f]))
        return true;
    cause_ = EISDIR;
    return false;
}

bool Emplacement::verrouille()
{
    return disqueVerrouille(repertoire_, ESSAIS_VERROU);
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

bool Emplacement::ecritNouveau(const std::string &nom, const std::string &texte)
{
    const int code = disqueEcritNouveau(repertoire_, nom, texte);
    if (code != 0)
        cause_ = code;
    return code == 0;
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
        if (!disqueLitTaille(texte, &p, '\n', &tailles[i]))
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
    std::vector<renommage> suite;
    for (int i = 0; i < 2; i++)
        suite.push_back({repertoire_, temporaire_[i], cible_[i], tailles[i]});
    const bool fini = disqueFinit(suite);
    if (!disqueSynchronise(repertoire_) || !fini) {
        cause_ = DISQUE_INACHEVE;
        return false;
    }
    retire(journal_);
    disqueSynchronise(repertoire_);
    return true;
}
