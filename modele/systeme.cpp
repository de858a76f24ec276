// modele/systeme.cpp — le système : paramètres, chaîne des pendules, motifs
// de positions, accesseurs validants et pas de temps de Verlet sur les
// colonnes de la chaîne.
//
// Équation du mouvement du pendule i, de voisins q = i - 1 et r = i + 1
// (coefficients déjà multipliés par dt ou dt²) :
//
//   forceCouplage = (actuel[i] - actuel[q] + dephasage[q]) kapa[q]
//                 + (actuel[i] - actuel[r] - dephasage[i]) kapa[i]
//   force         = gamma[i] sin(actuel[i])   (equation 1, sinus de SLEEF :
//                                              modele/sinus.h ; gamma actuel en 2,
//                                              rien en 3 et 4)
//                 + forceCouplage
//                 + (actuel[i] - ancien[i]) alpha[i]   (dissipation)
//                 + courant                  (dt² courantJosephson, s'il est appliqué)
//
// avec kapa = -c dt²/masse, gamma = -gravitation dt²/longueur,
// alpha = -d dt/(masse longueur). Schéma de Verlet en position :
//
//   nouveau = (force + 2 actuel) - ancien
//   puis ancien = actuel, actuel = nouveau.
#include "modele/systeme.h"

#include "modele/console.h"    // consoleSortie()
#include "modele/constantes.h" // DEUXPI, PI
#include "modele/parametres.h" // défauts, bornes, modes et accesseur validant
#include "modele/passe.h"      // passeAngle(), passeInterieure()

#include <cmath>   // trunc(), isfinite()
#include <cstring> // memcpy()

void systemeInitialise(systeme *s, float dt, int nombre, int equation, int soliton)
{
    moteursInitialise(&s->moteurs, dt);
    s->nombre = nombre;
    s->equation = equation;
    s->dephasage = static_cast<float>(2.0 * soliton * PI);
    s->libreFixe = PARAMETRE_LIBRE_FIXE.defaut;
    s->masse = parametreDefaut(&PARAMETRE_MASSE);
    s->longueur = parametreDefaut(&PARAMETRE_LONGUEUR);
    // Le défaut du couplage est par pendule.
    s->couplage = static_cast<float>(s->nombre * PARAMETRE_COUPLAGE.defaut);
    s->gravitation = parametreDefaut(&PARAMETRE_GRAVITATION);
    s->modeDissipation = PARAMETRE_MODE_DISSIPATION.defaut;
    s->dissipation = parametreDefaut(&PARAMETRE_DISSIPATION);
}

// Création et suppression de la chaîne

int systemeCreation(systeme *s)
{
    if (chaineCreation(&s->chaine, s->nombre) != 0)
        return 1;
    chaine *c = &s->chaine;
    for (int i = 0; i < c->nombre; i++) {
        // La forme reçoit d'abord la dissipation : alpha est uniforme.
        chaineInitialiseParametres(c, i, s->masse, s->longueur, s->dissipation);
        chaineCoefficients(c, i, s->couplage, s->gravitation, s->moteurs.dt);
    }
    c->dephasage[0] = s->dephasage;
    // L'extrémité absorbante : une rampe sur le dernier sixième, la plus
    // forte au bout.
    const int k = s->nombre / 6;
    for (int j = 0; j < c->nombre; j++)
        c->formeDissipation[c->nombre - 1 - j] =
            (j < k) ? static_cast<float>((1.001 - static_cast<double>(j) / k) * 2.1) : 0.0f;
    return 0;
}

void systemeSuppression(systeme *s)
{
    chaineSuppression(&s->chaine);
    consoleSortie("Système supprimé\n");
}

// Motifs de positions initiales

