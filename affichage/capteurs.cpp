// affichage/capteurs.cpp — disposition des courbes d'énergie et hauteur de
// leurs points tirée des historiques des observables.
#include "affichage/capteurs.h"

#include "modele/numerique.h"   // numeriqueTronque(), numeriqueSature()
#include "modele/observables.h" // historiques lus par les courbes

void capteursInitialise(capteurs *capteurs)
{
    for (capteur &c : capteurs->capteur) {
        for (auto &serie : c.courbe)
            for (pointEcran &p : serie)
                p = pointEcran{0, 0};
        c.origineY = 0;
        c.origineX = 0;
        c.largeur = 1;
        c.hauteur = 1;
    }
}

void capteursChangeFenetre(capteurs *capteurs, int largeur, int hauteur)
{
    // Fenêtre réduite (taille nulle) : on garde la dernière disposition.
    if (largeur <= 0 || hauteur <= 0)
        return;
    const int W = largeur, H = hauteur;
    // Les origines passent par un float avant la troncature.
    const int gauche = numeriqueTronque(static_cast<float>(0.089 * W));
    const int droite = numeriqueTronque(static_cast<float>(0.456 * W));
    const int origineY = numeriqueTronque(static_cast<float>(0.827 * H));
    const int largeurBoite = numeriqueTronque(0.321053 * W);
    const int hauteurBoite = numeriqueTronque(0.190407 * H);

    for (int s = 0; s < CAPTEURS; s++) {
        capteur &c = capteurs->capteur[s];
        c.origineX = s < 3 ? gauche : droite; // 0..2 à gauche, 3..5 à droite
        c.origineY = origineY;
        c.largeur = largeurBoite;
        c.hauteur = hauteurBoite;
        for (auto &serie : c.courbe)
            for (int i = 0; i < HISTORIQUE; i++)
                serie[i].x = c.origineX + numeriqueTronque(c.largeur * 0.0078125 * i);
    }
}

// Ordonnée d'un point : la ligne de base moins l'énergie à l'échelle.
static int ordonnee(int origineY, float energie, double facteur)
{
    return numeriqueSature(static_cast<long long>(origineY) +
                           numeriqueTronque(static_cast<double>(energie) * facteur));
}

void capteursActualise(const observables *observables, capteurs *capteurs)
{
    const struct observables &o = *observables;
    const double maximum = o.energie.maximumSomme;
    capteur &gauche = capteurs->capteur[0];
    capteur &droite = capteurs->capteur[3];

    // Maximum nul : toutes les courbes à plat sur la ligne de base.
    const double f0 = maximum == 0 ? 0.0 : -gauche.hauteur / maximum;
    for (int i = 1; i <= HISTORIQUE; i++) {
        // j va du plus ancien échantillon au plus récent, qui est à indice.
        const int j = ((o.indice + i) % HISTORIQUE + HISTORIQUE) % HISTORIQUE;
        capteurs->capteur[0].courbe[2][i - 1].y =
            ordonnee(gauche.origineY, o.gravitation.somme[j], f0);
        capteurs->capteur[1].courbe[2][i - 1].y =
            ordonnee(gauche.origineY, o.cinetique.somme[j], f0);
        capteurs->capteur[2].courbe[2][i - 1].y =
            ordonnee(gauche.origineY, o.couplage.somme[j], f0);
    }

    const double f3 = maximum == 0 ? 0.0 : -droite.hauteur / maximum;
    for (int i = 1; i <= HISTORIQUE; i++) {
        const int j = ((o.indice + i) % HISTORIQUE + HISTORIQUE) % HISTORIQUE;
        droite.courbe[0][i - 1].y = ordonnee(droite.origineY, o.energie.gauche[j], f3);
        droite.courbe[1][i - 1].y = ordonnee(droite.origineY, o.energie.droite[j], f3);
        droite.courbe[2][i - 1].y = ordonnee(droite.origineY, o.energie.somme[j], f3);
    }
}
