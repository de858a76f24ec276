// controleur/controleur.cpp — construction ordonnée de tout l'état du
// programme et sa destruction dans l'ordre inverse des ressources SDL.
#include "controleur/controleur.h"

#include <SDL.h> // SDL_GetWindowSize(), SDL_PumpEvents(), SDL_GetMouseState()

#include <cstdio>  // snprintf()
#include <cstdlib> // exit()

#include "affichage/capteurs.h"
#include "affichage/commandes.h"
#include "affichage/fenetre.h" // FENETRE_LARGEUR, FENETRE_HAUTEUR
#include "affichage/graphe.h"
#include "affichage/projection.h"
#include "controleur/horloge.h"
#include "dessin/graphique.h"
#include "modele/changement.h"
#include "modele/console.h" // consoleErreur()
#include "modele/observables.h"
#include "modele/parametres.h" // modes nommés
#include "modele/systeme.h"
#include "sauvegarde/enregistrement.h"

// La SDL, la fenêtre ou le rendu manque : leurs fonctions ont écrit leur
// message ; on libère ce qui existe sans rien ajouter et on s'arrête.
[[noreturn]] static void controleurAbandon(controleur *controleur, bool fenetre)
{
    systemeSuppression(&controleur->systeme);
    grapheSuppression(&controleur->graphe);
    if (fenetre)
        interfaceSuppression(&controleur->interface);
    sdlSortie(); // aussi après un SDL_Init manqué, qui peut en avoir ouvert une partie
    std::exit(1);
}

int donneesControleur(controleur *controleur)
{
    controleur->sortie = 0;
    controleur->appui = 0;
    controleur->divergence = 0;
    controleur->emplacement[0] = '\0';

    consoleErreur(" Initialisation du système\n");
    const options *o = &controleur->options;
    systemeInitialise(&controleur->systeme, o->dt, o->nombre, o->equation, o->soliton);

    consoleErreur(" Création du système\n");
    // Sans mémoire pour la chaîne (message déjà écrit), rien à simuler.
    if (systemeCreation(&controleur->systeme) != 0)
        std::exit(EXIT_FAILURE);
    changeModeDissipation(&controleur->systeme, DISSIPATION_UNIFORME);
    changeModeDissipation(&controleur->systeme, DISSIPATION_NULLE);
    changeCouplageDernier(&controleur->systeme);
    systemeInitialisePosition(&controleur->systeme, 9);

    consoleErreur(" Initialisation du graphe\n");
    controleur->graphe.support = controleur->options.support;

    consoleErreur(" Création du graphe\n");
    grapheCreation(&controleur->graphe);
    // La fenêtre n'existe pas encore : les courbes et la projection sont
    // disposées pour sa taille de création.
    capteursInitialise(&controleur->capteurs);
    capteursChangeFenetre(&controleur->capteurs, FENETRE_LARGEUR, FENETRE_HAUTEUR);
    projectionInitialise(&controleur->projection);

    consoleErreur(" Initialisation SDL\n");
    if (sdlInitialisation() != 0)
        controleurAbandon(controleur, false);
    if (interfaceInitialisation(&controleur->interface) != 0)
        controleurAbandon(controleur, false);
    // Le statut mêle le rendu et les images ; seule l'absence de rendu arrête.
    graphiqueInitialisation(&controleur->graphique, &controleur->interface,
                            controleur->options.fond);
    if (controleur->graphique.rendu == nullptr)
        controleurAbandon(controleur, true);

    consoleErreur(" Initialisation des commmandes\n");
    int largeur = 0, hauteur = 0;
    SDL_GetWindowSize(controleur->interface.fenetre, &largeur, &hauteur);
    controleur->graphique.fenetreX = largeur;
    controleur->graphique.fenetreY = hauteur;
    commandesInitialise(&controleur->commandes, largeur, hauteur);
    // Le panneau doit savoir où est la souris avant le premier événement.
    SDL_PumpEvents();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    commandesSouris(&controleur->commandes, x, y);

    consoleErreur(" Initialisation horloge SDL\n");
    horlogeCreation(&controleur->horloge); // en dernier : les tics supposent tout construit

    return 0;
}

