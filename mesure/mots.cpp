// mesure/mots.cpp — lecture des mots de l'outil de mesure et de leurs
// valeurs. Les réglages du programme passent par ses propres validateurs,
// console prise dans un texte : leur message de refus devient celui de l'outil.
#include "mesure/mots.h"

#include <algorithm> // std::find(), std::any_of()
#include <cerrno>    // errno, ERANGE
#include <cmath>     // std::isfinite(), std::isinf()
#include <cstdio>    // snprintf()
#include <cstdlib>   // strtod(), strtoll()
#include <cstring>   // strcmp(), strlen(), strchr()

#include "modele/console.h"    // consoleChoisit(), consoleDestination()
#include "modele/parametres.h" // VALEUR_PRISE

namespace
{

// The refusal messages below and the help texts in MOTS_MESURE spell these limits out as literal
// digits, so changing a constant here means changing those texts as well. TEMPS_MAX bounds both
// temps and attente, and the limit itself is accepted.
constexpr double TEMPS_MAX = 1e6; // unités de temps simulées
constexpr int ECHANTILLON_MAX = 1000000;
constexpr int TAILLE_MIN = 200; // pixels, chaque côté de l'image
constexpr int TAILLE_MAX = 4096;
constexpr int POINTS_MAX = 100000;  // d'une courbe
constexpr int PARTIES_MAX = 100000; // d'une courbe partagée
constexpr double BRUIT_MAX = 10.0;  // rad
// Une plage dont le dernier point tombe sur FIN à l'arrondi près le compte.
constexpr double ARRONDI_PLAGE = 1e-9;

// Un entier écrit en entier : signe facultatif, chiffres, rien d'autre.
bool entierEntier(const char *mot, long long *valeur)
{
    if (*mot == '\0')
        return false;
    const char *c = mot;
    if (*c == '+' || *c == '-')
        c++;
    // Refuses a lone sign, since the character after it is then the terminating zero, and any
    // leading blank, which strtoll() would otherwise skip: "+5" passes, "+" and " 5" do not.
    if (*c < '0' || *c > '9')
        return false;
    for (const char *d = c; *d != '\0'; d++)
        if (*d < '0' || *d > '9')
            return false;
    // strtoll() leaves errno untouched on success, so a stale ERANGE from an earlier call would
    // make a good number look out of range. On a real overflow *valeur still receives the
    // saturated value; callers must look at the result first.
    errno = 0;
    char *fin = nullptr;
    *valeur = std::strtoll(mot, &fin, 10);
    return errno != ERANGE && fin != nullptr && *fin == '\0';
}

// Un réel fini écrit en entier (point décimal, exposant permis).
bool reelEntier(const char *mot, double *valeur)
{
    // strtod() skips leading spaces by itself, hence the explicit search for one.
    if (*mot == '\0' || std::strchr(mot, ' ') != nullptr)
        return false;
    char *fin = nullptr;
    *valeur = std::strtod(mot, &fin);
    // fin == mot means that no number was read, and *fin != '\0' that something follows it, as in
    // "1.5s". isfinite() refuses "inf" and "nan", which strtod() accepts, and also an overflow
    // such as 1e999. Callers can therefore compare the value without thinking of NaN.
    return fin != nullptr && fin != mot && *fin == '\0' && std::isfinite(*valeur);
}

// Réglage du programme : la valeur doit être un nombre, puis le validateur
// du programme la prend ou la refuse avec ses propres messages.
int reglageProgramme(reglages *r, const char *nom, const char *valeur, bool reel,
                     validateurOption validateur, std::string *erreur)
{
    // The two numbers serve only to check the form. The validator receives the original text and
    // does its own conversion.
    long long entier = 0;
    double x = 0.0;
    if (reel ? !reelEntier(valeur, &x) : !entierEntier(valeur, &entier)) {
        *erreur = std::string("« ") + nom + " " + valeur +
                  " » : " + (reel ? "un nombre est attendu" : "un nombre entier est attendu");
        return 1;
    }
    std::string messages;
    // Both entries of the temporary destination write to the same string, so the validator's lines
    // stay in the order it wrote them. messages and texte are locals: the previous destination
    // must be put back before any return, or later output would go to a dead string.
    const destinationConsole avant = consoleDestination();
    const destinationConsole texte = {{CANAL_TEXTE, nullptr, &messages},
                                      {CANAL_TEXTE, nullptr, &messages}};
    consoleChoisit(&texte);
    const statutValeur statut = validateur(&r->options, valeur);
    consoleChoisit(&avant);
    // Whatever the validator wrote while accepting the value is dropped here with the local
    // string; only a refusal is shown.
    if (statut == VALEUR_PRISE)
        return 0;
    // Le refus dans les mots du programme, une ligne après l'autre.
    while (!messages.empty() && messages.back() == '\n')
        messages.pop_back();
    // Each inner line break gains four spaces to line up with the first line, and tabs disappear
    // so that the program's own indentation is not added to it. Two lines, the second starting
    // with a tab, come out as two lines both indented by four spaces.
    std::string lignes;
    for (char c : messages)
        lignes += (c == '\n')   ? std::string("\n    ")
                  : (c == '\t') ? std::string("")
                                : std::string(1, c);
    *erreur =
        std::string("« ") + nom + " " + valeur + " » refusé par le programme :\n    " + lignes;
    return 1;
}

// Un réglage du programme qui est aussi une ligne du fichier : gardé tel
// quel, jugé quand tous les mots sont lus (avec ou sans etat).
int litReglageDonne(reglages *r, const char *nom, const char *v, bool reel, std::string *e)
{
    // Only the form of the number is checked here. The range must wait for reglagesPrepare(),
    // because etat may come after this word on the command line and changes who judges the value.
    long long entier = 0;
    double x = 0.0;
    if (reel ? !reelEntier(v, &x) : !entierEntier(v, &entier)) {
        *e = std::string("« ") + nom + " " + v +
             " » : " + (reel ? "un nombre est attendu" : "un nombre entier est attendu");
        return 1;
    }
    r->reglagesDonnes.emplace_back(nom, v);
    return 0;
}
int litNombre(reglages *r, const char *v, std::string *e)
{
    return litReglageDonne(r, "nombre", v, false, e);
}
int litDt(reglages *r, const char *v, std::string *e)
{
    return litReglageDonne(r, "dt", v, true, e);
}
int litSoliton(reglages *r, const char *v, std::string *e)
{
    return litReglageDonne(r, "soliton", v, false, e);
}
int litEquation(reglages *r, const char *v, std::string *e)
{
    return litReglageDonne(r, "equation", v, false, e);
}

// Le rang d'une ligne du fichier par son paramètre.
int ligneDe(const void *parametre)
{
    for (int i = 0; i < LIGNES_FICHIER; i++)
        if (CHAMPS_FICHIER[i].reel == parametre || CHAMPS_FICHIER[i].entier == parametre)
            return i;
    return -1;
}

// Un nombre lisible, assez de chiffres pour être reconnu.
std::string nombreCourt(double x)
{
    // %.9g drops trailing zeros, so 0.0011 prints as "0.0011" and 200.0 as "200". The longest
    // result, with sign and three-digit exponent, is 16 characters and fits easily.
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.9g", x);
    return texte;
}
int litDuree(reglages *r, const char *v, std::string *e)
{
    // Unlike nombre, dt, soliton and equation, this value is judged at once and goes into
    // r->options whether or not etat is given. The same holds for support.
    return reglageProgramme(r, "duree", v, false, optionsDuree, e);
}
int litSupport(reglages *r, const char *v, std::string *e)
{
    return reglageProgramme(r, "support", v, false, optionsSupport, e);
}

// Les emplacements que le programme sait charger : a à z (Maj+lettre), aa à
// zz (Ctrl+lettre), aaa à ddd (boutons du panneau).
bool emplacementChargeable(const char *nom)
{
    const size_t n = std::strlen(nom);
    if (n < 1 || n > 3 || nom[0] < 'a' || nom[0] > 'z')
        return false;
    // Every letter must repeat the first: "bb" passes, "ab" does not. Three letters are further
    // limited to a through d, so "ddd" passes and "eee" is refused. With one letter the loop does
    // not run.
    for (size_t i = 1; i < n; i++)
        if (nom[i] != nom[0])
            return false;
    return n < 3 || nom[0] <= 'd';
}

int litEtat(reglages *r, const char *v, std::string *e)
{
    if (!emplacementChargeable(v)) {
        *e = std::string("« etat ") + v +
             " » : emplacement inconnu (a à z, aa à zz, aaa, bbb, ccc ou ddd)";
        return 1;
    }
    r->etat = v;
    return 0;
}

int litEnregistre(reglages *r, const char *v, std::string *e)
{
    // Le programme n'enregistre que les emplacements d'une lettre ; les autres
    // sont les états préparés, refaits à chaque construction.
    if (std::strlen(v) != 1 || v[0] < 'a' || v[0] > 'z') {
        *e = std::string("« enregistre ") + v + " » : emplacement d'une lettre attendu (a à z)";
        return 1;
    }
    r->enregistre = v;
    return 0;
}

int litTemps(reglages *r, const char *v, std::string *e)
{
    double t = 0.0;
    if (!reelEntier(v, &t)) {
        *e = std::string("« temps ") + v + " » : un nombre est attendu";
        return 1;
    }
    // Zero is refused here because r->temps == 0 already means that the word was not given.
    if (!(t > 0.0)) {
        *e = std::string("« temps ") + v + " » : le temps simulé doit être positif";
        return 1;
    }
    if (t > TEMPS_MAX) {
        *e = std::string("« temps ") + v + " » : au plus 1000000 unités de temps";
        return 1;
    }
    r->temps = t;
    return 0;
}

int litChemin(std::string *cible, const char *nom, const char *v, std::string *e)
{
    // An empty path is refused because an empty string in these fields stands for a word that was
    // not given. Nothing is opened or looked up at this point, so a wrong path is not noticed
    // here.
    if (*v == '\0') {
        *e = std::string("« ") + nom + " » : nom de fichier vide";
        return 1;
    }
    *cible = v;
    return 0;
}

int litSortie(reglages *r, const char *v, std::string *e)
{
    return litChemin(&r->sortie, "sortie", v, e);
}

int litDonnees(reglages *r, const char *v, std::string *e)
{
    return litChemin(&r->donnees, "donnees", v, e);
}

int litRepertoire(reglages *r, const char *v, std::string *e)
{
    return litChemin(&r->repertoire, "repertoire", v, e);
}

int litEchantillon(reglages *r, const char *v, std::string *e)
{
    long long k = 0;
    // The range is tested on the long long, before the conversion to int, so that a huge number is
    // refused rather than truncated into an acceptable one.
    if (!entierEntier(v, &k) || k < 1 || k > ECHANTILLON_MAX) {
        *e = std::string("« echantillon ") + v +
             " » : un nombre de cycles entre 1 et 1000000 est attendu";
        return 1;
    }
    r->echantillon = static_cast<int>(k);
    return 0;
}

int litGrandeur(reglages *r, const char *v, std::string *e)
{
    // The comparison is exact, byte for byte and case-sensitive; only energie has a second
    // spelling, with its accent.
    if (std::strcmp(v, "phase") == 0)
        r->grandeur = GRANDEUR_PHASE;
    else if (std::strcmp(v, "vitesse") == 0)
        r->grandeur = GRANDEUR_VITESSE;
    else if (std::strcmp(v, "energie") == 0 || std::strcmp(v, "énergie") == 0)
        r->grandeur = GRANDEUR_ENERGIE;
    else {
        *e = std::string("« grandeur ") + v + " » : phase, vitesse ou energie";
        return 1;
    }
    return 0;
}

int litTaille(reglages *r, const char *v, std::string *e)
{
    const char *x = std::strchr(v, 'x');
    long long l = 0, h = 0;
    const std::string texte(v);
    const size_t coupure = x != nullptr ? static_cast<size_t>(x - v) : std::string::npos;
    // The order of the tests matters: without an x the first one ends the condition, and neither
    // substr() nor x + 1 is evaluated. "868x626" is cut into "868" and "626"; a second x stays in
    // the right half, where entierEntier() refuses it, as it refuses an empty side.
    if (x == nullptr || !entierEntier(texte.substr(0, coupure).c_str(), &l) ||
        !entierEntier(x + 1, &h) || l < TAILLE_MIN || l > TAILLE_MAX || h < TAILLE_MIN ||
        h > TAILLE_MAX) {
        *e = std::string("« taille ") + v +
             " » : largeur x hauteur attendue, chacune de 200 à 4096 pixels (868x626)";
        return 1;
    }
    r->largeur = static_cast<int>(l);
    r->hauteur = static_cast<int>(h);
    return 0;
}

// Un réel positif ou nul écrit en entier : le temps d'attente.
int litAttente(reglages *r, const char *v, std::string *e)
{
    double t = 0.0;
    if (!reelEntier(v, &t)) {
        *e = std::string("« attente ") + v + " » : un nombre est attendu";
        return 1;
    }
    // Zero is a valid wait, meaning that nothing is discarded, which is why the value for a word
    // not given is negative (-1) here and not 0 as for temps.
    if (t < 0.0 || t > TEMPS_MAX) {
        *e = std::string("« attente ") + v +
             " » : le temps écarté doit être positif ou nul, au plus 1000000 unités de temps";
        return 1;
    }
    r->attente = t;
    return 0;
}

int litGamma(reglages *r, const char *v, std::string *e)
{
    const std::string texte(v);
    const size_t a = texte.find(':');
    // When there is no first colon, b takes npos from a directly; searching from a + 1 would wrap
    // round to position 0.
    const size_t b = a == std::string::npos ? a : texte.find(':', a + 1);
    double debut = 0.0, fin = 0.0, pas = 0.0;
    // Exactly two colons are required: b at npos means fewer, and another one found after b means
    // more. These tests come first because the substr() calls below need valid positions.
    if (b == std::string::npos || texte.find(':', b + 1) != std::string::npos ||
        !reelEntier(texte.substr(0, a).c_str(), &debut) ||
        !reelEntier(texte.substr(a + 1, b - a - 1).c_str(), &fin) ||
        !reelEntier(texte.substr(b + 1).c_str(), &pas)) {
        *e = "« gamma " + texte + " » : DEBUT:FIN:PAS attendu, trois nombres (0.05:0.9:0.05)";
        return 1;
    }
    if (!(pas > 0.0)) {
        *e = "« gamma " + texte + " » : le pas doit être positif";
        return 1;
    }
    // FIN equal to DEBUT is allowed and gives a single point. Both may be negative; only the step
    // has to be positive.
    if (fin < debut) {
        *e = "« gamma " + texte + " » : plage vide, FIN est sous DEBUT";
        return 1;
    }
    const double intervalles = (fin - debut) / pas;
    // Written as a negation so that an infinite or NaN quotient, possible with extreme bounds or a
    // tiny step, is refused too. This must come before the conversion to int below, which is
    // undefined for values that do not fit.
    if (!(intervalles < POINTS_MAX)) {
        *e = "« gamma " + texte + " » : au plus 100000 points";
        return 1;
    }
    r->gammaDebut = debut;
    r->gammaFin = fin;
    r->gammaPas = pas;
    // The conversion truncates, so a quotient that rounding leaves just under a whole number would
    // lose the last point; the small relative and absolute margins prevent that. 0.05:0.9:0.05
    // gives about 17 intervals, hence 18 points. A range that does not divide evenly stops before
    // FIN: 0:1:0.3 gives 3.33, so 4 points, the last at 0.9.
    r->gammaPoints = static_cast<int>(intervalles * (1.0 + ARRONDI_PLAGE) + ARRONDI_PLAGE) + 1;
    return 0;
}

int litRetour(reglages *r, const char *, std::string *)
{
    r->retour = true;
    return 0;
}

int litIndependant(reglages *r, const char *, std::string *)
{
    r->independant = true;
    return 0;
}

int litPartie(reglages *r, const char *v, std::string *e)
{
    // The cut is made at the first slash, and a second one is refused by entierEntier() as part of
    // N. N is checked before K because the bound of K, and the message about it, depend on it.
    const char *barre = std::strchr(v, '/');
    long long k = 0, n = 0;
    const std::string texte(v);
    if (barre == nullptr ||
        !entierEntier(texte.substr(0, static_cast<size_t>(barre - v)).c_str(), &k) ||
        !entierEntier(barre + 1, &n) || n < 1 || n > PARTIES_MAX) {
        *e = "« partie " + texte + " » : K/N attendu, N de 1 à 100000 (partie 3/8)";
        return 1;
    }
    if (k < 1 || k > n) {
        *e = "« partie " + texte + " » : K doit aller de 1 à " + std::to_string(n);
        return 1;
    }
    // K counts from 1, as typed: "3/8" stores 3 and 8. Zero in both fields is left to mean that
    // the curve is not split.
    r->partie = static_cast<int>(k);
    r->parties = static_cast<int>(n);
    return 0;
}

int litGraphique(reglages *r, const char *v, std::string *e)
{
    return litChemin(&r->graphique, "graphique", v, e);
}

int litBruit(reglages *r, const char *v, std::string *e)
{
    double a = 0.0;
    if (!reelEntier(v, &a) || a < 0.0 || a > BRUIT_MAX) {
        *e = std::string("« bruit ") + v + " » : une amplitude de 0 à 10 radians est attendue";
        return 1;
    }
    r->bruit = a;
    return 0;
}

int litGraine(reglages *r, const char *v, std::string *e)
{
    long long g = 0;
    // The number passes through a signed type, so the largest seed is that of long long although
    // the field is unsigned. The sign test also keeps a negative number from turning into a huge
    // seed in the conversion below.
    if (!entierEntier(v, &g) || g < 0) {
        *e = std::string("« graine ") + v +
             " » : un entier positif ou nul est attendu (au plus 9223372036854775807)";
        return 1;
    }
    r->graine = static_cast<unsigned long long>(g);
    return 0;
}

// Une ligne du fichier donnée par son mot : un entier ou un réel écrit en
// entier, comme le fichier les porte ; jugée au chargement par l'accesseur.
int litLigne(reglages *r, const motMesure *mot, const char *v, std::string *e)
{
    // A table entry whose entier pointer is null is taken to be a real one, here as in motPlage()
    // and motsParametres().
    const champFichier &c = CHAMPS_FICHIER[mot->ligne];
    long long entier = 0;
    double x = 0.0;
    const bool lu = c.entier != nullptr ? entierEntier(v, &entier) : reelEntier(v, &x);
    if (!lu) {
        *e = std::string("« ") + mot->nom + " " + v + " » : " +
             (c.entier != nullptr ? "un nombre entier est attendu" : "un nombre est attendu") +
             " (" + mot->valeurs + ")";
        return 1;
    }
    // The text itself is stored, not the number just read, so no digit is lost on the way. The
    // range is not tested here.
    r->surcharges.push_back({mot->ligne, v, VALEUR_PRISE});
    return 0;
}

// Le message d'un réglage du programme refusé avec etat.
std::string refusAvecEtat(const std::string &nom, const std::string &valeur,
                          const std::string &etat)
{
    // Any name other than nombre gets the reason about torsion, so this function suits only the
    // two words that reglagesPrepare() refuses with etat, nombre and soliton.
    const std::string raison = nom == "nombre"
                                   ? "le nombre de pendules est celui de l'état « " + etat + " »"
                                   : "la torsion initiale est celle de l'état « " + etat +
                                         " » (mot torsion pour la changer)";
    return "« " + nom + " " + valeur + " » : refusé avec etat, " + raison;
}

// Tous les mots lus : les réglages du programme jugés, les conflits dits.
int reglagesPrepare(reglages *r, std::string *erreur)
{
    auto donne = [&](int ligne) {
        for (const surchargeLigne &s : r->surcharges)
            if (s.ligne == ligne)
                return true;
        return false;
    };
    for (const auto &[nom, valeur] : r->reglagesDonnes) {
        // With etat, dt and equation join r->surcharges exactly as if litLigne() had read them,
        // and so they too leave here without a range check. The addresses given to ligneDe() are
        // cast to const void * because the two parameters have different types.
        if (!r->etat.empty()) {
            if (nom == "nombre" || nom == "soliton") {
                *erreur = refusAvecEtat(nom, valeur, r->etat);
                return 1;
            }
            // dt et equation : des lignes du fichier de l'état.
            r->surcharges.push_back({ligneDe(nom == "dt" ? static_cast<const void *>(&PARAMETRE_DT)
                                                         : &PARAMETRE_EQUATION),
                                     valeur, VALEUR_PRISE});
            continue;
        }
        // Without etat, the program's own validator for that word checks the value and writes it
        // into r->options. Only dt is read as a real; the other three must be integers.
        const validateurOption validateur = optionsValidateur(nom.c_str());
        if (reglageProgramme(r, nom.c_str(), valeur.c_str(), nom == "dt", validateur, erreur) != 0)
            return 1;
    }
    // Deux mots pour la même torsion initiale.
    const bool soliton = std::any_of(r->reglagesDonnes.begin(), r->reglagesDonnes.end(),
                                     [](const auto &m) { return m.first == "soliton"; });
    // This conflict can only arise without etat, since soliton given with etat has already been
    // refused above. It is tested after all the words are read, so their order on the command line
    // does not matter.
    for (const parametreReel *p : {&PARAMETRE_DEPHASAGE, &PARAMETRE_TORSION})
        if (soliton && donne(ligneDe(p))) {
            *erreur = std::string("« soliton » et « ") + p->nom +
                      " » donnent tous deux la torsion du premier lien : un seul des deux";
            return 1;
        }
    return 0;
}

} // namespace

