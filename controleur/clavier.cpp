// controleur/clavier.cpp — une touche enfoncée devient une commande : Maj et
// Ctrl choisissent l'enregistrement, sans eux la touche vaut sa commande.
#include "controleur/clavier.h"

#include <SDL.h> // SDL_Keycode, SDLK_*, KMOD_*

#include <cstdio> // fprintf()

#include "affichage/graphe.h"
#include "affichage/projection.h"
#include "controleur/controleur.h"
#include "modele/enregistrement.h"
#include "controleur/simulation.h"
#include "modele/changement.h"
#include "modele/parametres.h" // PARAMETRE_DUREE, modes nommés
#include "modele/moteurs.h"
#include "modele/numerique.h"
#include "modele/observables.h"

// Seules les lettres a..z désignent un emplacement enregistré.
static bool clavierLettre(SDL_Keycode touche)
{
    return touche >= SDLK_a && touche <= SDLK_z;
}

static SDL_Keycode clavierTouche(const controleur *controleur)
{
    return controleur->interface.evenement.key.keysym.sym;
}

int controleurClavierCtrlMaj(controleur *controleur)
{
    const SDL_Keycode touche = clavierTouche(controleur);
    if (!clavierLettre(touche))
        return 0;
    const char nom[2] = {static_cast<char>(touche), '\0'};
    std::fprintf(stderr, "Sauvegarde du système\n");
    enregistrementSauvegarde(&controleur->systeme, nom);
    return 1;
}

// Chargement d'un emplacement ; les historiques repartent de zéro, que la
// lecture ait réussi ou non.
static int clavierChargement(controleur *controleur, const char *nom)
{
    controleurChargement(controleur, nom);
    observablesInitialise(&controleur->observables);
    return 1;
}

int controleurClavierMaj(controleur *controleur)
{
    const SDL_Keycode touche = clavierTouche(controleur);
    if (!clavierLettre(touche))
        return 0;
    const char nom[2] = {static_cast<char>(touche), '\0'};
    return clavierChargement(controleur, nom);
}

int controleurClavierCtrl(controleur *controleur)
{
    const SDL_Keycode touche = clavierTouche(controleur);
    if (!clavierLettre(touche))
        return 0;
    // Les emplacements préparés doublent la lettre : "aa" pour a.
    const char nom[3] = {static_cast<char>(touche), static_cast<char>(touche), '\0'};
    return clavierChargement(controleur, nom);
}

