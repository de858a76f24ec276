// controleur/souris.cpp — la souris agit selon la zone de la fenêtre où le
// dernier tic l'a vue : chaîne, colonne de droite ou rangée du bas ; le
// bouton ou le rotatif survolé prend son action dans controleur/actions.
#include "controleur/souris.h"

#include <SDL.h> // Sint32, SDL_MouseMotionEvent

#include "affichage/commandes.h"   // limites des zones, tests de survol
#include "affichage/projection.h"  // projectionChangePsi(), projectionChangePhi()
#include "controleur/actions.h"    // tables des boutons et des rotatifs
#include "controleur/controleur.h" // commandes, interface.evenement, appui
#include "modele/observables.h"    // observablesInitialise()

// Zones de la fenêtre, telles que les reçoivent les commandes de zone.
constexpr int ZONE_CHAINE = 0;
constexpr int ZONE_ROTATIFS = 1; // colonne des rotatifs : un clic n'y fait rien
constexpr int ZONE_LUMIERES = 2;
constexpr int ZONE_BAS = 3;

// Rotation du point de vue par pixel de glissé (rad).
constexpr double ANGLE_PAR_PIXEL = 0.0031;

void controleurBouton(controleur *controleur, int etat)
{
    controleur->appui = etat;
    if (etat != 1)
        return;
    // Le clic agit là où le dernier tic a vu la souris, pas aux coordonnées
    // de l'événement ; tous les boutons se valent.
    const commandes *panneau = &controleur->commandes;
    if (panneau->sourisX > panneau->limiteDroite) {
        if (panneau->sourisX > panneau->limiteBoutons)
            controleurBoutonZone(controleur, ZONE_LUMIERES);
        else
            controleurBoutonZone(controleur, ZONE_ROTATIFS);
    } else if (panneau->sourisY > panneau->limiteBas) {
        controleurBoutonZone(controleur, ZONE_BAS);
        // Même entre deux boutons : les courbes repartent à plat.
        observablesInitialise(&controleur->observables);
    } else {
        controleurBoutonZone(controleur, ZONE_CHAINE);
    }
}

// L'action d'un bouton sous la souris ; entre deux boutons (-1), rien.
static void sourisBouton(controleur *controleur, const actionFonction *actions, int nombre,
                         int bouton)
{
    if (bouton >= 0 && bouton < nombre)
        actions[bouton](controleur);
}

// Un cran par événement, quelle que soit la quantité tournée ; rien sans cran.
static void sourisCran(controleur *controleur, const rotatifAction *rotatif)
{
    const Sint32 cran = controleur->interface.evenement.wheel.y;
    if (cran > 0)
        rotatif->plus(controleur);
    else if (cran < 0)
        rotatif->moins(controleur);
}

void controleurBoutonZone(controleur *controleur, int zone)
{
    const commandes *panneau = &controleur->commandes;
    if (zone == ZONE_LUMIERES)
        sourisBouton(controleur, actionsBoutonsDroite, BOUTONS_DROITE,
                     commandesBoutonDroite(panneau));
    else if (zone == ZONE_BAS)
        sourisBouton(controleur, actionsBoutonsBas, BOUTONS_BAS, commandesBoutonBas(panneau));
    // Chaîne et colonne des rotatifs : un clic n'y fait rien.
}

void controleurMouvement(controleur *controleur)
{
    const commandes *panneau = &controleur->commandes;
    // Limites strictes ; l'appui a pu commencer ailleurs, sur le panneau.
    if (controleur->appui == 1 && panneau->sourisX < panneau->limiteDroite &&
        panneau->sourisY < panneau->limiteBas) {
        const SDL_MouseMotionEvent &mouvement = controleur->interface.evenement.motion;
        projectionChangePsi(&controleur->projection,
                            static_cast<float>(-ANGLE_PAR_PIXEL * mouvement.xrel));
        projectionChangePhi(&controleur->projection,
                            static_cast<float>(ANGLE_PAR_PIXEL * mouvement.yrel));
    }
}

const rotatifAction *controleurRotatifMolette(const commandes *panneau)
{
    if (panneau->sourisX > panneau->limiteDroite) {
        const int rotatif = commandesRotatifDroite(panneau);
        return (rotatif >= 0 && rotatif < ROTATIFS) ? &actionsRotatifsDroite[rotatif] : nullptr;
    }
    if (panneau->sourisY > panneau->limiteBas) {
        const int rotatif = commandesRotatifBas(panneau);
        return (rotatif >= 0 && rotatif < ROTATIFS_BAS) ? &actionsRotatifsBas[rotatif] : nullptr;
    }
    return &actionsMoletteChaine;
}

void controleurMolette(controleur *controleur)
{
    const rotatifAction *rotatif = controleurRotatifMolette(&controleur->commandes);
    if (rotatif != nullptr)
        sourisCran(controleur, rotatif);
}
