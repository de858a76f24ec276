// sauvegarde/instantane.cpp — l'instantané d'un état : écrit octet par
// octet ; relu sans jamais lire au-delà de ce qui est donné, chaque valeur
// jugée par la règle de son paramètre dans la table, puis la chaîne
// construite ; et le CSV des données de la page.
#include "sauvegarde/instantane.h"

#include <algorithm> // std::min()
#include <array>
#include <cmath>   // std::isfinite(), std::nextafter(), std::copysign()
#include <cstdarg> // va_list des messages
#include <cstdio>  // snprintf(), vsnprintf()
#include <cstring> // std::memcpy(), std::memcmp()
#include <limits>  // infinity()

#include "modele/chaine.h"
#include "modele/constantes.h" // DEUXPI, HISTORIQUE
#include "modele/observables.h"
#include "modele/parametres.h" // les lignes du fichier et leurs règles
#include "modele/systeme.h"

namespace
{

const char MARQUE[] = "VORN2-ETAT";
constexpr size_t LONGUEUR_MARQUE = sizeof MARQUE - 1;
// Marque, version, pas par tic et les 22 lignes.
constexpr size_t TAILLE_ENTETE = LONGUEUR_MARQUE + 1 + 4 + 4 * LIGNES_FICHIER;
constexpr size_t OCTETS_PAR_PENDULE = 3 * 8 + 7 * 4;
constexpr size_t OCTETS_HISTORIQUE = (3 * HISTORIQUE + 1) * 4;
constexpr size_t TAILLE_HISTORIQUES = 4 + 4 * OCTETS_HISTORIQUE;

size_t tailleAttendue(int nombre)
{
    return TAILLE_ENTETE + static_cast<size_t>(nombre) * OCTETS_PAR_PENDULE + TAILLE_HISTORIQUES;
}

// Les colonnes float de la chaîne, dans l'ordre du format.
std::array<float *, 7> colonnesFloats(const chaine *c)
{
    return {c->dephasage, c->masse, c->longueur, c->formeDissipation, c->alpha, c->kapa, c->gamma};
}

// Les quatre historiques, dans l'ordre du format.
template <typename O> auto historiquesDe(O *o)
{
    return std::array<decltype(&o->energie), 4>{&o->energie, &o->cinetique, &o->couplage,
                                                &o->gravitation};
}

struct Ecrivain {
    std::vector<uint8_t> octets;

    void mot(uint64_t x, int n)
    {
        for (int k = 0; k < n; k++)
            octets.push_back(static_cast<uint8_t>(x >> (8 * k)));
    }
    void entier(int x)
    {
        uint32_t b;
        std::memcpy(&b, &x, 4);
        mot(b, 4);
    }
    void reel(float x)
    {
        uint32_t b;
        std::memcpy(&b, &x, 4);
        mot(b, 4);
    }
    void double_(double x)
    {
        uint64_t b;
        std::memcpy(&b, &x, 8);
        mot(b, 8);
    }
};

// Lecture d'octets dont la taille a été vérifiée avant : chaque lecture
// avance d'autant.
struct Lecteur {
    const uint8_t *p;