int controleurDestruction(controleur *controleur)
{
    consoleErreur("Suppression du système\n");
    systemeSuppression(&controleur->systeme);

    consoleErreur("Suppression du graphe\n");
    grapheSuppression(&controleur->graphe);

    consoleErreur("Suppression de l'horloge\n");
    horlogeSuppression(&controleur->horloge);

    consoleErreur("Suppression du rendu\n");
    graphiqueSuppression(&controleur->graphique); // les textures partent avec le rendu

    consoleErreur("Suppression de la fenêtre\n");
    interfaceSuppression(&controleur->interface);

    consoleErreur("Sortie de la SDL\n");
    sdlSortie();

    return 0;
}

// Une chaîne divergée ne revient pas d'elle-même : on le dit une fois, avec
// ce qui la ramène, et de nouveau seulement après un retour à des angles finis.
static void controleurDivergence(controleur *controleur)
{
    const int divergence = systemeDiverge(&controleur->systeme);
    if (divergence != 0 && controleur->divergence == 0)
        consoleErreur("La chaîne a divergé : ses angles ne sont plus des nombres finis. "
                      "Les positions initiales du panneau (ou un chargement) la ramènent.\n");
    controleur->divergence = divergence;
}

void controleurEvolution(controleur *controleur)
{
    systemeEvolution(&controleur->systeme, controleur->options.duree);
    observablesEvolution(&controleur->observables, &controleur->systeme);
    controleurDivergence(controleur);
}

statutEnregistrement controleurChargement(controleur *controleur, const char *nom,
                                          std::vector<surchargeLigne> *surcharges)
{
    systeme *systeme = &controleur->systeme;
    chargement ch;
    enregistrementOuverture(&ch, nom);
    ch.surcharges = surcharges;
    const statutEnregistrement parametres = enregistrementLectureParametres(&ch, systeme);
    if (parametres != ENREGISTREMENT_FICHIER) {
        // Les points projetés suivent la chaîne refaite : ils sont annoncés
        // avec elle.
        enregistrementSuppression(systeme);
        consoleErreur("Suppression du graphe\n");
        grapheSuppression(&controleur->graphe);
        // Sans mémoire pour la nouvelle chaîne (message déjà écrit), rien à simuler.
        if (enregistrementCreation(&ch, systeme) != ENREGISTREMENT_FAIT)
            std::exit(EXIT_FAILURE);
        consoleErreur(" Création du graphe\n");
        grapheCreation(&controleur->graphe);
    }
    const statutEnregistrement positions = enregistrementLecturePositions(&ch, systeme);
    // Les paramètres lus, la chaîne est celle de l'emplacement.
    if (parametres != ENREGISTREMENT_FICHIER)
        std::snprintf(controleur->emplacement, sizeof controleur->emplacement, "%s", nom);
    return positions == ENREGISTREMENT_FICHIER ? positions : parametres;
}

statutInstantane controleurChargeInstantane(controleur *controleur, const uint8_t *octets,
                                            size_t taille, std::string *message)
{
    systeme nouveau{};
    observables historiques{};
    int pasParTic = 0;
    const statutInstantane statut =
        instantaneLit(octets, taille, &nouveau, &historiques, &pasParTic, message);
    if (statut != INSTANTANE_FAIT)
        return statut;
    // L'ancienne chaîne rendue sans l'annoncer : ce n'est pas un chargement
    // d'emplacement, et les points projetés, d'une taille fixe, restent.
    chaineSuppression(&controleur->systeme.chaine);
    controleur->systeme = nouveau;
    controleur->observables = historiques;
    controleur->options.duree = pasParTic;
    controleur->options.modePause = -1;
    controleur->divergence = 0;
    std::snprintf(controleur->emplacement, sizeof controleur->emplacement, "%s", EMPLACEMENT_LIEN);
    trameOublie(&controleur->trame);
    return statut;
}