void systemeInitialisePosition(systeme *s, int n)
{
    float x = 0.0f;
    switch (n) {
    case 2:
        x = 1.0f;
        break;
    case 3:
        x = 2.0f;
        break;
    case 4:
        x = static_cast<float>(PI - 0.01);
        break;
    case 5:
        x = static_cast<float>(PI - 0.2);
        break;
    case 6:
        x = static_cast<float>(PI - 0.3);
        break;
    case 7:
        x = static_cast<float>(PI - 0.4);
        break;
    case 8:
        x = static_cast<float>(PI - 0.5);
        break;
    case 9:
        x = 3.0f;
        break;
    default:
        x = 0.0f;
        break;
    }
    chaine *c = &s->chaine;
    for (int i = 0; i < c->nombre; i++) {
        // Vitesse infime à l'extrémité absorbante, ce qu'en garde l'arrondi.
        const float a = static_cast<float>(x + (-1e-7) * c->formeDissipation[i]);
        chainePose(c, i, a, x);
    }
}

// Les membres que décrivent les paramètres

float *systemeMembreReel(systeme *s, const parametreReel *p)
{
    struct lieu {
        const parametreReel *parametre;
        float *membre;
    };
    const lieu lieux[] = {
        {&PARAMETRE_DT, &s->moteurs.dt},
        {&PARAMETRE_CHRONO, &s->moteurs.chrono},
        {&PARAMETRE_AMPLITUDE, &s->moteurs.amplitude},
        {&PARAMETRE_FREQUENCE, &s->moteurs.frequence},
        {&PARAMETRE_PHI, &s->moteurs.phi},
        {&PARAMETRE_COURANT, &s->moteurs.courantJosephson},
        {&PARAMETRE_DELTA_DEPHASAGE, &s->moteurs.deltaDephasage},
        {&PARAMETRE_DEPHASAGE_INJECTE, &s->moteurs.dephasage},
        {&PARAMETRE_DEPHASAGE, &s->dephasage},
        {&PARAMETRE_MASSE, &s->masse},
        {&PARAMETRE_LONGUEUR, &s->longueur},
        {&PARAMETRE_COUPLAGE, &s->couplage},
        {&PARAMETRE_GRAVITATION, &s->gravitation},
        {&PARAMETRE_DISSIPATION, &s->dissipation},
        {&PARAMETRE_TORSION, s->chaine.nombre > 0 ? &s->chaine.dephasage[0] : nullptr},
    };
    for (const lieu &l : lieux)
        if (l.parametre == p)
            return l.membre;
    return nullptr;
}

int *systemeMembreEntier(systeme *s, const parametreEntier *p)
{
    struct lieu {
        const parametreEntier *parametre;
        int *membre;
    };
    const lieu lieux[] = {
        {&PARAMETRE_GENERATEUR, &s->moteurs.generateur},
        {&PARAMETRE_ETAT_JOSEPHSON, &s->moteurs.etatJosephson},
        {&PARAMETRE_FLUXON, &s->moteurs.fluxon},
        {&PARAMETRE_NOMBRE, &s->nombre},
        {&PARAMETRE_EQUATION, &s->equation},
        {&PARAMETRE_LIBRE_FIXE, &s->libreFixe},
        {&PARAMETRE_MODE_DISSIPATION, &s->modeDissipation},
    };
    for (const lieu &l : lieux)
        if (l.parametre == p)
            return l.membre;
    return nullptr;
}

// Accesseurs validants

statutValeur systemeInitialiseReel(systeme *s, const parametreReel *p, float x)
{
    float *membre = systemeMembreReel(s, p);
    if (membre == nullptr)
        return VALEUR_REFUSEE; // pas un membre du système : rien à ranger
    return parametreInitialiseReel(p, membre, x, s->nombre);
}

statutValeur systemeInitialiseEntier(systeme *s, const parametreEntier *p, int x)
{
    int *membre = systemeMembreEntier(s, p);
    if (membre == nullptr)
        return VALEUR_REFUSEE;
    return parametreInitialiseEntier(p, membre, x);
}

float systemeReel(const systeme *s, const parametreReel *p)
{
    // Le membre n'est que lu.
    const float *membre = systemeMembreReel(const_cast<systeme *>(s), p);
    return membre != nullptr ? *membre : 0.0f;
}

int systemeEntier(const systeme *s, const parametreEntier *p)
{
    const int *membre = systemeMembreEntier(const_cast<systeme *>(s), p);
    return membre != nullptr ? *membre : 0;
}

