// controleur/actions.cpp — les actions que le clavier et la souris
// partagent, écrites une fois sous les deux.
#include "controleur/actions.h"

#include <cstdio> // fprintf()

#include "controleur/controleur.h" // options, commandes, graphique, systeme
#include "modele/changement.h"     // changeDephasage(), changeLibreFixe()
#include "modele/constantes.h"     // DUREE_MAX
#include "modele/numerique.h"      // numeriqueTronque()
#include "modele/systeme.h"        // systemeInitialisePosition()

int controleurChangeModePause(controleur *controleur)
{
    controleur->options.modePause = -controleur->options.modePause;
    return 0;
}

int controleurChangeDuree(controleur *controleur, float facteur)
{
    int &duree = controleur->options.duree;
    if (facteur < 0) {
        duree = 100;
    } else if (duree < 12) {
        // Aux petites durées le produit tronqué resterait sur place : un pas de un.
        if (facteur > 1)
            duree = duree + 1;
        else if (duree > 1)
            duree = duree - 1;
        else
            std::fprintf(stderr, "duree minimale atteinte, ");
    } else {
        duree = numeriqueTronque(static_cast<double>(duree) * static_cast<double>(facteur));
        if (duree > DUREE_MAX) {
            std::fprintf(stderr, "duree maximale atteinte, ");
            duree = DUREE_MAX;
        }
    }
    std::fprintf(stderr, "duree = %d\n", duree);
    return 0;
}

int controleurAfficheSouris(const controleur *controleur)
{
    const int fenetreX = controleur->graphique.fenetreX;
    const int fenetreY = controleur->graphique.fenetreY;
    const int sourisX = controleur->commandes.sourisX;
    const int sourisY = controleur->commandes.sourisY;
    std::fprintf(stderr, "(*controleur).graphique.fenetreY = %d\n", fenetreY);
    std::fprintf(stderr, "(*controleur).commandes.sourisY = %d\n", sourisY);
    std::fprintf(stderr, "(*controleur).graphique.fenetreX = %d\n", fenetreX);
    std::fprintf(stderr, "(*controleur).commandes.sourisX = %d\n", sourisX);
    // Les fractions dans lesquelles le panneau est disposé.
    std::fprintf(stderr, "\nfenetreY / sourisY = %f\n\n", static_cast<double>(sourisY) / fenetreY);
    std::fprintf(stderr, "fenetreX / sourisX = %f\n", static_cast<double>(sourisX) / fenetreX);
    return 0;
}

int controleurInitialisePosition(controleur *controleur, int motif)
{
    systeme *systeme = &controleur->systeme;
    changeDephasage(systeme, 0); // plus aucune torsion au premier lien
    changeLibreFixe(systeme, 1);
    systemeInitialisePosition(systeme, motif);
    return 0;
}