// Touches sans Maj ni Ctrl ; les facteurs sont des float, non réciproques.
static void clavierCommande(controleur *controleur)
{
    systeme *systeme = &controleur->systeme;
    moteurs *moteurs = &controleur->systeme.moteurs;
    switch (clavierTouche(controleur)) {
    case SDLK_BACKSPACE:
    case SDLK_SPACE:
        controleurChangeModePause(controleur);
        break;
    case SDLK_RETURN:
        controleurEvolution(controleur); // un cycle, même en pause
        break;
    case SDLK_ESCAPE:
    case SDLK_F4:
        controleurAfficheSouris(controleur);
        break;

    case SDLK_a:
        changeCouplage(systeme, 1.1f);
        break;
    case SDLK_q:
        changeCouplage(systeme, 0.91f);
        break;
    case SDLK_z:
        changeMasse(systeme, 1.7f);
        break;
    case SDLK_s:
        changeMasse(systeme, 0.59f);
        break;
    case SDLK_d:
        changeDissipation(systeme, 1.3f);
        break;
    case SDLK_e:
        changeDissipation(systeme, 0.77f);
        break;
    case SDLK_r:
        changeModeDissipation(systeme, DISSIPATION_NULLE);
        break;
    case SDLK_f:
        changeModeDissipation(systeme, DISSIPATION_UNIFORME);
        break;
    case SDLK_v:
        changeModeDissipation(systeme, DISSIPATION_ABSORBANTE);
        break;
    case SDLK_t:
        changeGravitation(systeme, 1.3f);
        break;
    case SDLK_g:
        changeGravitation(systeme, 0.77f);
        break;
    case SDLK_y:
        changeFluxon(systeme, 1);
        break;
    case SDLK_h:
        changeFluxon(systeme, -1);
        break;

    case SDLK_w:
        changeLibreFixe(systeme, LIMITES_PERIODIQUES);
        break;
    case SDLK_x:
        changeLibreFixe(systeme, EXTREMITES_LIBRES);
        break;
    case SDLK_c:
        changeLibreFixe(systeme, EXTREMITES_FIXES);
        break;
    case SDLK_n:
        changeLibreFixe(systeme, PREMIER_FIXE_DERNIER_LIBRE);
        break;
    case SDLK_b:
        std::fprintf(stderr, "Commande désactivée depuis Vorn 1.4.1");
        break;

    case SDLK_u:
        moteursChangeAmplitude(moteurs, 1.1f);
        break;
    case SDLK_j:
        moteursChangeAmplitude(moteurs, 0.91f);
        break;
    case SDLK_p:
        moteursChangeFrequence(moteurs, 1.1f);
        break;
    case SDLK_m:
        moteursChangeFrequence(moteurs, 0.91f);
        break;
    case SDLK_o:
        moteursChangeGenerateur(moteurs, GENERATEUR_BASCULE);
        break;
    case SDLK_l:
        moteursChangeGenerateur(moteurs, GENERATEUR_CARRE);
        break;
    case SDLK_i:
        moteursChangeGenerateur(moteurs, GENERATEUR_IMPULSION);
        break;
    case SDLK_RIGHT:
        moteursInitialiseEtatJosephson(moteurs, 1);
        break;
    case SDLK_LEFT:
        moteursInitialiseEtatJosephson(moteurs, -1);
        break;
    case SDLK_UP:
        moteursChangeCourant(moteurs, 1.1f);
        break;
    case SDLK_DOWN:
        moteursChangeCourant(moteurs, 0.91f);
        break;

    case SDLK_F1:
    case SDLK_F7:
        projectionAffiche(&controleur->projection);
        break;
    case SDLK_F2:
        observablesAffiche(&controleur->observables);
        break;
    case SDLK_F5:
        observablesAfficheEnergie(systeme);
        break;
    case SDLK_F6:
        moteursAfficheChrono(moteurs);
        break;
    case SDLK_F8:
        grapheChangeSupport(&controleur->graphe);
        break;

    case SDLK_F9:
        controleurChangeDuree(controleur, 0.32f);
        break;
    case SDLK_F10:
    case SDLK_KP_MINUS:
        controleurChangeDuree(controleur, 0.91f);
        break;
    case SDLK_F11:
    case SDLK_KP_PLUS:
        controleurChangeDuree(controleur, 1.1f);
        break;
    case SDLK_F12:
        controleurChangeDuree(controleur, 3.1f);
        break;

    default: // k, F3, chiffres, + et - du clavier principal… : rien
        break;
    }
}

int controleurClavier(controleur *controleur)
{
    // Alt, GUI, Verr. maj. et Verr. num. ne comptent pas.
    const Uint16 mod = controleur->interface.evenement.key.keysym.mod;
    const bool maj = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    if (maj && ctrl)
        controleurClavierCtrlMaj(controleur);
    else if (maj)
        controleurClavierMaj(controleur);
    else if (ctrl)
        controleurClavierCtrl(controleur);
    else
        clavierCommande(controleur);
    return controleur->sortie;
}

int controleurChangeModePause(controleur *controleur)
{
    controleur->options.modePause = -controleur->options.modePause;
    return 0;
}

int controleurChangeDuree(controleur *controleur, float facteur)
{
    int &duree = controleur->options.duree;
    if (facteur < 0) {
        duree = PARAMETRE_DUREE.defaut;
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
        if (duree > PARAMETRE_DUREE.maximum) {
            std::fprintf(stderr, "duree maximale atteinte, ");
            duree = PARAMETRE_DUREE.maximum;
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
