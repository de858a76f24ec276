// controleur/navigateur.cpp — Vorn2 dans une page web : le tour de boucle
// que le navigateur rappelle, la taille de la fenêtre prise sur le canevas,
// et les fonctions que la page appelle. Ce qui change l'état attend son tour
// dans la file des événements, derrière les touches et les clics déjà là.
// Construit seulement par Emscripten ; la page (web/page.js) fournit
// Module.vorn2Taille et les rappels Module.vorn2* ; Module.vorn2Cycle sert
// aux mesures.
#include "controleur/navigateur.h"

#include <SDL.h>        // SDL_PollEvent(), SDL_PushEvent(), SDL_SetWindowSize()
#include <emscripten.h> // EM_ASM, EM_ASM_INT, EMSCRIPTEN_KEEPALIVE, emscripten_get_now()

#include <algorithm> // std::min()
#include <cstring>   // std::strcmp()
#include <deque>
#include <string>
#include <utility> // std::move()
#include <vector>

#include "affichage/commandes.h" // commandesSouris(), BOUTONS_BAS
#include "affichage/trame.h"     // trameOublie()
#include "controleur/actions.h"  // curseurs, boutons du bas, molette de la chaîne
#include "controleur/controleur.h"
#include "controleur/simulation.h" // controleurEvenement(), controleurAffichage()
#include "controleur/souris.h"     // controleurRotatifMolette()
#include "modele/observables.h"    // observablesInitialise()
#include "modele/scenarios.h"      // ETATS_PREPARES
#include "modele/systeme.h"        // systemeDiverge()
#include "sauvegarde/instantane.h"

namespace
{

// Le contrôleur que servent les appels de la page, celui de la boucle.
controleur *actif = nullptr;

// Le tic de l'horloge prend SDL_USEREVENT sans l'enregistrer : les demandes
// de la page prennent le type suivant, que controleurEvenement ignore.
constexpr Uint32 EVENEMENT_PAGE = SDL_USEREVENT + 1;

enum genreDemande {
    DEMANDE_SOURIS,
    DEMANDE_VUE,
    DEMANDE_BOUTON_BAS,
    DEMANDE_CURSEUR,
    DEMANDE_LIEN,
    DEMANDE_CHARGE_LIEN,
    DEMANDE_IMAGE,
    DEMANDE_DONNEES,
};

struct demande {
    genreDemande genre;
    int entier;
    int y;
    double valeur;
    std::vector<uint8_t> octets;
};

// Une demande par événement EVENEMENT_PAGE de la file, dans le même ordre.
std::deque<demande> demandes;
// Les octets d'un lien, écrits par la page avant navigateurChargeLien.
std::vector<uint8_t> tampon;
// L'instantané remis à la page, gardé jusqu'au suivant.
std::vector<uint8_t> lien;

void pousse(demande d)
{
    demandes.push_back(std::move(d));
    SDL_Event evenement{};
    evenement.type = EVENEMENT_PAGE;
    if (SDL_PushEvent(&evenement) != 1)
        demandes.pop_back(); // file pleine : la demande est perdue comme un clic le serait
}

void sert(controleur *c, demande &d)
{
    switch (d.genre) {
    case DEMANDE_SOURIS:
        commandesSouris(&c->commandes, d.entier, d.y);
        break;
    case DEMANDE_VUE:
        (d.entier > 0 ? actionsMoletteChaine.plus : actionsMoletteChaine.moins)(c);
        break;
    case DEMANDE_BOUTON_BAS:
        if (d.entier >= 0 && d.entier < BOUTONS_BAS) {
            actionsBoutonsBas[d.entier](c);
            observablesInitialise(&c->observables); // comme tout clic au bas
        }
        break;
    case DEMANDE_CURSEUR:
        controleurChangeCurseur(c, d.entier, d.valeur);
        break;
    case DEMANDE_LIEN:
        if (systemeDiverge(&c->systeme) != 0) {
            lien.clear();
            EM_ASM({ Module.vorn2Lien(0, 0); });
            break;
        }
        lien = instantaneEcrit(&c->systeme, &c->observables, c->options.duree);
        EM_ASM({ Module.vorn2Lien($0, $1); }, lien.data(), static_cast<int>(lien.size()));
        break;
    case DEMANDE_CHARGE_LIEN: {
        std::string message;
        const statutInstantane statut =
            controleurChargeInstantane(c, d.octets.data(), d.octets.size(), &message);
        EM_ASM({ Module.vorn2LienCharge($0, UTF8ToString($1)); }, static_cast<int>(statut),
               message.c_str());
        break;
    }
    case DEMANDE_IMAGE:
        // Une trame de l'état montré, lue par la page avant que le navigateur
        // ne l'affiche : un canevas WebGL n'est lisible qu'à ce moment.
        controleurAffichage(c);
        EM_ASM({ Module.vorn2Image(); });
        break;
    case DEMANDE_DONNEES: {
        const std::string texte = instantaneDonnees(&c->systeme, c->options.duree);
        EM_ASM({ Module.vorn2Donnees(UTF8ToString($0)); }, texte.c_str());
        break;
    }
    }
}

// La fenêtre prend la taille du canevas affiché, comptée en pixels CSS : le
// panneau y garde la taille qu'il a sur le bureau quelle que soit la densité
// de l'écran, et grandit avec le zoom du navigateur. Le cycle suivant y voit
// un changement de taille et refait la disposition, comme sur le bureau.
void navigateurAjusteFenetre(controleur *controleur)
{
    const int largeur = EM_ASM_INT({ return Module.vorn2Taille ? Module.vorn2Taille(0) : 0; });
    const int hauteur = EM_ASM_INT({ return Module.vorn2Taille ? Module.vorn2Taille(1) : 0; });
    if (largeur <= 0 || hauteur <= 0) // page pas encore disposée, ou canevas caché
        return;
    int actuelleX = 0, actuelleY = 0;
    SDL_GetWindowSize(controleur->interface.fenetre, &actuelleX, &actuelleY);
    // La SDL remet aussi la fenêtre à sa taille quand le navigateur change
    // de taille ; ce tour la corrige avant le prochain cycle.
    if (actuelleX != largeur || actuelleY != hauteur)
        SDL_SetWindowSize(controleur->interface.fenetre, largeur, hauteur);
}

} // namespace

