// modele/changement.cpp — changements interactifs des paramètres : chaque
// produit est comparé à ses limites en double avant d'être rangé, puis les
// coefficients de chaque pendule suivent.
#include "modele/changement.h"

#include "modele/console.h"    // consoleSortie()
#include "modele/constantes.h" // DEUXPI
#include "modele/parametres.h" // bornes des changements, modes
#include "modele/systeme.h"

// Applique f(p, facteur) à chaque pendule de l'anneau.
template <typename F> static void pourChaquePendule(systeme *s, F f)
{
    chaine *premier = s->premier;
    if (premier == nullptr)
        return;
    chaine *e = premier;
    do {
        f(&e->pendule);
        e = e->suivant;
    } while (e != premier);
}

int changeCouplage(systeme *s, float facteur)
{
    const double c = static_cast<double>(facteur) * s->couplage;
    const double parPendule = c / s->nombre;
    int refus = 1;
    if (parametreChange(&PARAMETRE_COUPLAGE, parPendule)) {
        s->couplage = static_cast<float>(c);
        // Le dernier aussi : un lien de fermeture absent le reste.
        pourChaquePendule(s, [facteur](pendule *p) { penduleChangeCouplage(p, facteur); });
        refus = 0;
    } else {
        consoleSortie("Limite du couplage. ");
    }
    consoleSortie("Couplage = %6.3f\n", s->couplage);
    return refus;
}

int changeDissipation(systeme *s, float facteur)
{
    const double d = static_cast<double>(facteur) * s->dissipation;
    int refus = 1;
    if (parametreChange(&PARAMETRE_DISSIPATION, d)) {
        // En mode 0 les alpha nuls le restent ; la valeur servira au prochain mode.
        s->dissipation = static_cast<float>(d);
        pourChaquePendule(s, [facteur](pendule *p) { penduleChangeDissipation(p, facteur); });
        refus = 0;
    } else {
        consoleSortie("dissipation limite atteinte. ");
    }
    consoleSortie("Dissipation = %6.3f\n", s->dissipation);
    return refus;
}

void changeMasse(systeme *s, float facteur)
{
    const double m = static_cast<double>(facteur) * s->masse;
    if (parametreChange(&PARAMETRE_MASSE, m)) {
        s->masse = static_cast<float>(m);
        pourChaquePendule(s, [facteur](pendule *p) { penduleChangeMasse(p, facteur); });
    } else {
        consoleSortie("Masse limite atteinte. ");
    }
    consoleSortie("Masse = %6.3f\n", s->masse);
}

void changeGravitation(systeme *s, float facteur)
{
    const double g = static_cast<double>(facteur) * s->gravitation;
    if (parametreChange(&PARAMETRE_GRAVITATION, g)) {
        // Les copies des pendules gardent la valeur de leur création.
        s->gravitation = static_cast<float>(g);
        pourChaquePendule(s, [facteur](pendule *p) { penduleChangeGravitation(p, facteur); });
    } else {
        consoleSortie("Gravité limite atteinte. ");
    }
    consoleSortie("Gravitation = %6.3f\n", s->gravitation);
}

void changeDephasage(systeme *s, int n)
{
    const float x = static_cast<float>(DEUXPI * n);
    if (parametreChange(&PARAMETRE_DEPHASAGE, x)) {
        if (s->premier != nullptr)
            s->premier->pendule.dephasage = x; // remplace la torsion, systeme.dephasage inchangé
    } else {
        consoleSortie("Dephasage limite atteinte. \n");
    }
}

void changeFluxon(systeme *s, int n)
{
    if (s->premier == nullptr)
        return;
    const float x = static_cast<float>(DEUXPI * n + s->premier->pendule.dephasage);
    if (!parametreChange(&PARAMETRE_DEPHASAGE, x)) {
        consoleSortie("Dephasage limite atteinte. \n");
        return;
    }
    if (s->moteurs.fluxon != 0)
        return; // une injection à la fois
    moteurInitialiseFluxon(&s->moteurs, n);
}

int changeLibreFixe(systeme *s, int mode)
{
    // Dans l'ordre des modes, de LIMITES_PERIODIQUES à PREMIER_FIXE_DERNIER_LIBRE.
    static const char *const messages[] = {
        "Conditions aux limites périodiques", "Extrémités libres",           "Extrémités fixes",
        "Premier libre, dernier fixe",        "Premier fixe, dernier libre",
    };
    if (mode == s->libreFixe)
        return 0;
    if (!parametreEntierAccepte(&PARAMETRE_LIBRE_FIXE, mode))
        return 1;
    consoleSortie("%s\n", messages[mode]);
    s->libreFixe = mode;
    changeCouplageDernier(s);
    return 0;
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
    pourChaquePendule(s, [mode, dt, dissipation](pendule *p) {
        float d = 0.0f;
        if (mode == DISSIPATION_UNIFORME)
            d = dissipation;
        else if (mode == DISSIPATION_ABSORBANTE)
            d = static_cast<float>(static_cast<double>(p->formeDissipation) * dissipation);
        penduleInitialiseAlpha(p, d, dt);
    });
    if (mode == DISSIPATION_ABSORBANTE) {
        // Les poids seuls, sans la dissipation.
        const float premier = (s->premier != nullptr) ? s->premier->pendule.formeDissipation : 0.0f;
        const float dernier =
            (s->premier != nullptr) ? s->premier->precedent->pendule.formeDissipation : 0.0f;
        consoleSortie("Dissipation premier= %6.3f\n", premier);
        consoleSortie("Dissipation dernier= %6.3f\n", dernier);
    } else {
        consoleSortie("Dissipation = %6.3f\n", (mode == 1) ? dissipation : 0.0f);
    }
}

void changeCouplageDernier(systeme *s)
{
    // Le lien du dernier au premier n'agit qu'en périodique et aux extrémités fixes.
    const float c = (s->libreFixe == LIMITES_PERIODIQUES || s->libreFixe == EXTREMITES_FIXES)
                        ? s->couplage
                        : 0.0f;
    if (s->premier != nullptr)
        penduleInitialiseKapa(&s->premier->precedent->pendule, c, s->moteurs.dt);
    consoleSortie("Couplage dernier = %6.3f\n", c);
}