// motsLecture() recognises this entry by its address, not by its text. A command must put this
// very array in its list; a literal with the same words would not open the file's lines.
const char MOTS_DU_FICHIER[] = "(les lignes du fichier de paramètres)";

std::string motPlage(int ligne)
{
    // An index outside the table gives an empty text, which covers the -1 that ligneDe() returns
    // when it finds nothing.
    if (ligne < 0 || ligne >= LIGNES_FICHIER)
        return "";
    const champFichier &c = CHAMPS_FICHIER[ligne];
    if (c.entier != nullptr) {
        const parametreEntier *p = c.entier;
        // An integer parameter that is not of the ENTIER_BORNES kind is described as a choice
        // between two values, its minimum or its maximum. The default follows in parentheses in
        // every form this function returns.
        const std::string bornes =
            p->genre == ENTIER_BORNES
                ? std::to_string(p->minimum) + " à " + std::to_string(p->maximum)
                : std::to_string(p->minimum) + " ou " + std::to_string(p->maximum);
        return bornes + " (" + std::to_string(p->defaut) + ")";
    }
    const parametreReel *p = c.reel;
    if (std::isinf(p->minimum) && std::isinf(p->maximum))
        return "tout réel fini (" + nombreCourt(p->defaut) + ")";
    const std::string exclus =
        (!p->accepte.minimum || !p->accepte.maximum) ? ", bornes exclues" : "";
    // Here the limits and the default are factors to be multiplied by the number of pendulums, so
    // the text says so instead of giving a fixed range.
    if (p->bornes == BORNES_PAR_PENDULE)
        return nombreCourt(p->minimum) + " à " + nombreCourt(p->maximum) + " fois nombre (" +
               nombreCourt(p->defaut) + " fois nombre)";
    if (p->bornes == BORNES_VALEUR_ABSOLUE)
        return "±" + nombreCourt(p->minimum) + " à ±" + nombreCourt(p->maximum) + " (" +
               nombreCourt(p->defaut) + ")";
    return nombreCourt(p->minimum) + " à " + nombreCourt(p->maximum) + exclus + " (" +
           nombreCourt(p->defaut) + ")";
}