    uint64_t mot(int n)
    {
        uint64_t x = 0;
        for (int k = 0; k < n; k++)
            x |= static_cast<uint64_t>(p[k]) << (8 * k);
        p += n;
        return x;
    }
    int entier()
    {
        const uint32_t b = static_cast<uint32_t>(mot(4));
        int32_t x;
        std::memcpy(&x, &b, 4);
        return x;
    }
    float reel()
    {
        const uint32_t b = static_cast<uint32_t>(mot(4));
        float x;
        std::memcpy(&x, &b, 4);
        return x;
    }
    double double_()
    {
        const uint64_t b = mot(8);
        double x;
        std::memcpy(&x, &b, 8);
        return x;
    }
};

// Le texte d'un format à la manière de printf, coupé à 255 octets (les
// messages d'ici sont courts).
std::string formateListe(const char *format, va_list arguments)
{
    char tampon[256];
    const int n = std::vsnprintf(tampon, sizeof tampon, format, arguments);
    return n > 0 ? std::string(tampon, std::min(static_cast<size_t>(n), sizeof tampon - 1))
                 : std::string();
}

void formate(std::string *texte, const char *format, ...) __attribute__((format(printf, 2, 3)));
void formate(std::string *texte, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    *texte = formateListe(format, arguments);
    va_end(arguments);
}

// Le nom d'une ligne du fichier dans les messages : son membre, ou son nom.
const char *nomLigne(const champFichier &c)
{
    const textesParametre &t = c.entier != nullptr ? c.entier->textes : c.reel->textes;
    if (t.membre != nullptr)
        return t.membre;
    return c.entier != nullptr ? c.entier->nom : c.reel->nom;
}

// Un réel du fichier que le programme peut tenir : la règle de son accesseur
// validant, à trois nuances près. La torsion du premier lien reste
// strictement dans ses bornes, celles de changeDephasage ; la phase du
// générateur, que recale un changement de fréquence, suit l'horloge et n'a
// d'autre limite que d'être finie ; un couplage, comparé en double puis
// rangé au float, peut tomber d'un cran hors de ses bornes par pendule.
bool reelTenu(const parametreReel *p, float x, int nombre)
{
    if (!std::isfinite(x))
        return false;
    if (p == &PARAMETRE_TORSION)
        return parametreChange(p, x);
    if (p == &PARAMETRE_PHI)
        return true;
    if (parametreReelPris(p, x, nombre))
        return true;
    if (p->bornes != BORNES_PAR_PENDULE)
        return false;
    constexpr float INFINI = std::numeric_limits<float>::infinity();
    return parametreReelPris(p, std::nextafter(x, INFINI), nombre) ||
           parametreReelPris(p, std::nextafter(x, -INFINI), nombre);
}

// Les valeurs lues, avant toute construction.
struct lu {
    int pasParTic;
    float reels[LIGNES_FICHIER];
    int entiers[LIGNES_FICHIER];
};

statutInstantane refuse(std::string *message, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
statutInstantane refuse(std::string *message, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    *message = "Ce lien est refusé : " + formateListe(format, arguments) + '.';
    va_end(arguments);
    return INSTANTANE_REFUSE;
}

// Les 22 lignes, le pas par tic et le nombre de pendules, jugés.
statutInstantane litEntete(Lecteur *l, lu *v, int *nombre, std::string *message)
{
    v->pasParTic = l->entier();
    for (int k = 0; k < LIGNES_FICHIER; k++) {
        const champFichier &c = CHAMPS_FICHIER[k];
        if (c.entier != nullptr)
            v->entiers[k] = l->entier();
        else
            v->reels[k] = l->reel();
        if (c.entier == &PARAMETRE_NOMBRE)
            *nombre = v->entiers[k];
    }
    if (!parametreEntierAccepte(&PARAMETRE_NOMBRE, *nombre))
        return refuse(message, "le nombre de pendules (%d) est hors de %d à %d", *nombre,
                      PARAMETRE_NOMBRE.minimum, PARAMETRE_NOMBRE.maximum);
    if (!parametreEntierAccepte(&PARAMETRE_DUREE, v->pasParTic))
        return refuse(message, "le nombre de pas par tic (%d) est hors de %d à %d", v->pasParTic,
                      PARAMETRE_DUREE.minimum, PARAMETRE_DUREE.maximum);
    for (int k = 0; k < LIGNES_FICHIER; k++) {
        const champFichier &c = CHAMPS_FICHIER[k];
        if (c.entier != nullptr && !parametreEntierAccepte(c.entier, v->entiers[k]))
            return refuse(message, "%s = %d, hors de %d à %d", nomLigne(c), v->entiers[k],
                          c.entier->minimum, c.entier->maximum);
        if (c.reel != nullptr && !reelTenu(c.reel, v->reels[k], *nombre))
            return refuse(message, "%s = %g, hors de ses bornes", nomLigne(c),
                          static_cast<double>(v->reels[k]));
    }
    return INSTANTANE_FAIT;
}

// La valeur lue d'un paramètre de la table.
template <typename P> int indiceLigne(const P *parametre)
{
    for (int k = 0; k < LIGNES_FICHIER; k++)
        if (CHAMPS_FICHIER[k].reel == static_cast<const void *>(parametre) ||
            CHAMPS_FICHIER[k].entier == static_cast<const void *>(parametre))
            return k;
    return 0;
}

// Les colonnes et les historiques, jugés sur les octets eux-mêmes.
statutInstantane verifieCorps(Lecteur l, const lu &v, int nombre, std::string *message)
{
    for (int colonne = 0; colonne < 3; colonne++)
        for (int i = 0; i < nombre; i++)
            if (!std::isfinite(l.double_()))
                return refuse(message, "l'angle du pendule %d n'est pas un nombre fini", i);
    for (int colonne = 0; colonne < 7; colonne++)
        for (int i = 0; i < nombre; i++) {
            const float x = l.reel();
            if (!std::isfinite(x))
                return refuse(message, "un coefficient du pendule %d n'est pas un nombre fini", i);
            // La colonne des torsions : chaque lien dans les bornes de celui du premier.
            if (colonne == 0 && !parametreChange(&PARAMETRE_TORSION, x))
                return refuse(message, "la torsion du lien %d est hors de ses bornes", i);
            if (colonne == 0 && i == 0 &&
                std::memcmp(&x, &v.reels[indiceLigne(&PARAMETRE_TORSION)], sizeof x) != 0)
                return refuse(message, "la torsion du premier lien diffère de ses paramètres");
        }
    const int indice = l.entier();
    if (indice < 0 || indice >= HISTORIQUE)
        return refuse(message, "l'indice des historiques (%d) est hors de 0 à %d", indice,
                      HISTORIQUE - 1);
    // Une injection en cours ne doit pas porter la torsion hors de ses
    // bornes, ce que changeFluxon refuse au clavier.
    const int fluxon = v.entiers[indiceLigne(&PARAMETRE_FLUXON)];
    const float delta = v.reels[indiceLigne(&PARAMETRE_DELTA_DEPHASAGE)];
    if (fluxon != 0 && delta != 0.0f) {
        const double reste = std::copysign(DEUXPI, static_cast<double>(delta)) -
                             v.reels[indiceLigne(&PARAMETRE_DEPHASAGE_INJECTE)];
        if (!parametreChange(&PARAMETRE_TORSION, v.reels[indiceLigne(&PARAMETRE_TORSION)] + reste))
            return refuse(message, "l'injection en cours porterait la torsion du premier lien "
                                   "hors de ses bornes");
    }
    return INSTANTANE_FAIT;
}

} // namespace

std::vector<uint8_t> instantaneEcrit(const systeme *s, const observables *o, int pasParTic)
{
    Ecrivain e;
    e.octets.reserve(tailleAttendue(s->nombre));
    e.octets.insert(e.octets.end(), MARQUE, MARQUE + LONGUEUR_MARQUE);
    e.octets.push_back(static_cast<uint8_t>(INSTANTANE_VERSION));
    e.entier(pasParTic);
    for (const champFichier &c : CHAMPS_FICHIER) {
        if (c.entier != nullptr)
            e.entier(systemeEntier(s, c.entier));
        else
            e.reel(systemeReel(s, c.reel));
    }
    // Autant de pendules que le dit le nombre, que la chaîne a toujours.
    const chaine *c = &s->chaine;
    const int nombre = s->nombre;
    auto pendule = [&](const auto *colonne, int i) { return i < c->nombre ? colonne[i] : 0; };
    for (const double *colonne : {c->ancien, c->actuel, c->nouveau})
        for (int i = 0; i < nombre; i++)
            e.double_(pendule(colonne, i));
    for (const float *colonne : colonnesFloats(c))
        for (int i = 0; i < nombre; i++)
            e.reel(pendule(colonne, i));
    e.entier(o->indice);
    for (const historique *h : historiquesDe(o)) {
        for (const float *serie : {h->gauche, h->droite, h->somme})
            for (int k = 0; k < HISTORIQUE; k++)
                e.reel(serie[k]);
        e.reel(h->maximumSomme);
    }
    return e.octets;
}

statutInstantane instantaneLit(const uint8_t *octets, size_t taille, systeme *nouveau,
                               observables *historiques, int *pasParTic, std::string *message)
{
    if (octets == nullptr || taille < LONGUEUR_MARQUE ||
        std::memcmp(octets, MARQUE, LONGUEUR_MARQUE) != 0) {
        *message = "Ce lien ne contient pas d'état de Vorn2.";
        return INSTANTANE_ETRANGER;
    }
    if (taille > LONGUEUR_MARQUE && octets[LONGUEUR_MARQUE] != INSTANTANE_VERSION) {
        formate(message,
                "Ce lien est écrit dans le format %d, que cette page ne lit pas (elle lit le "
                "format %d).",
                octets[LONGUEUR_MARQUE], INSTANTANE_VERSION);
        return INSTANTANE_VERSION_INCONNUE;
    }
    if (taille < TAILLE_ENTETE) {
        *message = "Ce lien est incomplet : il s'arrête avant la fin des paramètres.";
        return INSTANTANE_INCOMPLET;
    }
    Lecteur l{octets + LONGUEUR_MARQUE + 1};
    lu v{};
    int nombre = 0;
    const statutInstantane entete = litEntete(&l, &v, &nombre, message);
    if (entete != INSTANTANE_FAIT)
        return entete;
    const size_t attendue = tailleAttendue(nombre);
    if (taille != attendue) {
        formate(message,
                "Ce lien est incomplet : %zu octets, au lieu des %zu d'un état de %d "
                "pendules.",
                taille, attendue, nombre);
        return INSTANTANE_INCOMPLET;
    }
    const statutInstantane corps = verifieCorps(l, v, nombre, message);
    if (corps != INSTANTANE_FAIT)
        return corps;

    // Tout est juste : la chaîne neuve, puis les valeurs rangées.
    systeme s{};
    if (chaineCreation(&s.chaine, nombre) != 0) {
        formate(message, "La mémoire manque pour les %d pendules de ce lien.", nombre);
        return INSTANTANE_MEMOIRE;
    }
    for (int k = 0; k < LIGNES_FICHIER; k++) {
        const champFichier &c = CHAMPS_FICHIER[k];
        if (c.entier != nullptr)
            *systemeMembreEntier(&s, c.entier) = v.entiers[k];
        else if (float *membre = systemeMembreReel(&s, c.reel))
            *membre = v.reels[k]; // la torsion vient avec sa colonne
    }
    chaine *c = &s.chaine;
    for (double *colonne : {c->ancien, c->actuel, c->nouveau})
        for (int i = 0; i < nombre; i++)
            colonne[i] = l.double_();
    for (float *colonne : colonnesFloats(c))
        for (int i = 0; i < nombre; i++)
            colonne[i] = l.reel();
    observables o{};
    o.indice = l.entier();
    for (historique *h : historiquesDe(&o)) {
        for (float *serie : {h->gauche, h->droite, h->somme})
            for (int k = 0; k < HISTORIQUE; k++)
                serie[k] = l.reel();
        h->maximumSomme = l.reel();
    }
    *nouveau = s;
    *historiques = o;
    *pasParTic = v.pasParTic;
    return INSTANTANE_FAIT;
}

std::string instantaneDonnees(const systeme *s, int pasParTic)
{
    char ligne[256];
    std::string texte = "# Vorn2 : état de la chaîne\n";
    for (const champFichier &c : CHAMPS_FICHIER) {
        if (c.entier != nullptr)
            std::snprintf(ligne, sizeof ligne, "# %s = %d\n", nomLigne(c),
                          systemeEntier(s, c.entier));
        else
            std::snprintf(ligne, sizeof ligne, "# %s = %.9g\n", nomLigne(c),
                          static_cast<double>(systemeReel(s, c.reel)));
        texte += ligne;
    }
    std::snprintf(ligne, sizeof ligne, "# pas par tic (duree) = %d\n", pasParTic);
    texte += ligne;
    texte += "pendule,ancien,actuel,vitesse,cinetique,locale,couplage\n";
    const chaine *c = &s->chaine;
    const float dt = s->moteurs.dt;
    for (int i = 0; i < c->nombre; i++) {
        // Le lien du dernier au premier ne compte qu'en conditions périodiques, comme pour F5.
        const bool lien = i + 1 < c->nombre || s->libreFixe == LIMITES_PERIODIQUES;
        std::snprintf(ligne, sizeof ligne, "%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", i,
                      c->ancien[i], c->actuel[i], (c->actuel[i] - c->ancien[i]) / dt,
                      penduleEnergieCinetique(c, i, dt),
                      penduleEnergieLocale(c, i, s->equation, dt),
                      lien ? penduleEnergieCouplage(c, i, dt) : 0.0);
        texte += ligne;
    }
    return texte;
}
