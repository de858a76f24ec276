// tests/controleur/montage.h — un contrôleur construit à la main, sans
// fenêtre, et les aides des tests des commandes : événements, console,
// empreinte de l'état, répertoire de travail temporaire.
#pragma once

#include "commun.h"

#include <SDL.h> // SDL_Event, SDLK_*, KMOD_*

#include <unistd.h> // chdir(), getcwd()

#include <algorithm>  // std::min()
#include <cstdio>     // snprintf()
#include <cstdlib>    // mkdtemp()
#include <filesystem> // remove_all()
#include <functional> // std::function
#include <memory>     // std::unique_ptr
#include <string>
#include <vector>

#include "affichage/capteurs.h"
#include "affichage/commandes.h"
#include "affichage/fenetre.h"
#include "affichage/graphe.h"
#include "affichage/projection.h"
#include "controleur/actions.h"
#include "controleur/clavier.h"
#include "controleur/controleur.h"
#include "controleur/options.h"
#include "controleur/simulation.h"
#include "controleur/souris.h"
#include "modele/changement.h"
#include "modele/observables.h"
#include "modele/parametres.h"
#include "modele/systeme.h"
#include "sauvegarde/enregistrement.h"

// Les deux flux de la console pendant une action.
struct console {
    std::string sortie;
    std::string erreur;
    bool vide() const
    {
        return sortie.empty() && erreur.empty();
    }
    bool operator==(const console &autre) const
    {
        return sortie == autre.sortie && erreur == autre.erreur;
    }
};

// Lets GoogleTest print both streams as readable text when an EXPECT_EQ on two consoles fails.
inline std::ostream &operator<<(std::ostream &flux, const console &c)
{
    return flux << "{sortie: \"" << c.sortie << "\", erreur: \"" << c.erreur << "\"}";
}

// Runs f while a captureConsole object is alive, then returns what both streams received. The
// object has to be built before the call, or the first messages of f would be missed. The braces
// of the return guarantee that sortie() is read before erreur().
template <typename F> console consoleDe(F f)
{
    captureConsole capture;
    f();
    return console{capture.sortie(), capture.erreur()};
}

// Le chargement tel que les commandes le doivent : celui du contrôleur, qui
// relit le système et annonce les points projetés retirés puis remis.
inline void chargementAttendu(controleur *c, const char *nom)
{
    controleurChargement(c, nom);
}

// Deleter of controleurEssai: it frees the pendulum ring and the point ring before the controller
// that holds their first links. No SDL object is released here, since nouveauControleur creates
// none.
struct libereControleur {
    void operator()(controleur *c) const
    {
        // The capture keeps the deletion messages out of the test output.
        consoleDe([&] {
            systemeSuppression(&c->systeme);
            grapheSuppression(&c->graphe);
        });
        delete c;
    }
};
using controleurEssai = std::unique_ptr<controleur, libereControleur>;

// Les étapes de la construction qui ne demandent pas la SDL, pour la fenêtre
// de départ, souris en (0, 0).
inline controleurEssai nouveauControleur(void (*reglage)(options *) = nullptr)
{
    controleurEssai c(new controleur());
    consoleDe([&] {
        donneesOptions(&c->options);
        if (reglage)
            reglage(&c->options);
        const options &o = c->options;
        systemeInitialise(&c->systeme, o.dt, o.nombre, o.equation, o.soliton);
        systemeCreation(&c->systeme);
        changeModeDissipation(&c->systeme, DISSIPATION_UNIFORME);
        changeModeDissipation(&c->systeme, DISSIPATION_NULLE);
        changeCouplageDernier(&c->systeme);
        systemeInitialisePosition(&c->systeme, 9);
        c->graphe.support = c->options.support;
        grapheCreation(&c->graphe);
        capteursInitialise(&c->capteurs);
        capteursChangeFenetre(&c->capteurs, FENETRE_LARGEUR, FENETRE_HAUTEUR);
        projectionInitialise(&c->projection);
        c->graphique.fenetreX = FENETRE_LARGEUR;
        c->graphique.fenetreY = FENETRE_HAUTEUR;
        commandesInitialise(&c->commandes, FENETRE_LARGEUR, FENETRE_HAUTEUR);
        commandesSouris(&c->commandes, 0, 0);
    });
    return c;
}