const std::vector<motMesure> &motsParametres()
{
    // Les textes vivent aussi longtemps que les mots.
    static std::vector<std::string> plages;
    static std::vector<motMesure> mots;
    // The list is built on the first call and never changes afterwards, so pointers to its
    // elements, such as those motCherche() returns, stay valid until the program ends.
    if (!mots.empty())
        return mots;
    // The reservation is required, not just faster: each word keeps a c_str() pointer into plages.
    // If the vector grew and moved its strings, the pointers to short texts, whose characters
    // usually sit inside the string object, would dangle. At most one text per table line is
    // added, so this capacity is enough.
    plages.reserve(LIGNES_FICHIER);
    for (int i = 0; i < LIGNES_FICHIER; i++) {
        const champFichier &c = CHAMPS_FICHIER[i];
        const char *nom = parametreMot(c);
        if (std::strcmp(nom, "nombre") == 0 || std::strcmp(nom, "dt") == 0 ||
            std::strcmp(nom, "equation") == 0)
            continue; // réglages du programme, déjà des mots
        plages.push_back(motPlage(i));
        const char *effet = c.entier != nullptr ? c.entier->description : c.reel->description;
        // lit stays null for these words. The rank set just below is what sends motsLecture() to
        // litLigne() instead, so a word of this list must never be read through its lit pointer.
        motMesure mot{nom, plages.back().c_str(), effet, nullptr};
        mot.ligne = i;
        mots.push_back(mot);
    }
    return mots;
}

