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

bool grandeursTenu(const systeme *s, int i)
{
    return (i == 0 && premierTenu(s)) || (i == s->chaine.nombre - 1 && dernierTenu(s));
}

void grandeursEnergies(const systeme *s, energiesChaine *e)
{
    e->cinetique = chaineEnergieCinetique(s);
    e->couplage = chaineEnergieCouplage(s);
    e->locale = chaineEnergieLocale(s);
    e->totale = e->cinetique + e->couplage + e->locale; // dans l'ordre de F5
}

double grandeursCharge(const systeme *s)
{
    const chaine *c = &s->chaine;
    double tours = 0.0;
    for (int i = 0; i < c->nombre; i++) {
        const int suivant = (i + 1 < c->nombre) ? i + 1 : 0;
        if (suivant != 0 || fermetureCompte(s))
            tours += (c->actuel[suivant] + static_cast<double>(c->dephasage[i])) - c->actuel[i];
    }
    return tours / DEUXPI;
}

double grandeursSommeMobiles(const systeme *s, int *mobiles)
{
    *mobiles = 0;
    const chaine *c = &s->chaine;
    double somme = 0.0;
    for (int i = 0; i < c->nombre; i++) {
        if (!grandeursTenu(s, i)) {
            somme += c->actuel[i];
            (*mobiles)++;
        }
    }
    return somme;
}

void grandeursLigne(const systeme *s, int grandeur, float *ligne)
{
    const chaine *c = &s->chaine;
    const float dt = s->moteurs.dt;
    const int n = c->nombre;
    for (int i = 0; i < n; i++) {
        double valeur = 0.0;
        if (grandeur == GRANDEUR_VITESSE) {
            valeur = (c->actuel[i] - c->ancien[i]) / static_cast<double>(dt);
        } else if (grandeur == GRANDEUR_ENERGIE) {
            // La moitié de chacun des deux liens du pendule : la somme des
            // densités est l'énergie totale de F5.
            const bool avantCompte = i != 0 || fermetureCompte(s);
            const bool apresCompte = i + 1 < n || fermetureCompte(s);
            valeur =
                penduleEnergieCinetique(c, i, dt) + penduleEnergieLocale(c, i, s->equation, dt);
            if (avantCompte)
                valeur += 0.5 * penduleEnergieCouplage(c, (i > 0) ? i - 1 : n - 1, dt);
            if (apresCompte)
                valeur += 0.5 * penduleEnergieCouplage(c, i, dt);
        } else {
            valeur = std::fmod(c->actuel[i], DEUXPI);
            if (valeur < 0.0)
                valeur += DEUXPI;
            // -0.0 + 2π arrondi ; un angle non fini reste NaN (gris sur la
            // figure, « nan » dans la matrice), pas une phase calme.
            if (valeur >= DEUXPI)
                valeur = 0.0;
        }
        ligne[i] = static_cast<float>(valeur);
    }
}
