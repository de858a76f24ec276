// mesure/image.cpp — la commande image (voir l'en-tête). Tout passe par le
// contrôleur : construction (donneesControleur), chargement, Entrée
// (controleurEvolution), un tic (controleurCycle), démontage.
#include "mesure/image.h"

#include <SDL.h> // SDL_SetHint(), SDL_SetWindowSize(), SDL_RenderReadPixels()

#include <cstdlib>    // setenv()
#include <filesystem> // current_path() du message
#include <memory>     // std::unique_ptr
#include <string>

#include "affichage/fenetre.h"     // FENETRE_LARGEUR, FENETRE_HAUTEUR
#include "controleur/controleur.h" // donneesControleur(), controleurEvolution(), controleurChargement()
#include "controleur/simulation.h" // controleurCycle()
#include "mesure/depart.h"
#include "mesure/deroulement.h"
#include "mesure/execution.h"
#include "mesure/fichier.h"
#include "mesure/mots.h"
#include "mesure/png.h"
#include "mesure/statuts.h"     // MESURE_*
#include "modele/observables.h" // observablesInitialise()

namespace
{

struct chargementFenetre {
    controleur *c;
    const char *nom;
    std::vector<surchargeLigne> *surcharges;
};

// Ce que fait une touche de chargement : l'état relu avec ses points
// projetés (les lignes surchargées lues dans leurs mots), puis les
// historiques remis à zéro.
statutEnregistrement chargeCommeLaTouche(void *contexte)
{
    chargementFenetre *l = static_cast<chargementFenetre *>(contexte);
    const statutEnregistrement statut = controleurChargement(l->c, l->nom, l->surcharges);
    observablesInitialise(&l->c->observables);
    return statut;
}

// Les six images du programme, toutes chargées : sans elles, l'image de la
// fenêtre ne serait qu'un fond noir.
bool imagesChargees(const graphique *g)
{
    return g->imageFond != nullptr && g->mobile != nullptr && g->lumiereVerte != nullptr &&
           g->lumiereRouge != nullptr && g->lumiereOrange != nullptr && g->lumiereJaune != nullptr;
}

} // namespace

int imageFenetre(const reglages *r, std::vector<unsigned char> *pixels, int *largeur, int *hauteur,
                 deroulement *d)
{
    // Sans écran : fenêtre du pilote factice, rendu logiciel (le repli du
    // programme quand le rendu accéléré manque).
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
        mesureMessage(std::string("la SDL ne démarre pas : ") + SDL_GetError());
        return MESURE_ECHOUEE;
    }
    std::unique_ptr<controleur> c(new controleur());
    c->options = r->options; // en pause, comme avec modePause -1
    donneesControleur(c.get());

    const int l = r->largeur > 0 ? r->largeur : FENETRE_LARGEUR;
    const int h = r->hauteur > 0 ? r->hauteur : FENETRE_HAUTEUR;
    // La fenêtre agrandie par l'utilisateur : le tic suivant refait la disposition.
    if (l != FENETRE_LARGEUR || h != FENETRE_HAUTEUR)
        SDL_SetWindowSize(c->interface.fenetre, l, h);

    int statut = MESURE_REUSSIE;
    std::string erreur;
    if (!imagesChargees(&c->graphique)) {
        std::error_code e;
        erreur = "les images du programme (vorn.bmp, mobile.bmp, lumiereVerte.bmp, "
                 "lumiereRouge.bmp, lumiereJaune.bmp, lumiereOrange.bmp) manquent ou ne se "
                 "lisent pas dans « " +
                 std::filesystem::current_path(e).string() +
                 " » : lancer l'outil dans le répertoire de données du programme, ou donner "
                 "repertoire";
        statut = MESURE_REFUSEE;
    }
    std::vector<surchargeLigne> surcharges = r->surcharges;
    if (statut == MESURE_REUSSIE && !r->etat.empty()) {
        chargementFenetre chargement{c.get(), r->etat.c_str(), &surcharges};
        if (departChargementSurveille(chargeCommeLaTouche, &chargement, r->etat.c_str(), &erreur,
                                      &surcharges) != 0)
            statut = MESURE_REFUSEE;
    }
    if (statut == MESURE_REUSSIE && r->etat.empty() &&
        departSurcharge(&c->systeme, &surcharges, &erreur) != 0)
        statut = MESURE_REFUSEE;
    if (statut == MESURE_REUSSIE) {
        const long cycles =
            r->temps > 0.0 ? deroulementCycles(r->temps, r->options.duree, c->systeme.moteurs.dt)
                           : 0;
        deroulementDebut(d, &c->systeme, r->options.duree, cycles);
        for (long k = 0; k < cycles; k++) {
            controleurEvolution(c.get()); // la touche Entrée
            deroulementAvance(d);
        }
        controleurCycle(c.get()); // le tic qui dessine la fenêtre
        SDL_Renderer *rendu = c->graphique.rendu;
        if (SDL_GetRendererOutputSize(rendu, largeur, hauteur) != 0 || *largeur != l ||
            *hauteur != h) {
            erreur = "la fenêtre n'a pas la taille demandée";
            statut = MESURE_ECHOUEE;
        } else {
            pixels->assign(3 * static_cast<size_t>(l) * h, 0);
            if (SDL_RenderReadPixels(rendu, nullptr, SDL_PIXELFORMAT_RGB24, pixels->data(),
                                     3 * l) != 0) {
                erreur = std::string("lecture des pixels impossible : ") + SDL_GetError();
                statut = MESURE_ECHOUEE;
            }
        }
        if (statut == MESURE_REUSSIE && !r->enregistre.empty() &&
            departEnregistre(&c->systeme, r->enregistre.c_str(), &erreur) != 0)
            statut = MESURE_REFUSEE;
    }
    controleurDestruction(c.get());
    if (statut != MESURE_REUSSIE)
        mesureMessage(erreur);
    return statut;
}

int imageExecute(const reglages *r)
{
    fichierSortie sortie{};
    std::string erreur;
    if (fichierOuvre(&sortie, r->sortie, &erreur) != 0 ||
        (!r->enregistre.empty() && departVerifieEnregistrement(&erreur) != 0) ||
        (!r->etat.empty() && departVerifieEtat(r->etat.c_str(), &erreur) != 0)) {
        fichierAbandonne(&sortie);
        mesureMessage(erreur);
        return MESURE_REFUSEE;
    }
    std::vector<unsigned char> pixels;
    int largeur = 0, hauteur = 0;
    deroulement d{};
    const int statut = imageFenetre(r, &pixels, &largeur, &hauteur, &d);
    if (statut != MESURE_REUSSIE) {
        fichierAbandonne(&sortie);
        return statut;
    }
    if (pngEcrit(sortie.flux, largeur, hauteur, pixels.data()) != 0 ||
        fichierTermine(&sortie, &erreur) != 0) {
        fichierAbandonne(&sortie);
        mesureMessage(erreur.empty() ? "écriture de « " + r->sortie + " » impossible" : erreur);
        return MESURE_REFUSEE;
    }
    deroulementBilan(&d, "image", sortie.cible.c_str());
    return MESURE_REUSSIE;
}