statutValeur systemeInitialiseEquation(systeme *s, int equation)
{
    return systemeInitialiseEntier(s, &PARAMETRE_EQUATION, equation);
}

statutValeur systemeInitialiseDephasage(systeme *s, float dephasage)
{
    return systemeInitialiseReel(s, &PARAMETRE_DEPHASAGE, dephasage);
}

statutValeur systemeInitialiseCouplage(systeme *s, float couplage)
{
    return systemeInitialiseReel(s, &PARAMETRE_COUPLAGE, couplage);
}

statutValeur systemeInitialiseModeDissipation(systeme *s, int mode)
{
    return systemeInitialiseEntier(s, &PARAMETRE_MODE_DISSIPATION, mode);
}

statutValeur systemeInitialiseDissipation(systeme *s, float dissipation)
{
    return systemeInitialiseReel(s, &PARAMETRE_DISSIPATION, dissipation);
}

statutValeur systemeInitialiseLongueur(systeme *s, float longueur)
{
    return systemeInitialiseReel(s, &PARAMETRE_LONGUEUR, longueur);
}

statutValeur systemeInitialiseMasse(systeme *s, float masse)
{
    return systemeInitialiseReel(s, &PARAMETRE_MASSE, masse);
}

statutValeur systemeInitialiseGravitation(systeme *s, float gravitation)
{
    return systemeInitialiseReel(s, &PARAMETRE_GRAVITATION, gravitation);
}

statutValeur systemeInitialiseNombre(systeme *s, int nombre)
{
    return systemeInitialiseEntier(s, &PARAMETRE_NOMBRE, nombre);
}

statutValeur systemeInitialiseLibreFixe(systeme *s, int libreFixe)
{
    return systemeInitialiseEntier(s, &PARAMETRE_LIBRE_FIXE, libreFixe);
}

// Évolution

// Les trois colonnes d'angles pendant les pas d'une évolution : elles
// tournent à chaque pas, sans rien recopier.
struct anglesDuPas {
    double *ancien;
    double *actuel;
    double *nouveau;
};

// Un bout tenu ou mené après le pas : posé aux angles (a, b), puis avancé
// d'un pas sans force : ancien = b, actuel = 2b - a.
static inline void systemePose(anglesDuPas *t, int i, float a, float b)
{
    t->ancien[i] = b;
    t->actuel[i] = 2.0 * b - a;
}

// Un pas entier. Tout se lit dans les angles actuels, que le pas ne touche
// pas : un seul passage (modele/passe.h) forme pour chaque pendule le sinus
// de SLEEF, la force de couplage et le nouvel angle, par vecteurs du jeu
// d'instructions du processeur, aux mêmes opérations IEEE que pendule par
// pendule ; le premier et le dernier, qui se lisent l'un l'autre par le lien
// de fermeture, sont faits à part. L'incrément n'est qu'une rotation des
// trois colonnes d'angles. Un bout tenu ou mené est posé ensuite, le premier
// avant le dernier.
static void systemeUnPas(systeme *s, anglesDuPas *t)
{
    moteurs *m = &s->moteurs;
    chaine *c = &s->chaine;
    const int n = c->nombre;
    const passeColonnes colonnes = {t->ancien, t->actuel, t->nouveau, c->dephasage,
                                    c->kapa,   c->alpha,  c->gamma,   moteursCourant(m)};
    // Calculé à chaque pas, même générateur éteint : il termine l'impulsion.
    const float signal = moteursSignal(m);
    const int libreFixe = s->libreFixe;
    const bool premierTenu =
        libreFixe == EXTREMITES_FIXES || libreFixe == PREMIER_FIXE_DERNIER_LIBRE;
    const bool dernierTenu =
        libreFixe == EXTREMITES_FIXES || libreFixe == PREMIER_LIBRE_DERNIER_FIXE;
    const int d = n - 1;                  // le dernier
    const int deuxieme = (n > 1) ? 1 : 0; // un pendule seul est son propre voisin

    passeAngle(&colonnes, s->equation, 0, d, deuxieme);
    if (d > 1)
        passeInterieure(&colonnes, s->equation, 1, d);
    if (d > 0)
        passeAngle(&colonnes, s->equation, d, d - 1, 0);

    // Incrément : ancien = actuel, actuel = nouveau.
    double *nouveau = t->nouveau;
    t->nouveau = t->ancien;
    t->ancien = t->actuel;
    t->actuel = nouveau;

    // Un bout tenu ou mené n'évolue pas : son nouvel angle est remplacé.
    if (m->generateur != GENERATEUR_ETEINT)
        systemePose(t, 0, signal, signal);
    else if (premierTenu)
        systemePose(t, 0, 0.0f, 0.0f);
    if (dernierTenu)
        systemePose(t, d, 0.0f, 0.0f);

    // Somme en double, arrondie au float comme toute torsion.
    if (moteursIncremente(m))
        c->dephasage[0] =
            static_cast<float>(static_cast<double>(c->dephasage[0]) + m->deltaDephasage);
}

