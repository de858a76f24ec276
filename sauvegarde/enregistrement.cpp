// sauvegarde/enregistrement.cpp — sauvegarde et chargement d'un état : le
// texte des deux fichiers, écrit comme par fprintf et relu comme par fscanf
// (%d, %f) sans son comportement indéfini : entiers saturés, valeurs non
// finies écartées, et une lecture ratée ne consomme rien. Chaque ligne du
// fichier de paramètres passe par l'accesseur validant de son paramètre.
#include "sauvegarde/enregistrement.h"

#include <cctype>  // isspace(), isdigit()
#include <cerrno>  // ENOSPC, EDQUOT, EIO, EFBIG
#include <cmath>   // std::isfinite(), std::isnan(), std::nextafter(), std::fabs(), std::copysign()
#include <cstdarg> // va_list des textes formatés
#include <cstdio>  // vsnprintf()
#include <cstdlib> // strtof(), strtod()
#include <limits>  // infinity()

#include "modele/changement.h" // changeModeDissipation(), changeCouplageDernier()
#include "modele/console.h"    // consoleSortie(), consoleErreur()
#include "modele/constantes.h" // DEUXPI
#include "modele/numerique.h"  // numeriqueSature()
#include "modele/parametres.h" // les lignes du fichier, leurs plages
#include "modele/systeme.h"
#include "sauvegarde/disque.h" // disqueRaison()
#include "sauvegarde/emplacement.h"

namespace
{

const char *affichable(const char *nom)
{
    return nom != nullptr ? nom : "";
}

// Les écritures ratées que le répertoire n'explique pas (le disque plein) :
// leur cause suit les deux lignes d'erreur.
bool causeDEcriture(int cause)
{
    return cause == ENOSPC || cause == EDQUOT || cause == EIO || cause == EFBIG;
}

void erreurOuverture(int cause = 0)
{
    consoleSortie("Erreur d'ouverture du fichier d'enregistrement\n");
    consoleSortie("\tVérifier le répertoire donnees/enregistrement\n");
    if (causeDEcriture(cause))
        consoleSortie("\tCause : %s\n", disqueRaison(cause));
}

// Ajoute au texte, à la manière de printf, quelle que soit la longueur.
void ajoute(std::string *texte, const char *format, ...) __attribute__((format(printf, 2, 3)));
void ajoute(std::string *texte, const char *format, ...)
{
    char tampon[64];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(tampon, sizeof tampon, format, arguments);
    va_end(arguments);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof tampon) {
        texte->append(tampon, static_cast<size_t>(n));
        return;
    }
    // Un angle démesuré s'écrit avec tous ses chiffres, comme fprintf.
    std::string long_(static_cast<size_t>(n) + 1, '\0');
    va_start(arguments, format);
    std::vsnprintf(&long_[0], long_.size(), format, arguments);
    va_end(arguments);
    texte->append(long_.data(), static_cast<size_t>(n));
}

// Une valeur acceptée écrite par "%f" s'en écarte d'au plus une demi-unité
// de la sixième décimale.
constexpr double PRECISION_FICHIER = 5e-7;

// Une borne dans les unités du fichier, telle que l'accesseur la voit.
double borne(const parametreReel *p, const systeme *s, bool haute)
{
    const double b = haute ? p->maximum : p->minimum;
    switch (p->bornes) {
    case BORNES_VALEUR:
    case BORNES_VALEUR_ABSOLUE:
        return static_cast<double>(static_cast<float>(b)); // arrondie au float comme la valeur
    case BORNES_PAR_PENDULE:
        return b * parametreNombreDesBornes(s->nombre);
    case BORNES_CHANGEMENT:
        return b;
    }
    return b;
}

// Ce que relit le chargement d'un float écrit par "%f".
float relecture(float x)
{
    std::string texte;
    ajoute(&texte, "%f", static_cast<double>(x));
    return std::strtof(texte.c_str(), nullptr);
}