// ligne is left out of every row and so keeps its default of -1, which marks a word read through
// its lit function. The ranges and defaults in the second column are only text for help and
// messages: the real checks are in the functions above or the program's validators, and both must
// be changed together. A null second column means that the word takes no value.
const motMesure MOTS_MESURE[] = {
    {"nombre", "2 à 601 (150)", "nombre de pendules, comme l'option du programme", litNombre},
    {"dt", "0.000299 à 0.00301 (0.0011)", "pas de temps", litDt},
    {"soliton", "-48 à 48 (0)", "kinks initiaux de la chaîne de départ", litSoliton},
    {"equation", "1 à 4 (1)", "force locale : pesanteur, harmonique, aucune", litEquation},
    {"duree", "1 à 601 (100)", "pas de temps par cycle (un Entrée du programme)", litDuree},
    {"support", "-1, 0 ou 1 (-1)", "dessin du support : plein, absent, filaire", litSupport},
    {"etat", "a à z, aa à zz, aaa à ddd", "emplacement chargé avant la mesure", litEtat},
    {"temps", "> 0 (10, courbe 20, spectre 100)", "temps simulé, arrondi au cycle supérieur",
     litTemps},
    {"sortie", "FICHIER", "fichier du résultat (nom par défaut annoncé)", litSortie},
    {"enregistre", "a à z", "emplacement où l'état final est enregistré", litEnregistre},
    {"echantillon", "1 à 1000000 (1)", "cycles par ligne du résultat", litEchantillon},
    {"grandeur", "phase, vitesse, energie (phase)", "couleur du diagramme", litGrandeur},
    {"donnees", "FICHIER.csv", "écrit aussi la matrice du diagramme", litDonnees},
    {"taille", "LxH", "taille de l'image en pixels", litTaille},
    {"repertoire", "RÉPERTOIRE", "répertoire de travail (donnees/enregistrement, images)",
     litRepertoire},
    {"gamma", "DEBUT:FIN:PAS", "courant en fraction de gravitation / longueur", litGamma},
    {"attente", ">= 0 (20)", "temps écarté avant chaque moyenne de la courbe", litAttente},
    {"retour", nullptr, "la courbe redescend ensuite jusqu'à DEBUT", litRetour},
    {"independant", nullptr, "chaque point depuis l'état chargé, en parallèle", litIndependant},
    {"partie", "K/N", "seulement la K-ième des N parts entrelacées des points", litPartie},
    {"graphique", "FICHIER.png", "dessine aussi le résultat", litGraphique},
    {"bruit", "0 à 10 (0)", "angles aléatoires ajoutés à l'état (rad)", litBruit},
    {"graine", ">= 0 (1)", "graine du bruit, les mêmes nombres partout", litGraine},
};
// The count has to be computed here, where the array is complete; the header declares it without a
// size, so sizeof would not work for its users.
const int NOMBRE_MOTS_MESURE = int(sizeof(MOTS_MESURE) / sizeof(MOTS_MESURE[0]));

