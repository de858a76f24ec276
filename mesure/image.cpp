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

} // namespace

int imageFenetre(const reglages *r, std::vector<unsigned char> *pixels, int *largeur, int *hauteur,
                 deroulement *d, systeme *final)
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
    // Les images du répertoire de travail : une qui manque ferait une autre
    // fenêtre que celle du programme, son message dit pourquoi.
    const std::string construction = departConsole([&] { donneesControleur(c.get()); });

    const int l = r->largeur > 0 ? r->largeur : FENETRE_LARGEUR;
    const int h = r->hauteur > 0 ? r->hauteur : FENETRE_HAUTEUR;
    // La fenêtre agrandie par l'utilisateur : le tic suivant refait la disposition.
    if (l != FENETRE_LARGEUR || h != FENETRE_HAUTEUR)
        SDL_SetWindowSize(c->interface.fenetre, l, h);

    int statut = MESURE_REUSSIE;
    std::string erreur;
    const graphique &g = c->graphique;
    for (SDL_Texture *t :
         {g.imageFond, g.mobile, g.lumiereVerte, g.lumiereRouge, g.lumiereJaune, g.lumiereOrange})
        if (t == nullptr && statut == MESURE_REUSSIE) {
            // Sans elles, l'image ne serait qu'un fond noir.
            const size_t debut = construction.find("ERREUR chargement image");
            const std::string cause =
                debut == std::string::npos
                    ? std::string("texture impossible")
                    : construction.substr(debut, construction.find('\n', debut) - debut);
            std::error_code e;
            erreur = "une image du programme ne se charge pas dans « " +
                     std::filesystem::current_path(e).string() + " » : " + cause +
                     " ; lancer l'outil dans le répertoire de données du programme, ou donner "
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
            deroulementSurveille(d, &c->systeme);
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
        // L'état final survit à la fenêtre : il s'enregistre après l'image.
        if (statut == MESURE_REUSSIE && departCopie(final, &c->systeme) != 0) {
            erreur = "mémoire insuffisante pour la chaîne";
            statut = MESURE_ECHOUEE;
        }
    }
    controleurDestruction(c.get());
    if (statut != MESURE_REUSSIE)
        mesureMessage(erreur);
    return statut;
}

int imageExecute(const reglages *r)
{
    fichierSortie sortie;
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
    systeme final{};
    int statut = imageFenetre(r, &pixels, &largeur, &hauteur, &d, &final);
    bool nonFini = false;
    if (statut == MESURE_REUSSIE && pngEcrit(sortie.flux, largeur, hauteur, pixels.data()) != 0) {
        erreur = fichierEchecEcriture(&sortie);
        statut = MESURE_REFUSEE;
    }
    fichierSortie *sorties[1] = {&sortie};
    if (statut == MESURE_REUSSIE)
        statut = executionEngage(sorties, 1, &final, r->enregistre, &nonFini, &erreur);
    if (final.chaine.nombre != 0)
        systemeSuppression(&final);
    fichierAbandonne(&sortie);
    if (statut != MESURE_REUSSIE) {
        if (!erreur.empty())
            mesureMessage(erreur);
        return statut;
    }
    deroulementBilan(&d, "image", sortie.cible.c_str());
    if (d.diverge || nonFini) {
        mesureDivergence(d.tempsDivergence, "", r->enregistre);
        return MESURE_DIVERGEE;
    }
    return MESURE_REUSSIE;
}