// Événements, écrits dans le tampon de la boucle puis remis au gestionnaire.
inline void appuie(controleur *c, SDL_Keycode touche, Uint16 mod = KMOD_NONE)
{
    // SDL_Event is a union reused from one call to the next: clearing it whole keeps the fields of
    // a previous event from being read as part of this one.
    c->interface.evenement = SDL_Event{};
    c->interface.evenement.type = SDL_KEYDOWN;
    c->interface.evenement.key.keysym.sym = touche;
    c->interface.evenement.key.keysym.mod = mod;
    controleurClavier(c);
}

inline void place(controleur *c, int x, int y)
{
    commandesSouris(&c->commandes, x, y);
}

// A press (1) followed by a release (0), at the position last given to commandesSouris, hence a
// call to place before it when the target matters.
inline void clique(controleur *c)
{
    controleurBouton(c, 1);
    controleurBouton(c, 0);
}

inline void tourneMolette(controleur *c, int y)
{
    // After the clearing, the horizontal wheel movement is zero and the direction is
    // SDL_MOUSEWHEEL_NORMAL, whose value is 0.
    c->interface.evenement = SDL_Event{};
    c->interface.evenement.type = SDL_MOUSEWHEEL;
    c->interface.evenement.wheel.y = y;
    controleurMolette(c);
}

inline void glisse(controleur *c, int xrel, int yrel)
{
    // Just the relative movement is filled in; the absolute position and the button state of the
    // event stay at zero.
    c->interface.evenement = SDL_Event{};
    c->interface.evenement.type = SDL_MOUSEMOTION;
    c->interface.evenement.motion.xrel = xrel;
    c->interface.evenement.motion.yrel = yrel;
    controleurMouvement(c);
}

// Empreinte lisible de tout ce que les commandes peuvent changer, valeurs
// exactes (%a) : deux contrôleurs de même empreinte ont réagi pareil.
inline std::string empreinte(const controleur *c)
{
    std::string e;
    auto ajoute = [&e](const char *nom, double valeur) {
        char ligne[96];
        std::snprintf(ligne, sizeof ligne, "%s = %a\n", nom, valeur);
        e += ligne;
    };
    ajoute("modePause", c->options.modePause);
    ajoute("duree", c->options.duree);
    const systeme &s = c->systeme;
    ajoute("nombre", s.nombre);
    ajoute("equation", s.equation);
    ajoute("dephasage", s.dephasage);
    ajoute("libreFixe", s.libreFixe);
    ajoute("masse", s.masse);
    ajoute("longueur", s.longueur);
    ajoute("couplage", s.couplage);
    ajoute("gravitation", s.gravitation);
    ajoute("modeDissipation", s.modeDissipation);
    ajoute("dissipation", s.dissipation);
    const moteurs &m = s.moteurs;
    ajoute("dt", m.dt);
    ajoute("chrono", m.chrono);
    ajoute("generateur", m.generateur);
    ajoute("amplitude", m.amplitude);
    ajoute("frequence", m.frequence);
    ajoute("phi", m.phi);
    ajoute("etatJosephson", m.etatJosephson);
    ajoute("courantJosephson", m.courantJosephson);
    ajoute("fluxon", m.fluxon);
    ajoute("deltaDephasage", m.deltaDephasage);
    ajoute("moteurs.dephasage", m.dephasage);
    // Sommes dans l'ordre de la chaîne : exactes d'un contrôleur à l'autre.
    double angles = 0, anciens = 0, torsions = 0, alphas = 0, kapas = 0, gammas = 0;
    const chaine &k = s.chaine;
    for (int i = 0; i < k.nombre; ++i) {
        angles += k.actuel[i];
        anciens += k.ancien[i];
        torsions += k.dephasage[i];
        alphas += k.alpha[i];
        kapas += k.kapa[i];
        gammas += k.gamma[i];
    }
    if (k.nombre > 0) {
        ajoute("premier.dephasage", k.dephasage[0]);
        ajoute("dernier.kapa", k.kapa[k.nombre - 1]);
    }
    ajoute("pendules", k.nombre);
    ajoute("angles", angles);
    ajoute("anciens", anciens);
    ajoute("torsions", torsions);
    ajoute("alphas", alphas);
    ajoute("kapas", kapas);
    ajoute("gammas", gammas);
    const projection &p = c->projection;
    ajoute("r", p.pointDeVue.r);
    ajoute("psi", p.pointDeVue.psi);
    ajoute("phi", p.pointDeVue.phi);
    ajoute("largeur", p.largeur);
    ajoute("hauteur", p.hauteur);
    ajoute("rotation", p.rotation);
    ajoute("support", c->graphe.support);
    // Les points projetés n'y sont pas : chaque tic les refait depuis la
    // chaîne, qui y est.
    double historiques = 0;
    for (const historique *h : {&c->observables.energie, &c->observables.cinetique,
                                &c->observables.couplage, &c->observables.gravitation})
        for (int i = 0; i < HISTORIQUE; ++i)
            historiques += h->somme[i];
    ajoute("historiques", historiques);
    ajoute("indice", c->observables.indice);
    ajoute("sortie", c->sortie);
    ajoute("appui", c->appui);
    return e;
}