// Remet les angles des pas dans les colonnes de la chaîne, qui ne changent
// jamais de place (un lecteur peut les garder d'une évolution à l'autre) ;
// nouveau y devient une copie d'actuel. Au plus quatre copies.
static void systemeRange(chaine *c, const anglesDuPas *t)
{
    const size_t octets = static_cast<size_t>(c->nombre) * sizeof(double);
    double *colonne[3] = {c->ancien, c->actuel, c->nouveau};
    double *ancien = t->ancien;
    double *actuel = t->actuel;
    if (ancien != colonne[0]) {
        if (actuel == colonne[0]) {
            // La colonne libre reçoit d'abord l'actuel.
            double *libre = (ancien == colonne[1]) ? colonne[2] : colonne[1];
            std::memcpy(libre, actuel, octets);
            actuel = libre;
        }
        std::memcpy(colonne[0], ancien, octets);
    }
    if (actuel != colonne[1])
        std::memcpy(colonne[1], actuel, octets);
    std::memcpy(colonne[2], colonne[1], octets);
}

// La passe de bornage : toute la chaîne tourne de tours entiers pour que le
// premier angle reste dans ]-2π, 2π[ ; rend le décalage ajouté à chaque angle.
static float systemeJaugeDecalage(systeme *s)
{
    chaine *c = &s->chaine;
    if (c->nombre == 0)
        return 0.0f;
    const float x = static_cast<float>(c->nouveau[0]);
    // Un angle infini ou NaN n'a pas de nombre de tours : on n'y touche pas.
    if (!std::isfinite(x))
        return 0.0f;
    // Tours entiers gardés en double : défini pour tout angle fini.
    const double k = std::trunc(x / DEUXPI);
    if (k == 0.0)
        return 0.0f;
    const float w = static_cast<float>(-DEUXPI * k);
    chaineJauge(c, w);
    return w;
}

void systemeEvolution(systeme *s, int pas)
{
    systemeEvolutionJauge(s, pas);
}

float systemeEvolutionJauge(systeme *s, int pas)
{
    chaine *c = &s->chaine;
    if (c->nombre == 0)
        return 0.0f;
    if (pas > 0) {
        anglesDuPas t = {c->ancien, c->actuel, c->nouveau};
        for (int i = 0; i < pas; i++)
            systemeUnPas(s, &t);
        systemeRange(c, &t);
    }
    if (s->moteurs.generateur != GENERATEUR_ETEINT) {
        moteursJauge(&s->moteurs);
        return 0.0f;
    }
    return systemeJaugeDecalage(s);
}

int systemeDiverge(const systeme *s)
{
    const chaine *c = &s->chaine;
    // Un angle infini ou NaN gagne ses voisins à chaque pas et ne redevient
    // jamais fini : seules de nouvelles positions ramènent la chaîne.
    for (int i = 0; i < c->nombre; i++)
        if (!std::isfinite(c->actuel[i]) || !std::isfinite(c->ancien[i]))
            return 1;
    return 0;
}
