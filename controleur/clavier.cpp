// controleur/clavier.cpp — une touche enfoncée devient une commande : Maj et
// Ctrl choisissent le groupe de la table des commandes (controleur/actions),
// la touche y choisit sa ligne ; une touche absente de la table ne fait rien.
#include "controleur/clavier.h"

#include <SDL.h> // SDL_Keycode

#include "controleur/actions.h"    // actionsTouche(), actionsModificateurs(), AVEC_*
#include "controleur/controleur.h" // interface.evenement, sortie

// Exécute la ligne de la touche dans ce groupe : 1, ou 0 sans ligne.
static int clavierCommande(controleur *controleur, int modificateurs)
{
    const SDL_Keycode touche = controleur->interface.evenement.key.keysym.sym;
    const toucheAction *ligne = actionsTouche(modificateurs, touche);
    if (ligne == nullptr)
        return 0;
    ligne->action(controleur);
    return 1;
}

// Dans ces trois groupes, la table n'a que les lettres a..z.
int controleurClavierCtrlMaj(controleur *controleur)
{
    return clavierCommande(controleur, AVEC_CTRL_MAJ);
}

int controleurClavierMaj(controleur *controleur)
{
    return clavierCommande(controleur, AVEC_MAJ);
}

int controleurClavierCtrl(controleur *controleur)
{
    return clavierCommande(controleur, AVEC_CTRL);
}

int controleurClavier(controleur *controleur)
{
    switch (actionsModificateurs(controleur->interface.evenement.key.keysym.mod)) {
    case AVEC_CTRL_MAJ:
        controleurClavierCtrlMaj(controleur);
        break;
    case AVEC_MAJ:
        controleurClavierMaj(controleur);
        break;
    case AVEC_CTRL:
        controleurClavierCtrl(controleur);
        break;
    default:
        clavierCommande(controleur, AVEC_RIEN);
        break;
    }
    return controleur->sortie;
}
