// modele/changement.cpp — changements interactifs des paramètres : chaque
// produit est comparé à ses limites en double avant d'être rangé (le
// changement de la table des paramètres), puis les coefficients de chaque
// pendule suivent.
#include "modele/changement.h"

#include "modele/console.h"    // consoleSortie()
#include "modele/constantes.h" // DEUXPI
#include "modele/parametres.h" // bornes et textes des changements, modes
#include "modele/systeme.h"

// Le changement de la table sur le membre du système.
static statutValeur changeReel(systeme *s, const parametreReel *p, float facteur)
{
    return parametreChangeReel(p, systemeMembreReel(s, p), facteur, s->nombre);
}

// Un coefficient de chaque pendule multiplié (ou divisé) par f, le produit
// en double arrondi au float.
static void multiplie(const chaine *c, float *colonne, float f)
{
    for (int i = 0; i < c->nombre; i++)
        colonne[i] = static_cast<float>(static_cast<double>(colonne[i]) * f);
}

static void divise(const chaine *c, float *colonne, float f)
{
    for (int i = 0; i < c->nombre; i++)
        colonne[i] = static_cast<float>(static_cast<double>(colonne[i]) / f);
}

statutValeur changeCouplage(systeme *s, float facteur)
{
    const statutValeur statut = changeReel(s, &PARAMETRE_COUPLAGE, facteur);
    // Le dernier aussi : un lien de fermeture absent le reste.
    if (statut == VALEUR_PRISE)
        multiplie(&s->chaine, s->chaine.kapa, facteur);
    return statut;
}

statutValeur changeDissipation(systeme *s, float facteur)
{
    const statutValeur statut = changeReel(s, &PARAMETRE_DISSIPATION, facteur);
    // En mode 0 les alpha nuls le restent ; la valeur servira au prochain mode.
    if (statut == VALEUR_PRISE)
        multiplie(&s->chaine, s->chaine.alpha, facteur);
    return statut;
}

statutValeur changeMasse(systeme *s, float facteur)
{
    const statutValeur statut = changeReel(s, &PARAMETRE_MASSE, facteur);
    if (statut == VALEUR_PRISE && facteur != 0.0f) {
        multiplie(&s->chaine, s->chaine.masse, facteur);
        divise(&s->chaine, s->chaine.alpha, facteur);
        divise(&s->chaine, s->chaine.kapa, facteur);
    }
    return statut;
}

statutValeur changeGravitation(systeme *s, float facteur)
{
    const statutValeur statut = changeReel(s, &PARAMETRE_GRAVITATION, facteur);
    if (statut == VALEUR_PRISE)
        multiplie(&s->chaine, s->chaine.gamma, facteur);
    return statut;
}

void changeDephasage(systeme *s, int n)
{
    const float x = static_cast<float>(DEUXPI * n);
    if (parametreChange(&PARAMETRE_TORSION, x)) {
        if (s->chaine.nombre > 0)
            s->chaine.dephasage[0] = x; // remplace la torsion, systeme.dephasage inchangé
    } else {
        consoleSortie("%s", PARAMETRE_TORSION.textes.limite);
    }
}

void changeFluxon(systeme *s, int n)
{
    if (s->chaine.nombre == 0)
        return;
    const float x = static_cast<float>(DEUXPI * n + s->chaine.dephasage[0]);
    if (!parametreChange(&PARAMETRE_TORSION, x)) {
        consoleSortie("%s", PARAMETRE_TORSION.textes.limite);
        return;
    }
    if (s->moteurs.fluxon != 0)
        return; // une injection à la fois
    moteursInjecteFluxon(&s->moteurs, n);
}

statutValeur changeLibreFixe(systeme *s, int mode)
{
    // Dans l'ordre des modes, de LIMITES_PERIODIQUES à PREMIER_FIXE_DERNIER_LIBRE.
    static const char *const messages[] = {
        "Conditions aux limites périodiques", "Extrémités libres",           "Extrémités fixes",
        "Premier libre, dernier fixe",        "Premier fixe, dernier libre",
    };
    if (mode == s->libreFixe)
        return VALEUR_PRISE;
    if (!parametreEntierAccepte(&PARAMETRE_LIBRE_FIXE, mode))
        return VALEUR_REFUSEE;
    consoleSortie("%s\n", messages[mode]);
    s->libreFixe = mode;
    changeCouplageDernier(s);
    return VALEUR_PRISE;
}

void changeModeDissipation(systeme *s, int mode)
{
    if (!parametreEntierAccepte(&PARAMETRE_MODE_DISSIPATION, mode))
        return;
    s->modeDissipation = mode;
    if (mode == DISSIPATION_UNIFORME && s->dissipation == 0.0f)
        s->dissipation = 0.99f;
    const float dt = s->moteurs.dt;
    const float dissipation = s->dissipation;
    chaine *c = &s->chaine;
    for (int i = 0; i < c->nombre; i++) {
        float d = 0.0f;
        if (mode == DISSIPATION_UNIFORME)
            d = dissipation;
        else if (mode == DISSIPATION_ABSORBANTE)
            d = static_cast<float>(static_cast<double>(c->formeDissipation[i]) * dissipation);
        chaineInitialiseAlpha(c, i, d, dt);
    }
    if (mode == DISSIPATION_ABSORBANTE) {
        // Les poids seuls, sans la dissipation.
        const float premier = (c->nombre > 0) ? c->formeDissipation[0] : 0.0f;
        const float dernier = (c->nombre > 0) ? c->formeDissipation[c->nombre - 1] : 0.0f;
        consoleSortie("Dissipation premier= %6.3f\n", static_cast<double>(premier));
        consoleSortie("Dissipation dernier= %6.3f\n", static_cast<double>(dernier));
    } else {
        consoleSortie("Dissipation = %6.3f\n",
                      static_cast<double>((mode == DISSIPATION_UNIFORME) ? dissipation : 0.0f));
    }
}

void changeCouplageDernier(systeme *s)
{
    // Le lien du dernier au premier n'agit qu'en périodique et aux extrémités fixes.
    const float c = (s->libreFixe == LIMITES_PERIODIQUES || s->libreFixe == EXTREMITES_FIXES)
                        ? s->couplage
                        : 0.0f;
    if (s->chaine.nombre > 0)
        chaineInitialiseKapa(&s->chaine, s->chaine.nombre - 1, c, s->moteurs.dt);
    consoleSortie("Couplage dernier = %6.3f\n", static_cast<double>(c));
}
