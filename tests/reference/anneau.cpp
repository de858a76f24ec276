// tests/reference/anneau.cpp — l'anneau de référence et ses sous-pas (voir
// l'en-tête). Rien ici n'est optimisé : chaque opération est écrite pour un
// pendule et ses deux voisins, aux mêmes arrondis que le modèle. Des
// moteurs, seuls le signal, leur bornage et la fin d'une injection viennent
// du modèle, comme au temps de l'anneau ; le courant et l'incrément de
// l'horloge sont ceux d'alors, recopiés. Le sinus est celui du modèle
// (modele/sinus.h) : l'anneau est la référence du schéma, pas celle de la
// bibliothèque C.
#include "reference/anneau.h"

#include <cmath> // trunc(), isfinite()

#include "modele/constantes.h" // DEUXPI
#include "modele/parametres.h" // modes
#include "modele/sinus.h"      // sinusDeterministe()
#include "modele/systeme.h"

namespace
{

maillonReference *nouveauMaillon()
{
    maillonReference *m = new maillonReference();
    m->precedent = m;
    m->suivant = m;
    return m;
}

void inserApres(maillonReference *element, maillonReference *nouveau)
{
    nouveau->precedent = element;
    nouveau->suivant = element->suivant;
    element->suivant->precedent = nouveau;
    element->suivant = nouveau;
}

void pose(penduleReference *p, float a, float b)
{
    p->ancien = a;
    p->actuel = b;
    p->nouveau = 2.0 * b - a;
}

void couplage(const penduleReference *precedent, penduleReference *p,
              const penduleReference *suivant)
{
    p->forceCouplage = (p->actuel - precedent->actuel + precedent->dephasage) * precedent->kapa +
                       (p->actuel - suivant->actuel - p->dephasage) * p->kapa;
}

double gravitation(const penduleReference *p, int equation)
{
    if (equation == EQUATION_SINUS)
        return sinusDeterministe(p->actuel) * p->gamma;
    if (equation == EQUATION_HARMONIQUE)
        return p->gamma * p->actuel;
    return 0.0;
}

void evolution(penduleReference *p, int equation, float courant)
{
    const double force =
        ((gravitation(p, equation) + p->forceCouplage) + (p->actuel - p->ancien) * p->alpha) +
        courant;
    p->nouveau = (force + 2.0 * p->actuel) - p->ancien;
}

// Force d'entraînement du courant, nulle s'il n'est pas appliqué : l'ancien
// calcul, gardé ici pour que la référence ne lise pas celui du modèle.
float courantReference(const moteurs *m)
{
    return static_cast<float>(static_cast<double>(m->dt) *
                              (static_cast<double>(m->courantJosephson) * m->dt) *
                              m->etatJosephson);
}

// Horloge et injection du fluxon, la part des moteurs dans l'incrément. Vrai
// si le premier lien reçoit deltaDephasage à ce pas.
bool incrementeMoteursReference(moteurs *m)
{
    m->chrono = static_cast<float>(static_cast<double>(m->chrono) + m->dt);
    if (m->fluxon == 0)
        return false;
    m->dephasage = static_cast<float>(static_cast<double>(m->dephasage) + m->deltaDephasage);
    if (m->dephasage > DEUXPI || m->dephasage < -DEUXPI) {
        moteursFinFluxon(m); // le tour est fait : ce pas n'ajoute rien
        return false;
    }
    return true;
}

template <typename F> void pourChacun(anneauReference *a, F f)
{
    maillonReference *e = a->premier;
    do {
        f(e);
        e = e->suivant;
    } while (e != a->premier);
}

void anneauCouplage(anneauReference *a)
{
    // Toutes les forces viennent des angles actuels : rien ne bouge ici.
    pourChacun(a, [](maillonReference *e) {
        couplage(&e->precedent->pendule, &e->pendule, &e->suivant->pendule);
    });
}

void anneauMouvement(anneauReference *a)
{
    moteurs *m = &a->moteurs;
    const float courant = courantReference(m);
    // Calculé à chaque pas, même générateur éteint : il termine l'impulsion.
    const float signal = moteursSignal(m);
    maillonReference *premier = a->premier;
    maillonReference *dernier = premier->precedent;
    const int libreFixe = a->libreFixe;

    if (m->generateur != GENERATEUR_ETEINT)
        pose(&premier->pendule, signal, signal);
    else if (libreFixe == EXTREMITES_FIXES || libreFixe == PREMIER_FIXE_DERNIER_LIBRE)
        pose(&premier->pendule, 0.0f, 0.0f);
    else
        evolution(&premier->pendule, a->equation, courant);

    if (libreFixe == EXTREMITES_FIXES || libreFixe == PREMIER_LIBRE_DERNIER_FIXE)
        pose(&dernier->pendule, 0.0f, 0.0f);
    else
        evolution(&dernier->pendule, a->equation, courant);

    for (maillonReference *e = premier->suivant; e != dernier; e = e->suivant)
        evolution(&e->pendule, a->equation, courant);
}

void anneauIncremente(anneauReference *a)
{
    if (incrementeMoteursReference(&a->moteurs)) {
        penduleReference *p = &a->premier->pendule;
        p->dephasage =
            static_cast<float>(static_cast<double>(p->dephasage) + a->moteurs.deltaDephasage);
    }
    pourChacun(a, [](maillonReference *e) {
        e->pendule.ancien = e->pendule.actuel;
        e->pendule.actuel = e->pendule.nouveau;
    });
}

void anneauJauge(anneauReference *a)
{
    const float x = static_cast<float>(a->premier->pendule.nouveau);
    if (!std::isfinite(x))
        return;
    const double k = std::trunc(x / DEUXPI);
    if (k == 0.0)
        return;
    const float w = static_cast<float>(-DEUXPI * k);
    pourChacun(a, [w](maillonReference *e) {
        e->pendule.ancien += w;
        e->pendule.actuel += w;
        e->pendule.nouveau += w;
    });
}

} // namespace

