// controleur/simulation.cpp — boucle d'événements bloquante et cycle de
// simulation : mise à jour de la vue, évolution, puis dessin.
#include "controleur/simulation.h"

#include <SDL.h> // SDL_WaitEvent(), SDL_GetWindowSize(), SDL_GetMouseState()

#include "affichage/capteurs.h"
#include "affichage/commandes.h"
#include "affichage/projection.h"
#include "affichage/trame.h"
#include "controleur/clavier.h"
#include "controleur/controleur.h"
#include "controleur/souris.h"
#include "dessin/dessinCapteurs.h"
#include "dessin/dessinChaine.h"
#include "dessin/dessinCommandes.h"
#include "dessin/graphique.h"
#include "modele/observables.h"
#include "modele/systeme.h"

// Angle de psi ajouté à chaque tic par unité de rotation automatique (rad).
constexpr double FACTEUR_ROTATION = 0.00733;

int controleurSimulationGraphique(controleur *controleur)
{
    do {
        // Un échec de l'attente ne distribue rien ; on attend de nouveau.
        if (SDL_WaitEvent(&controleur->interface.evenement) == 1)
            controleurEvenement(controleur);
    } while (controleur->sortie == 0);
    return 0;
}

int controleurEvenement(controleur *controleur)
{
    switch (controleur->interface.evenement.type) {
    case SDL_QUIT:
        controleur->sortie = 1;
        break;
    case SDL_KEYDOWN:
        controleurClavier(controleur);
        break;
    case SDL_MOUSEMOTION:
        controleurMouvement(controleur);
        break;
    case SDL_MOUSEBUTTONDOWN:
        controleurBouton(controleur, 1);
        break;
    case SDL_MOUSEBUTTONUP:
        controleurBouton(controleur, 0);
        break;
    case SDL_MOUSEWHEEL:
        controleurMolette(controleur);
        break;
    case SDL_USEREVENT:
        controleurCycle(controleur);
        break;
    case SDL_WINDOWEVENT:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // La fenêtre a pu perdre ce qu'elle montrait : le tic suivant la redessine.
        trameOublie(&controleur->trame);
        break;
    default:
        break;
    }
    return controleur->sortie;
}

int controleurCycle(controleur *controleur)
{
    // Les périodes échues pendant le cycle donnent un seul tic, à sa fin.
    horlogeDebutCycle(&controleur->horloge);
    controleurMiseAJour(controleur);
    if (controleur->options.modePause > 0)
        controleurEvolution(controleur);
    // Rien de changé à l'écran depuis la dernière trame : ni dessin ni présentation.
    if (trameAFaire(&controleur->trame, &controleur->graphe, &controleur->commandes,
                    &controleur->capteurs, controleur->graphique.fenetreX,
                    controleur->graphique.fenetreY))
        controleurAffichage(controleur);
    horlogeFinCycle(&controleur->horloge);
    return controleur->sortie;
}

int controleurMiseAJour(controleur *controleur)
{
    projection *vue = &controleur->projection;
    if (vue->rotation != 0)
        projectionChangePsi(vue, static_cast<float>(vue->rotation * FACTEUR_ROTATION));

    graphique *graphique = &controleur->graphique;
    int largeur = graphique->fenetreX, hauteur = graphique->fenetreY;
    SDL_GetWindowSize(controleur->interface.fenetre, &largeur, &hauteur);
    // Une taille nulle (fenêtre réduite) n'est pas retenue : la dernière
    // disposition reste jusqu'à une taille utilisable.
    if ((largeur != graphique->fenetreX || hauteur != graphique->fenetreY) && largeur > 0 &&
        hauteur > 0) {
        graphique->fenetreX = largeur;
        graphique->fenetreY = hauteur;
        projectionChangeFenetre(vue, largeur, hauteur);
        commandesInitialise(&controleur->commandes, largeur, hauteur);
        capteursChangeFenetre(&controleur->capteurs, largeur, hauteur);
    }

    SDL_PumpEvents();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    commandesSouris(&controleur->commandes, x, y);

    projectionCalcule(&controleur->systeme, vue, &controleur->graphe);
    capteursActualise(&controleur->observables, &controleur->capteurs);
    commandesActualise(&controleur->systeme, vue, &controleur->commandes, controleur->options.duree,
                       controleur->options.modePause);
    return controleur->sortie;
}

int controleurAffichage(controleur *controleur)
{
    graphique *graphique = &controleur->graphique;
    // Le fond copié sur toute la fenêtre efface aussi la trame précédente.
    graphiqueCommandes(graphique, &controleur->commandes);
    graphiqueCapteurs(graphique, &controleur->capteurs);
    graphiqueDebutScene(graphique, &controleur->commandes, &controleur->capteurs);
    switch (controleur->graphe.support) {
    case 0:
        graphiqueChaine(graphique, &controleur->graphe);
        break;
    case 1:
        graphiqueSupportFilaire(graphique, &controleur->graphe);
        break;
    default:
        graphiqueSupportFaces(graphique, &controleur->graphe);
        break;
    }
    graphiqueFinScene(graphique);
    graphiquePresente(graphique);
    return controleur->sortie;
}
