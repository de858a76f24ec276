// mesure/grandeurs.cpp — énergies, charge, angles et lignes de diagramme
// (voir l'en-tête). Les énergies sont celles du modèle, sommées par lui.
#include "mesure/grandeurs.h"

#include <cmath> // std::fmod()

#include "mesure/mots.h"        // GRANDEUR_*
#include "modele/constantes.h"  // DEUXPI
#include "modele/observables.h" // chaineEnergie*, penduleEnergie*
#include "modele/parametres.h"  // modes des limites et du générateur
#include "modele/systeme.h"

namespace
{

// Le lien de fermeture compte comme dans F5 : en conditions périodiques.
bool fermetureCompte(const systeme *s)
{
    return s->libreFixe == LIMITES_PERIODIQUES;
}

bool premierTenu(const systeme *s)
{
    return s->moteurs.generateur == GENERATEUR_ETEINT &&
           (s->libreFixe == EXTREMITES_FIXES || s->libreFixe == PREMIER_FIXE_DERNIER_LIBRE);
}

bool dernierTenu(const systeme *s)
{
    return s->libreFixe == EXTREMITES_FIXES || s->libreFixe == PREMIER_LIBRE_DERNIER_FIXE;
}

} // namespace

bool grandeursTenu(const systeme *s, const chaine *e)
{
    return (e == s->premier && premierTenu(s)) || (e == s->premier->precedent && dernierTenu(s));
}

int grandeursEnergies(const systeme *s, energiesChaine *e)
{
    e->cinetique = chaineEnergieCinetique(s);
    e->couplage = chaineEnergieCouplage(s);
    e->locale = chaineEnergieLocale(s);
    e->totale = e->cinetique + e->couplage + e->locale; // dans l'ordre de F5
    return 0;
}

double grandeursCharge(const systeme *s)
{
    const chaine *premier = s->premier;
    if (premier == nullptr)
        return 0.0;
    double tours = 0.0;
    const chaine *e = premier;
    do {
        if (e->suivant != premier || fermetureCompte(s))
            tours += (e->suivant->pendule.actuel + static_cast<double>(e->pendule.dephasage)) -
                     e->pendule.actuel;
        e = e->suivant;
    } while (e != premier);
    return tours / DEUXPI;
}

double grandeursSommeMobiles(const systeme *s, int *mobiles)
{
    *mobiles = 0;
    const chaine *premier = s->premier;
    if (premier == nullptr)
        return 0.0;
    double somme = 0.0;
    const chaine *e = premier;
    do {
        if (!grandeursTenu(s, e)) {
            somme += e->pendule.actuel;
            (*mobiles)++;
        }
        e = e->suivant;
    } while (e != premier);
    return somme;
}

int grandeursLigne(const systeme *s, int grandeur, float *ligne)
{
    const chaine *premier = s->premier;
    if (premier == nullptr)
        return 0;
    const float dt = s->moteurs.dt;
    int i = 0;
    const chaine *e = premier;
    do {
        const pendule *p = &e->pendule;
        double valeur = 0.0;
        if (grandeur == GRANDEUR_VITESSE) {
            valeur = (p->actuel - p->ancien) / static_cast<double>(dt);
        } else if (grandeur == GRANDEUR_ENERGIE) {
            // La moitié de chacun des deux liens du pendule : la somme des
            // densités est l'énergie totale de F5.
            const bool avantCompte = e != premier || fermetureCompte(s);
            const bool apresCompte = e->suivant != premier || fermetureCompte(s);
            valeur = penduleEnergieCinetique(p, dt) + penduleEnergieLocale(p, s->equation, dt);
            if (avantCompte)
                valeur += 0.5 * penduleEnergieCouplage(&e->precedent->pendule, p, dt);
            if (apresCompte)
                valeur += 0.5 * penduleEnergieCouplage(p, &e->suivant->pendule, dt);
        } else {
            valeur = std::fmod(p->actuel, DEUXPI);
            if (valeur < 0.0)
                valeur += DEUXPI;
            if (!(valeur < DEUXPI)) // -0.0 + 2π arrondi, NaN
                valeur = 0.0;
        }
        ligne[i++] = static_cast<float>(valeur);
        e = e->suivant;
    } while (e != premier);
    return 0;
}
