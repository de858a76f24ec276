// mesure/bruit.cpp — splitmix64 et le bruit ajouté à la chaîne (voir l'en-tête).
#include "mesure/bruit.h"

#include "mesure/grandeurs.h" // grandeursTenu()
#include "modele/systeme.h"

void generateurInitialise(generateur *g, unsigned long long graine)
{
    g->etat = graine;
}

unsigned long long generateurSuivant(generateur *g)
{
    // Arithmétique modulo 2^64 des unsigned long long, de 64 bits au moins :
    // le masque garde les 64 bits là où le type serait plus large.
    constexpr unsigned long long MASQUE = 0xFFFFFFFFFFFFFFFFull;
    g->etat = (g->etat + 0x9E3779B97F4A7C15ull) & MASQUE;
    unsigned long long z = g->etat;
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull) & MASQUE;
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EBull) & MASQUE;
    return z ^ (z >> 31);
}

double generateurTirage(generateur *g)
{
    const double u = static_cast<double>(generateurSuivant(g) >> 11) * 0x1.0p-53;
    return 2.0 * u - 1.0;
}

void bruitAjoute(systeme *s, double amplitude, unsigned long long graine)
{
    chaine *c = &s->chaine;
    if (!(amplitude > 0.0))
        return;
    generateur g;
    generateurInitialise(&g, graine);
    for (int i = 0; i < c->nombre; i++) {
        if (!grandeursTenu(s, i)) {
            const double angle = amplitude * generateurTirage(&g);
            c->ancien[i] += angle;
            c->actuel[i] += angle;
            c->nouveau[i] += angle;
        }
    }
}