// Vrai quand les historiques n'ont que des zéros.
inline bool historiquesVides(const controleur *c)
{
    // Stricter than the total in empreinte: the three arrays are checked value by value, so
    // opposite values cannot cancel out, and the write index must be back at 0.
    for (const historique *h : {&c->observables.energie, &c->observables.cinetique,
                                &c->observables.couplage, &c->observables.gravitation})
        for (int i = 0; i < HISTORIQUE; ++i)
            if (h->gauche[i] != 0 || h->droite[i] != 0 || h->somme[i] != 0)
                return false;
    return c->observables.indice == 0;
}

// Compare un texte à un modèle où chaque "%s" tient lieu d'un texte d'erreur
// de la SDL, sans fin de ligne.
inline ::testing::AssertionResult conforme(const std::string &modele, const std::string &texte)
{
    // The fixed pieces around the "%s" marks: "Erreur SDL_Init : %s \n" gives "Erreur SDL_Init : "
    // and " \n". There is always at least one piece, possibly empty.
    std::vector<std::string> morceaux;
    for (size_t debut = 0;;) {
        const size_t trou = modele.find("%s", debut);
        // For the last piece trou is npos, and the huge length that results makes substr take
        // everything up to the end.
        morceaux.push_back(modele.substr(debut, trou - debut));
        if (trou == std::string::npos)
            break;
        debut = trou + 2;
    }
    auto echec = [&](const char *raison) {
        return ::testing::AssertionFailure() << raison << "\n--- attendu ---\n"
                                             << modele << "\n--- obtenu ---\n"
                                             << texte;
    };
    // The first piece is anchored at the start of the text. A shorter text simply compares as
    // different.
    if (texte.compare(0, morceaux[0].size(), morceaux[0]) != 0)
        return echec("début différent");
    size_t position = morceaux[0].size();
    for (size_t i = 1; i < morceaux.size(); ++i) {
        // The last piece is anchored at the end of the text, since its first occurrence could lie
        // inside the SDL message. The min avoids wrapping below zero: for a text of 5 characters
        // and a piece of 8, the result is 5 - 5 = 0 and the comparison then fails.
        const bool dernier = i + 1 == morceaux.size();
        const size_t trouve = dernier ? texte.size() - std::min(texte.size(), morceaux[i].size())
                                      : texte.find(morceaux[i], position);
        // npos is tested first because compare would throw on it. A position before the current
        // one means that the last piece would overlap text already matched.
        if (trouve == std::string::npos || trouve < position ||
            texte.compare(trouve, morceaux[i].size(), morceaux[i]) != 0)
            return echec("morceau introuvable");
        // The search starts where the SDL message begins, so a line feed found before the next
        // piece belongs to that message. An absent line feed gives npos, which is never smaller
        // than trouve.
        if (texte.find('\n', position) < trouve)
            return echec("un texte d'erreur déborde sur la ligne suivante");
        position = trouve + morceaux[i].size();
    }
    // Decisive for a model without "%s": the loop does not run and the text must stop right after
    // the single piece.
    if (position != texte.size())
        return echec("texte en trop");
    return ::testing::AssertionSuccess();
}