int navigateurTour(controleur *controleur)
{
    actif = controleur;
    navigateurAjusteFenetre(controleur);
    bool servi = false;
    // Comme la boucle bloquante : l'événement qui met sortie à 1 est le dernier.
    while (controleur->sortie == 0 && SDL_PollEvent(&controleur->interface.evenement) == 1) {
        servi = true;
        const Uint32 type = controleur->interface.evenement.type;
        if (type == EVENEMENT_PAGE) {
            if (!demandes.empty()) {
                demande d = std::move(demandes.front());
                demandes.pop_front();
                sert(controleur, d);
            }
            continue;
        }
        const double debut = emscripten_get_now();
        controleurEvenement(controleur);
        if (type == SDL_USEREVENT) // durée d'un cycle, en ms, pour la page de mesure
            EM_ASM(
                {
                    if (Module.vorn2Cycle)
                        Module.vorn2Cycle($0);
                },
                emscripten_get_now() - debut);
    }
    // La page relit ce qu'elle montre (curseurs, pause, titre).
    if (servi && controleur->sortie == 0)
        EM_ASM({
            if (Module.vorn2Tour)
                Module.vorn2Tour();
        });
    return controleur->sortie;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void navigateurTouche(int touche, int mod)
{
    SDL_Event evenement{};
    evenement.type = SDL_KEYDOWN;
    evenement.key.state = SDL_PRESSED;
    evenement.key.keysym.sym = touche;
    evenement.key.keysym.scancode = SDL_GetScancodeFromKey(touche);
    evenement.key.keysym.mod = static_cast<Uint16>(mod);
    SDL_PushEvent(&evenement);
}

EMSCRIPTEN_KEEPALIVE void navigateurArret()
{
    SDL_Event evenement{};
    evenement.type = SDL_QUIT;
    SDL_PushEvent(&evenement);
}

EMSCRIPTEN_KEEPALIVE int navigateurToucheUtile(int touche, int mod)
{
    return actionsTouche(actionsModificateurs(static_cast<Uint16>(mod)), touche) != nullptr;
}

EMSCRIPTEN_KEEPALIVE void navigateurSouris(int x, int y)
{
    pousse({DEMANDE_SOURIS, x, y, 0.0, {}});
}

EMSCRIPTEN_KEEPALIVE int navigateurRotatif(int x, int y)
{
    if (actif == nullptr)
        return 0;
    commandes panneau = actif->commandes;
    commandesSouris(&panneau, x, y);
    const rotatifAction *rotatif = controleurRotatifMolette(&panneau);
    return rotatif != nullptr && rotatif != &actionsMoletteChaine;
}

EMSCRIPTEN_KEEPALIVE void navigateurVue(int sens)
{
    pousse({DEMANDE_VUE, sens, 0, 0.0, {}});
}

EMSCRIPTEN_KEEPALIVE void navigateurBoutonBas(int bouton)
{
    pousse({DEMANDE_BOUTON_BAS, bouton, 0, 0.0, {}});
}

EMSCRIPTEN_KEEPALIVE int navigateurCurseurs()
{
    return CURSEURS;
}

EMSCRIPTEN_KEEPALIVE const char *navigateurCurseurNom(int curseur)
{
    return (curseur >= 0 && curseur < CURSEURS) ? actionsCurseurs[curseur].nom : "";
}

EMSCRIPTEN_KEEPALIVE const char *navigateurCurseurUnite(int curseur)
{
    return (curseur >= 0 && curseur < CURSEURS) ? actionsCurseurs[curseur].unite : "";
}

EMSCRIPTEN_KEEPALIVE double navigateurCurseurValeur(int curseur)
{
    return actif != nullptr ? controleurCurseurValeur(actif, curseur) : 0.0;
}

EMSCRIPTEN_KEEPALIVE double navigateurCurseurBorne(int curseur, int haute)
{
    return actif != nullptr ? controleurCurseurBorne(actif, curseur, haute != 0) : 0.0;
}

EMSCRIPTEN_KEEPALIVE void navigateurCurseur(int curseur, double valeur)
{
    pousse({DEMANDE_CURSEUR, curseur, 0, valeur, {}});
}

EMSCRIPTEN_KEEPALIVE int navigateurPause()
{
    return actif != nullptr && actif->options.modePause < 0;
}

EMSCRIPTEN_KEEPALIVE int navigateurPasParTic()
{
    return actif != nullptr ? actif->options.duree : 0;
}

EMSCRIPTEN_KEEPALIVE const char *navigateurEmplacement()
{
    return actif != nullptr ? actif->emplacement : "";
}

EMSCRIPTEN_KEEPALIVE const char *navigateurTitre()
{
    if (actif == nullptr)
        return "";
    for (int k = 0; k < NOMBRE_ETATS_PREPARES; k++)
        if (std::strcmp(ETATS_PREPARES[k].nom, actif->emplacement) == 0)
            return ETATS_PREPARES[k].titre;
    return "";
}

EMSCRIPTEN_KEEPALIVE const char *navigateurRendu()
{
    SDL_RendererInfo info;
    if (actif == nullptr || actif->graphique.rendu == nullptr ||
        SDL_GetRendererInfo(actif->graphique.rendu, &info) != 0 || info.name == nullptr)
        return "";
    return info.name;
}

EMSCRIPTEN_KEEPALIVE void navigateurDemandeLien()
{
    pousse({DEMANDE_LIEN, 0, 0, 0.0, {}});
}

EMSCRIPTEN_KEEPALIVE uint8_t *navigateurTampon(int taille)
{
    tampon.assign(taille > 0 ? static_cast<size_t>(taille) : 0, 0);
    return tampon.data();
}

EMSCRIPTEN_KEEPALIVE void navigateurChargeLien(int taille)
{
    // Pas plus que ce que le tampon a reçu.
    const size_t n = taille > 0 ? static_cast<size_t>(taille) : 0;
    pousse({DEMANDE_CHARGE_LIEN, 0, 0, 0.0,
            std::vector<uint8_t>(tampon.begin(), tampon.begin() + std::min(n, tampon.size()))});
}

EMSCRIPTEN_KEEPALIVE void navigateurDemandeImage()
{
    pousse({DEMANDE_IMAGE, 0, 0, 0.0, {}});
}

EMSCRIPTEN_KEEPALIVE void navigateurDemandeDonnees()
{
    pousse({DEMANDE_DONNEES, 0, 0, 0.0, {}});
}

EMSCRIPTEN_KEEPALIVE int navigateurRefaitRendu()
{
    if (actif == nullptr)
        return 0;
    graphiqueSuppression(&actif->graphique);
    graphiqueInitialisation(&actif->graphique, &actif->interface, actif->options.fond);
    trameOublie(&actif->trame);
    return actif->graphique.rendu != nullptr;
}
}