// Une valeur acceptée, écrite à six décimales puis relue en float, peut
// tomber juste hors de sa plage. Relue hors de sa plage, écrite dans le
// fichier à moins de sa précision de la borne (arrondie comme la compare
// l'accesseur), ou pas plus loin que ne retombe la valeur acceptée la plus
// proche de la borne, elle est prise à cette valeur. Les autres restent
// telles quelles : l'accesseur les refuse avec son message.
float rameneALaBorne(const parametreReel *p, const systeme *s, float x, double decimal)
{
    if (std::isnan(x))
        return x;
    const bool absolue = p->bornes == BORNES_VALEUR_ABSOLUE;
    const float y = absolue ? std::fabs(x) : x;
    if (parametreReelPris(p, y, s->nombre))
        return x;
    constexpr float INFINI = std::numeric_limits<float>::infinity();
    for (const bool haute : {false, true}) {
        const double b = borne(p, s, haute);
        const double v = static_cast<double>(y);
        if (!std::isfinite(b) || (haute ? v < b : v > b))
            continue;
        // La valeur acceptée la plus proche de la borne : la borne arrondie
        // ou l'un des quelques floats qui la suivent vers l'intérieur (borne
        // exclue, quotient par le nombre).
        float z = static_cast<float>(b);
        for (int pas = 0; pas < 4 && !parametreReelPris(p, z, s->nombre); pas++)
            z = std::nextafter(z, haute ? -INFINI : INFINI);
        if (!parametreReelPris(p, z, s->nombre))
            return x;
        const float relue = relecture(z);
        const double lu = absolue ? std::fabs(decimal) : decimal;
        const bool juste =
            std::fabs(lu - b) <= PRECISION_FICHIER || (haute ? y <= relue : y >= relue);
        if (!juste)
            return x;
        return absolue && x < 0.0f ? -z : z;
    }
    return x;
}

// Le texte d'un fichier, formaté comme par fprintf.
struct Sortie {
    std::string texte;

    void reel(float x)
    {
        ajoute(&texte, "%f\n", static_cast<double>(x));
    }
    void entier(int x)
    {
        ajoute(&texte, "%d\n", x);
    }
    void angles(double a, double b)
    {
        ajoute(&texte, "%f %f\n", a, b);
    }
};

std::string texteParametres(const systeme *systeme)
{
    Sortie f;
    for (const champFichier &c : CHAMPS_FICHIER) {
        if (c.entier != nullptr)
            f.entier(systemeEntier(systeme, c.entier));
        else
            f.reel(systemeReel(systeme, c.reel));
    }
    return f.texte;
}

std::string textePositions(const systeme *systeme)
{
    Sortie f;
    // actuel et non nouveau : juste après un chargement ou une remise en
    // position, nouveau a un pas d'avance.
    const chaine *c = &systeme->chaine;
    for (int i = 0; i < c->nombre; i++)
        f.angles(c->ancien[i], c->actuel[i]);
    return f.texte;
}

// Le texte du fichier, lu comme par fscanf. Une lecture ratée laisse le
// caractère fautif en place : les suivantes échouent aussi, sans boucle.
class Lecteur
{
  public:
    // false si le fichier ne s'ouvre pas.
    bool ouvre(const Emplacement *emplacement, fichierEmplacement f)
    {
        return emplacement->lit(f, &texte_);
    }