// Action sur un contrôleur (préparation, commande attendue).
using action = std::function<void(controleur *)>;

// Une commande et sa référence, jouées sur deux contrôleurs jumeaux après la
// même préparation : même console, même état, et un effet visible.
inline void verifieCommeReference(const action &preparation, const action &commande,
                                  const action &reference)
{
    // The third controller receives the preparation alone and serves as the state before the
    // command.
    controleurEssai a = nouveauControleur(), b = nouveauControleur(), temoin = nouveauControleur();
    // An empty std::function converts to false, so a test without preparation may pass nullptr.
    // The messages of the preparation are captured and dropped, which keeps them out of the two
    // compared consoles.
    for (controleur *c : {a.get(), b.get(), temoin.get()})
        if (preparation)
            consoleDe([&] { preparation(c); });
    const console obtenue = consoleDe([&] { commande(a.get()); });
    const console attendue = consoleDe([&] { reference(b.get()); });
    EXPECT_EQ(attendue, obtenue);
    EXPECT_EQ(empreinte(b.get()), empreinte(a.get()));
    // Without this check, a command and a reference that both do nothing would agree and the test
    // would pass. Either some console text or a changed fingerprint counts as an effect.
    EXPECT_TRUE(!obtenue.vide() || empreinte(a.get()) != empreinte(temoin.get()))
        << "la commande n'a eu aucun effet";
}

// Répertoire de travail temporaire avec donnees/enregistrement, le temps d'un test.
class repertoireTemporaire
{
  public:
    repertoireTemporaire()
    {
        char modele[] = "/tmp/vorn2-controleur-XXXXXX";
        // mkdtemp replaces the X characters in the array itself, which must therefore be writable,
        // and returns null on failure.
        const char *nom = mkdtemp(modele);
        chemin_ = nom ? nom : "";
        std::filesystem::create_directories(chemin_ + "/donnees/enregistrement");
        char ici[4096];
        // Read before the chdir below, or the destructor would return to the temporary directory
        // instead of the starting one.
        ancien_ = getcwd(ici, sizeof ici) ? ici : ".";
        entre_ = chdir(chemin_.c_str()) == 0;
    }
    ~repertoireTemporaire()
    {
        // The process leaves the directory before it is deleted, so that the following tests do
        // not run in a directory that no longer exists.
        if (entre_ && chdir(ancien_.c_str()) != 0)
            ADD_FAILURE() << "retour impossible dans " << ancien_;
        // With an error_code, remove_all reports a failed deletion there instead of throwing a
        // filesystem error out of the destructor.
        std::error_code ignore;
        if (!chemin_.empty())
            std::filesystem::remove_all(chemin_, ignore);
    }
    // A constructor cannot use ASSERT_*, so the test itself must check this before relying on the
    // working directory.
    bool pret() const
    {
        return entre_;
    }
    const std::string &chemin() const
    {
        return chemin_;
    }
    std::string enregistrement(const std::string &fichier) const
    {
        return chemin_ + "/donnees/enregistrement/" + fichier;
    }

  private:
    std::string chemin_;
    std::string ancien_;
    bool entre_ = false;
};
