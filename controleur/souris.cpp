// controleur/souris.cpp — la souris agit selon la zone de la fenêtre où le
// dernier tic l'a vue : chaîne, colonne de droite ou rangée du bas.
#include "controleur/souris.h"

#include "affichage/commandes.h"
#include "affichage/projection.h"
#include "controleur/clavier.h"
#include "controleur/controleur.h"
#include "modele/enregistrement.h"
#include "modele/changement.h"
#include "modele/moteurs.h"
#include "modele/observables.h"
#include "modele/parametres.h" // modes nommés
#include "modele/systeme.h"

// Zones de la fenêtre, telles que les reçoivent les commandes de zone.
constexpr int ZONE_CHAINE = 0;
constexpr int ZONE_ROTATIFS = 1; // colonne des rotatifs (clic) ou toute la droite (molette)
constexpr int ZONE_LUMIERES = 2;
constexpr int ZONE_BAS = 3;

// Rotation du point de vue par pixel de glissé (rad).
constexpr double ANGLE_PAR_PIXEL = 0.0031;

int controleurBouton(controleur *controleur, int etat)
{
    controleur->appui = etat;
    if (etat != 1)
        return 0;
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
    return 0;
}

static void sourisBoutonDroite(controleur *controleur)
{
    systeme *systeme = &controleur->systeme;
    moteurs *moteurs = &controleur->systeme.moteurs;
    switch (commandesBoutonDroite(&controleur->commandes)) {
    case 0:
        changeLibreFixe(systeme, LIMITES_PERIODIQUES);
        break;
    case 1:
        changeLibreFixe(systeme, EXTREMITES_LIBRES);
        break;
    case 2:
        changeLibreFixe(systeme, EXTREMITES_FIXES);
        break;
    case 3:
        changeLibreFixe(systeme, PREMIER_FIXE_DERNIER_LIBRE);
        break;
    case 4:
        changeModeDissipation(systeme, DISSIPATION_UNIFORME);
        break;
    case 5:
        changeModeDissipation(systeme, DISSIPATION_NULLE);
        break;
    case 6:
        changeModeDissipation(systeme, DISSIPATION_ABSORBANTE);
        break;
    case 7:
        moteursInitialiseEtatJosephson(moteurs, 1);
        break;
    case 8:
        moteursInitialiseEtatJosephson(moteurs, 0);
        break;
    case 9:
        moteursSensCourant(moteurs, 1);
        break;
    case 10:
        moteursSensCourant(moteurs, -1);
        break;
    case 11:
        moteursChangeGenerateur(moteurs, GENERATEUR_ETEINT);
        break;
    case 12:
        moteursChangeGenerateur(moteurs, GENERATEUR_SINUS);
        break;
    case 13:
        moteursChangeGenerateur(moteurs, GENERATEUR_CARRE);
        break;
    case 14:
        moteursChangeGenerateur(moteurs, GENERATEUR_IMPULSION);
        break;
    case 15:
        changeFluxon(systeme, 1);
        break;
    case 16:
        changeFluxon(systeme, -1);
        break;
    default: // entre deux boutons
        break;
    }
}

static void sourisBoutonBas(controleur *controleur)
{
    // Emplacements préparés des quatre derniers boutons, qu'aucune commande n'écrit.
    static const char *const prepares[] = {"aaa", "bbb", "ccc", "ddd"};
    projection *vue = &controleur->projection;
    const int bouton = commandesBoutonBas(&controleur->commandes);
    switch (bouton) {
    case 0:
        vue->rotation = 3;
        break;
    case 1:
        vue->rotation = 1;
        break;
    case 2:
        vue->rotation = 0;
        break;
    case 3:
        vue->rotation = -1;
        break;
    case 4:
        vue->rotation = -3;
        break;
    case 5:
        controleurChangeDuree(controleur, 0.32f);
        break;
    case 6:
        controleurChangeDuree(controleur, 0.91f);
        break;
    case 7:
        controleurChangeModePause(controleur);
        break;
    case 8:
        controleurChangeDuree(controleur, -1); // retour à 100
        break;
    case 9:
        controleurChangeDuree(controleur, 1.1f);
        break;
    case 10:
        controleurChangeDuree(controleur, 3.1f);
        break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        controleurInitialisePosition(controleur, bouton - 10);
        break;
    case 17:
    case 18:
    case 19:
    case 20:
        controleurChargement(controleur, prepares[bouton - 17]);
        break;
    default: // entre deux boutons
        break;
    }
}

int controleurBoutonZone(controleur *controleur, int zone)
{
    if (zone == ZONE_LUMIERES)
        sourisBoutonDroite(controleur);
    else if (zone == ZONE_BAS)
        sourisBoutonBas(controleur);
    // Chaîne et colonne des rotatifs : un clic n'y fait rien.
    return 1;
}

int controleurMouvement(controleur *controleur)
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
    return 0;
}

int controleurMolette(controleur *controleur)
{
    const commandes *panneau = &controleur->commandes;
    if (panneau->sourisX > panneau->limiteDroite)
        controleurMoletteZone(controleur, ZONE_ROTATIFS);
    else if (panneau->sourisY > panneau->limiteBas)
        controleurMoletteZone(controleur, ZONE_BAS);
    else
        controleurMoletteChaine(controleur);
    return 0;
}

int controleurMoletteZone(controleur *controleur, int zone)
{
    // Un cran par événement, quelle que soit la quantité tournée.
    const Sint32 cran = controleur->interface.evenement.wheel.y;
    if (cran == 0)
        return 0;
    const float facteur = cran > 0 ? 1.1f : 0.91f;
    systeme *systeme = &controleur->systeme;
    moteurs *moteurs = &controleur->systeme.moteurs;
    if (zone == ZONE_ROTATIFS) {
        switch (commandesRotatifDroite(&controleur->commandes)) {
        case 0:
            changeCouplage(systeme, facteur);
            break;
        case 1:
            changeDissipation(systeme, facteur);
            break;
        case 2:
            moteursChangeCourant(moteurs, facteur);
            break;
        case 3:
            moteursChangeAmplitude(moteurs, facteur);
            break;
        case 4:
            moteursChangeFrequence(moteurs, facteur);
            break;
        default:
            break;
        }
    } else if (zone == ZONE_BAS) {
        switch (commandesRotatifBas(&controleur->commandes)) {
        case 0:
        case 1:
            controleurMoletteChaine(controleur); // la taille de la vue, ses propres facteurs
            break;
        case 2:
        case 3:
            controleurChangeDuree(controleur, facteur);
            break;
        default:
            break;
        }
    }
    return 0;
}

int controleurMoletteChaine(controleur *controleur)
{
    const Sint32 cran = controleur->interface.evenement.wheel.y;
    if (cran > 0)
        projectionChangeTaille(&controleur->projection, 1.03f);
    else if (cran < 0)
        projectionChangeTaille(&controleur->projection, 0.97f);
    return 0;
}

int controleurInitialisePosition(controleur *controleur, int motif)
{
    systeme *systeme = &controleur->systeme;
    changeDephasage(systeme, 0); // plus aucune torsion au premier lien
    changeLibreFixe(systeme, EXTREMITES_LIBRES);
    systemeInitialisePosition(systeme, motif);
    return 0;
}