    // Un texte donné, lu comme le serait un fichier.
    void lit(const std::string &texte)
    {
        texte_ = texte;
        position_ = 0;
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

    // %f : un réel en simple précision, comme strtof ; decimal, s'il est
    // donné, reçoit le même nombre en double, pour juger de sa distance à
    // une borne.
    bool litReel(float *valeur, double *decimal = nullptr)
    {
        sauteBlancs();
        const char *debut = texte_.c_str() + position_;
        char *fin = nullptr;
        float x = std::strtof(debut, &fin);
        if (fin == debut)
            return false;
        *valeur = x;
        if (decimal != nullptr)
            *decimal = std::strtod(debut, nullptr);
        position_ += static_cast<size_t>(fin - debut);
        return true;
    }

    // Plus rien que des blancs : ce qui manque n'est pas illisible.
    bool auBout()
    {
        sauteBlancs();
        return position_ >= texte_.size();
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

// Écriture d'un seul des deux fichiers, qui remplace l'ancien d'un coup.
statutEnregistrement ecritureSeule(const char *nom, fichierEmplacement f, const std::string &texte)
{
    Emplacement emplacement(nom);
    if (!emplacement.pret() || !emplacement.prepare(f, texte) ||
        !emplacement.engage(f == PARAMETRES, f == POSITIONS)) {
        erreurOuverture(emplacement.cause());
        return ENREGISTREMENT_FICHIER;
    }
    return ENREGISTREMENT_FAIT;
}

// Une chaîne divergée s'écrirait en « nan » que le chargement lirait 0.
bool refuseNonFinie(const systeme *systeme, const char *nom)
{
    if (systemeDiverge(systeme) == 0)
        return false;
    consoleSortie("Sauvegarde refusée : la chaîne a divergé, ses angles ne sont plus des nombres "
                  "finis ; l'emplacement %s garde son état\n",
                  affichable(nom));
    return true;
}

} // namespace

chargement::chargement() : torsion(0.0f), surcharges(nullptr) {}

chargement::~chargement() = default;

sauvegardePreparee::sauvegardePreparee() : prete(false), cause(0) {}

sauvegardePreparee::~sauvegardePreparee()
{
    if (prete) {
        emplacement->abandonne(PARAMETRES);
        emplacement->abandonne(POSITIONS);
    }
}

statutEnregistrement enregistrementSauvegarde(const systeme *systeme, const char *nom)
{
    if (refuseNonFinie(systeme, nom))
        return ENREGISTREMENT_NON_FINI;
    consoleErreur("Ecriture des paramètres %s\n", affichable(nom));
    Emplacement emplacement(nom);
    if (!emplacement.pret() || !emplacement.prepare(PARAMETRES, texteParametres(systeme))) {
        // Les positions ne sont pas écrites non plus, et le disent :
        // l'emplacement garde son état.
        erreurOuverture(emplacement.cause());
        consoleErreur("Ecriture des positions %s\n", affichable(nom));
        erreurOuverture(emplacement.cause());
        return ENREGISTREMENT_FICHIER;
    }
    consoleErreur("Ecriture des positions %s\n", affichable(nom));
    if (!emplacement.prepare(POSITIONS, textePositions(systeme))) {
        emplacement.abandonne(PARAMETRES);
        erreurOuverture(emplacement.cause());
        return ENREGISTREMENT_FICHIER;
    }
    if (!emplacement.engage(true, true)) {
        erreurOuverture(emplacement.cause());
        return ENREGISTREMENT_FICHIER;
    }
    return ENREGISTREMENT_FAIT;
}

statutEnregistrement enregistrementPreparation(sauvegardePreparee *p, const systeme *systeme,
                                               const char *nom)
{
    if (systemeDiverge(systeme) != 0)
        return ENREGISTREMENT_NON_FINI;
    p->emplacement.reset(new Emplacement(nom));
    Emplacement *e = p->emplacement.get();
    // Ce qui ferait échouer l'engagement se voit avant : l'appelant n'a
    // encore rien mis en place.
    if (!e->pret() || !e->remplacable(PARAMETRES) || !e->remplacable(POSITIONS) ||
        !e->prepare(PARAMETRES, texteParametres(systeme))) {
        p->cause = e->cause();
        return ENREGISTREMENT_FICHIER;
    }
    if (!e->prepare(POSITIONS, textePositions(systeme))) {
        p->cause = e->cause();
        e->abandonne(PARAMETRES);
        return ENREGISTREMENT_FICHIER;
    }
    p->prete = true;
    return ENREGISTREMENT_FAIT;
}

statutEnregistrement enregistrementEngagement(sauvegardePreparee *p)
{
    if (!p->prete)
        return ENREGISTREMENT_FICHIER;
    p->prete = false; // engagée ou défaite par engage, plus rien à retirer
    const bool engagee = p->emplacement->engage(true, true);
    if (!engagee)
        p->cause = p->emplacement->cause();
    p->emplacement.reset(); // le verrou rendu
    return engagee ? ENREGISTREMENT_FAIT : ENREGISTREMENT_FICHIER;
}

statutEnregistrement enregistrementEcritureParametres(const systeme *systeme, const char *nom)
{
    if (refuseNonFinie(systeme, nom))
        return ENREGISTREMENT_NON_FINI;
    return ecritureSeule(nom, PARAMETRES, texteParametres(systeme));
}

statutEnregistrement enregistrementEcriturePositions(const systeme *systeme, const char *nom)
{
    if (refuseNonFinie(systeme, nom))
        return ENREGISTREMENT_NON_FINI;
    return ecritureSeule(nom, POSITIONS, textePositions(systeme));
}

void enregistrementOuverture(chargement *ch, const char *nom)
{
    consoleErreur("Réinitialisation du système\n");
    consoleErreur("Initialisation des paramètres %s\n", affichable(nom));
    ch->nom = affichable(nom);
    // Un seul emplacement ouvert pour les deux lectures : aucun autre
    // processus ne le change entre elles.
    ch->emplacement.reset(new Emplacement(nom));
    ch->torsion = 0.0f;
}

// La surcharge de la ligne, s'il y en a une.
static surchargeLigne *surchargeDe(std::vector<surchargeLigne> *surcharges, int ligne)
{
    if (surcharges == nullptr)
        return nullptr;
    for (surchargeLigne &s : *surcharges)
        if (s.ligne == ligne)
            return &s;
    return nullptr;
}

statutEnregistrement enregistrementLectureParametres(chargement *ch, systeme *systeme)
{
    Lecteur lecteur;
    if (!lecteur.ouvre(ch->emplacement.get(), PARAMETRES)) {
        erreurOuverture();
        return ENREGISTREMENT_FICHIER;
    }

    // Une ligne illisible repasse la dernière valeur lue de son genre : les
    // variables ne sont remises à 0 qu'une fois.
    float reel = 0.0f;
    double decimal = 0.0; // le même nombre, lu en double
    int entier = 0;
    float torsion = 0.0f;
    statutEnregistrement statut = ENREGISTREMENT_FAIT;
    for (int ligne = 0; ligne < LIGNES_FICHIER; ligne++) {
        const champFichier &c = CHAMPS_FICHIER[ligne];
        // Une ligne surchargée est lue dans son texte, comme si le fichier le
        // portait ; celle du fichier est passée.
        surchargeLigne *surcharge = surchargeDe(ch->surcharges, ligne);
        Lecteur remplacement;
        Lecteur *source = &lecteur;
        if (surcharge != nullptr) {
            remplacement.lit(surcharge->texte);
            source = &remplacement;
        }
        statutValeur pris = VALEUR_PRISE;
        if (c.entier != nullptr) {
            lecteur.litEntier(&entier);
            if (source != &lecteur)
                source->litEntier(&entier);
            pris = systemeInitialiseEntier(systeme, c.entier, entier);
        } else {
            lecteur.litReel(&reel, &decimal);
            if (source != &lecteur)
                source->litReel(&reel, &decimal);
            // La variable garde la valeur lue : une ligne illisible la repasse telle quelle.
            const float valeur = rameneALaBorne(c.reel, systeme, reel, decimal);
            // La torsion du premier lien attend la nouvelle chaîne.
            if (c.reel == &PARAMETRE_TORSION) {
                torsion = valeur;
                if (!parametreChange(&PARAMETRE_TORSION, torsion))
                    pris = VALEUR_REFUSEE;
            } else {
                pris = systemeInitialiseReel(systeme, c.reel, valeur);
            }
        }
        if (surcharge != nullptr)
            surcharge->statut = pris;
        else if (pris != VALEUR_PRISE && c.reel != &PARAMETRE_TORSION)
            statut = ENREGISTREMENT_REFUSE;
    }
    // Torsion du premier lien : gardée seulement finie et strictement dans
    // ses bornes, celles de changeDephasage (NaN et l'infini sont écartés).
    if (!parametreChange(&PARAMETRE_TORSION, torsion))
        torsion = 0.0f;
    // Une injection en cours ne doit pas porter la torsion au-delà de ses
    // bornes, ce que changeFluxon refuse au clavier : elle est abandonnée.
    moteurs *m = &systeme->moteurs;
    if (m->fluxon != 0 && m->deltaDephasage != 0.0f) {
        const double reste =
            std::copysign(DEUXPI, static_cast<double>(m->deltaDephasage)) - m->dephasage;
        if (!parametreChange(&PARAMETRE_TORSION, torsion + reste)) {
            consoleSortie(
                "Injection abandonnée : la torsion du premier lien sortirait de ses bornes\n");
            moteursFinFluxon(m);
        }
    }
    ch->torsion = torsion;
    // Une surcharge refusée rend le chargement refusé, comme une ligne du fichier.
    if (ch->surcharges != nullptr)
        for (const surchargeLigne &s : *ch->surcharges)
            if (s.statut != VALEUR_PRISE)
                statut = ENREGISTREMENT_REFUSE;
    return statut;
}

statutValeur enregistrementSurcharge(systeme *systeme, surchargeLigne *surcharge, float *torsion)
{
    surcharge->statut = VALEUR_REFUSEE;
    if (surcharge->ligne < 0 || surcharge->ligne >= LIGNES_FICHIER)
        return surcharge->statut;
    const champFichier &c = CHAMPS_FICHIER[surcharge->ligne];
    Lecteur lecteur;
    lecteur.lit(surcharge->texte);
    if (c.entier != nullptr) {
        int entier = 0;
        if (lecteur.litEntier(&entier))
            surcharge->statut = systemeInitialiseEntier(systeme, c.entier, entier);
        return surcharge->statut;
    }
    float reel = 0.0f;
    double decimal = 0.0;
    if (!lecteur.litReel(&reel, &decimal))
        return surcharge->statut;
    const float valeur = rameneALaBorne(c.reel, systeme, reel, decimal);
    if (c.reel == &PARAMETRE_TORSION) {
        if (parametreChange(&PARAMETRE_TORSION, valeur)) {
            *torsion = valeur;
            surcharge->statut = VALEUR_PRISE;
        }
        return surcharge->statut;
    }
    surcharge->statut = systemeInitialiseReel(systeme, c.reel, valeur);
    return surcharge->statut;
}

void enregistrementSuppression(systeme *systeme)
{
    consoleErreur("Suppression du système\n");
    systemeSuppression(systeme);
}

statutEnregistrement enregistrementCreation(chargement *ch, systeme *systeme)
{
    consoleErreur(" Création du système\n");
    if (systemeCreation(systeme) != 0)
        return ENREGISTREMENT_MEMOIRE; // message déjà écrit
    changeModeDissipation(systeme, systeme->modeDissipation);
    changeCouplageDernier(systeme);
    systeme->chaine.dephasage[0] = ch->torsion;
    return ENREGISTREMENT_FAIT;
}

statutEnregistrement enregistrementLecturePositions(chargement *ch, systeme *systeme)
{
    consoleErreur("Initialisation des positions %s\n", ch->nom.c_str());
    Lecteur lecteur;
    if (!lecteur.ouvre(ch->emplacement.get(), POSITIONS)) {
        erreurOuverture();
        return ENREGISTREMENT_FICHIER;
    }
    // Un angle non fini se lit comme un angle illisible : 0. Ceux qui
    // manquent au bout du fichier ne sont pas comptés : une chaîne plus
    // courte laisse les derniers pendules au repos, sans rien dire.
    int illisibles = 0;
    auto fini = [&illisibles](float x) {
        if (std::isfinite(x))
            return x;
        illisibles++;
        return 0.0f;
    };
    chaine *c = &systeme->chaine;
    for (int i = 0; i < c->nombre; i++) {
        float a = 0.0f;
        float b = 0.0f;
        if (!lecteur.litReel(&a))
            illisibles += lecteur.auBout() ? 0 : 2; // b n'est pas lu non plus
        else if (!lecteur.litReel(&b))
            illisibles += lecteur.auBout() ? 0 : 1;
        const float ancien = fini(a);
        chainePose(c, i, ancien, fini(b));
    }
    if (illisibles > 0)
        consoleSortie("Positions %s : %d angle%s illisible%s ou non fini%s, mis à 0\n",
                      ch->nom.c_str(), illisibles, illisibles > 1 ? "s" : "",
                      illisibles > 1 ? "s" : "", illisibles > 1 ? "s" : "");
    return ENREGISTREMENT_FAIT;
}

statutEnregistrement enregistrementChargement(systeme *systeme, const char *nom,
                                              std::vector<surchargeLigne> *surcharges)
{
    chargement ch;
    enregistrementOuverture(&ch, nom);
    ch.surcharges = surcharges;
    const statutEnregistrement parametres = enregistrementLectureParametres(&ch, systeme);
    if (parametres != ENREGISTREMENT_FICHIER) {
        enregistrementSuppression(systeme);
        if (enregistrementCreation(&ch, systeme) != ENREGISTREMENT_FAIT)
            return ENREGISTREMENT_MEMOIRE;
    }
    const statutEnregistrement positions = enregistrementLecturePositions(&ch, systeme);
    if (parametres == ENREGISTREMENT_FICHIER || positions == ENREGISTREMENT_FICHIER)
        return ENREGISTREMENT_FICHIER;
    return parametres;
}