// Must run before motsLecture(), which only sets the fields of the words it meets and appends to
// the lists. The numeric fields of reglages have no initialisers, so without this call a word not
// given would leave garbage.
void reglagesInitialise(reglages *r)
{
    donneesOptions(&r->options);
    r->options.modePause = -1;
    r->etat.clear();
    r->temps = 0.0;
    r->sortie.clear();
    r->enregistre.clear();
    r->echantillon = 1;
    r->grandeur = GRANDEUR_PHASE;
    r->donnees.clear();
    r->largeur = 0;
    r->hauteur = 0;
    r->repertoire.clear();
    r->gammaDebut = r->gammaFin = r->gammaPas = 0.0;
    r->gammaPoints = 0;
    r->attente = -1.0;
    r->retour = false;
    r->independant = false;
    r->partie = r->parties = 0;
    r->graphique.clear();
    r->bruit = 0.0;
    r->graine = 1;
    r->fichiers.clear();
    r->surcharges.clear();
    r->reglagesDonnes.clear();
}

const motMesure *motCherche(const char *nom)
{
    // The tool's own words are searched first, so a name present in both lists would resolve to
    // the one in MOTS_MESURE.
    for (int i = 0; i < NOMBRE_MOTS_MESURE; i++)
        if (std::strcmp(MOTS_MESURE[i].nom, nom) == 0)
            return &MOTS_MESURE[i];
    for (const motMesure &m : motsParametres())
        if (std::strcmp(m.nom, nom) == 0)
            return &m;
    return nullptr;
}