void anneauDepuis(anneauReference *a, const systeme *s)
{
    const chaine *c = &s->chaine;
    a->moteurs = s->moteurs;
    a->equation = s->equation;
    a->libreFixe = s->libreFixe;
    a->premier = nouveauMaillon();
    // Inséré après le premier : le dernier inséré est le deuxième.
    for (int i = c->nombre - 1; i >= 1; i--)
        inserApres(a->premier, nouveauMaillon());
    maillonReference *e = a->premier;
    for (int i = 0; i < c->nombre; i++, e = e->suivant)
        e->pendule = {c->ancien[i],
                      c->actuel[i],
                      c->nouveau[i],
                      c->dephasage[i],
                      c->masse[i],
                      c->longueur[i],
                      c->formeDissipation[i],
                      c->alpha[i],
                      c->kapa[i],
                      c->gamma[i],
                      0.0};
}

void anneauSuppression(anneauReference *a)
{
    maillonReference *e = a->premier->suivant;
    while (e != a->premier) {
        maillonReference *suivant = e->suivant;
        delete e;
        e = suivant;
    }
    delete a->premier;
    a->premier = nullptr;
}

void anneauEvolution(anneauReference *a, int pas)
{
    for (int i = 0; i < pas; i++) {
        anneauCouplage(a);
        anneauMouvement(a);
        anneauIncremente(a);
    }
    if (a->moteurs.generateur != GENERATEUR_ETEINT)
        moteursJauge(&a->moteurs);
    else
        anneauJauge(a);
}

penduleReference *anneauPendule(anneauReference *a, int i)
{
    maillonReference *e = a->premier;
    for (int k = 0; k < i; k++) {
        e = e->suivant;
        if (e == a->premier)
            return nullptr;
    }
    return &e->pendule;
}

int anneauLongueur(const anneauReference *a)
{
    int n = 1;
    for (const maillonReference *e = a->premier->suivant; e != a->premier; e = e->suivant)
        n++;
    return n;
}