int motsLecture(reglages *r, const char *const *acceptes, int nb, const char *const *mots,
                std::string *erreur, bool fichiers)
{
    const std::vector<motMesure> &parametres = motsParametres();
    std::vector<const motMesure *> vus;
    // A null mot is never permitted, so an unknown name and a known word that this command does
    // not list both give false. The marker MOTS_DU_FICHIER admits any word that has a table rank.
    auto permis = [&](const motMesure *mot) {
        for (const char *const *a = acceptes; mot != nullptr && *a != nullptr; a++)
            if (std::strcmp(*a, mot->nom) == 0 || (*a == MOTS_DU_FICHIER && mot->ligne >= 0))
                return true;
        return false;
    };
    for (int i = 0; i < nb; i++) {
        const char *nom = mots[i];
        const motMesure *mot = motCherche(nom);
        const bool accepte = permis(mot);
        // With fichiers, even a known word that this command does not accept becomes a file name,
        // and so does a misspelt one. File names skip the duplicate test below, so the same file
        // given twice is kept twice.
        if (!accepte && fichiers) {
            r->fichiers.push_back(nom);
            continue;
        }
        if (mot == nullptr || !accepte) {
            std::string liste;
            for (const char *const *a = acceptes; *a != nullptr; a++) {
                if (*a != MOTS_DU_FICHIER) {
                    liste += std::string(liste.empty() ? "" : ", ") + *a;
                    continue;
                }
                // The marker is replaced in the message by the real names, so that the user sees
                // every word the command would take.
                for (const motMesure &m : parametres)
                    liste += std::string(liste.empty() ? "" : ", ") + m.nom;
            }
            *erreur = std::string(mot == nullptr ? "mot inconnu « " : "mot sans effet ici « ") +
                      nom + " » (mots de cette commande : " + liste + ")";
            return 1;
        }
        // Only the end of the list counts as a missing value. Otherwise the next word is taken as
        // the value whatever it is: "sortie retour" names the output file "retour".
        if (mot->valeurs != nullptr && i + 1 >= nb) {
            *erreur =
                std::string("le mot « ") + nom + " » attend une valeur (" + mot->valeurs + ")";
            return 1;
        }
        // Comparing pointers is enough, because motCherche() always returns the same address for
        // the same name.
        if (std::find(vus.begin(), vus.end(), mot) != vus.end()) {
            *erreur = std::string("le mot « ") + nom + " » est donné deux fois";
            return 1;
        }
        vus.push_back(mot);
        // The increment consumes the value, so the loop resumes after it. With "nombre 200
        // retour", nombre takes index 1 and the next turn starts at index 2, where retour takes
        // nothing and receives a null value.
        const char *valeur = mot->valeurs != nullptr ? mots[++i] : nullptr;
        const int lu =
            mot->ligne >= 0 ? litLigne(r, mot, valeur, erreur) : mot->lit(r, valeur, erreur);
        if (lu != 0)
            return 1;
    }
    // This comes last because whether etat was given is only certain once every word has been
    // read. After a failure, here or above, r keeps what was already stored, so a caller that
    // wants to try again must first call reglagesInitialise().
    return reglagesPrepare(r, erreur);
}
