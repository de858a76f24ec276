// tests/outils/rejoue.cpp — rejoue une suite de touches dans le contrôleur,
// avec le pilote vidéo factice et sans horloge utile, en pause : les
// enregistrements qu'elle laisse sont ceux que le modèle calcule pour cette
// suite. Les tests de bout en bout les comparent à ceux d'une vraie fenêtre.
//
// Usage : vorn2rejoue touche... (a, Return, F5, shift+ctrl+b, ...), lancé
// dans un répertoire de travail qui contient donnees/enregistrement.
#include <SDL.h> // SDL_Event, SDLK_*, KMOD_*

#include <cstdio>  // fprintf()
#include <cstdlib> // setenv()
#include <cstring> // strcmp(), strncmp(), strlen()

#include "controleur/controleur.h"
#include "controleur/options.h"
#include "controleur/simulation.h"

// Nom d'une touche à la manière de xdotool : modificateurs puis la touche.
static bool rejoueTouche(const char *nom, SDL_Keycode *sym, Uint16 *mod)
{
    *mod = 0;
    for (;;) {
        if (std::strncmp(nom, "shift+", 6) == 0) {
            *mod |= KMOD_LSHIFT;
            nom += 6;
        } else if (std::strncmp(nom, "ctrl+", 5) == 0) {
            *mod |= KMOD_LCTRL;
            nom += 5;
        } else {
            break;
        }
    }
    if (std::strlen(nom) == 1 && nom[0] >= 'a' && nom[0] <= 'z') {
        *sym = static_cast<SDL_Keycode>(nom[0]);
        return true;
    }
    struct nomme {
        const char *nom;
        SDL_Keycode sym;
    };
    static const nomme touches[] = {
        {"Return", SDLK_RETURN}, {"space", SDLK_SPACE}, {"F1", SDLK_F1},       {"F2", SDLK_F2},
        {"F5", SDLK_F5},         {"F6", SDLK_F6},       {"F8", SDLK_F8},       {"F9", SDLK_F9},
        {"F10", SDLK_F10},       {"F11", SDLK_F11},     {"F12", SDLK_F12},     {"Up", SDLK_UP},
        {"Down", SDLK_DOWN},     {"Left", SDLK_LEFT},   {"Right", SDLK_RIGHT},
    };
    for (const nomme &t : touches)
        if (std::strcmp(nom, t.nom) == 0) {
            *sym = t.sym;
            return true;
        }
    return false;
}

static controleur control; // grand : en mémoire statique, rempli de zéros

int main(int nb, char *opt[])
{
    SDL_SetMainReady();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char programme[] = "vorn2rejoue", mot[] = "modePause", valeur[] = "-1";
    char *mots[] = {programme, mot, valeur, nullptr};
    donneesOptions(&control.options);
    optionsTraitement(&control.options, 3, mots);
    donneesControleur(&control);
    int statut = 0;
    for (int i = 1; i < nb; i++) {
        SDL_Event evenement{};
        evenement.type = SDL_KEYDOWN;
        if (!rejoueTouche(opt[i], &evenement.key.keysym.sym, &evenement.key.keysym.mod)) {
            std::fprintf(stderr, "vorn2rejoue : touche inconnue %s\n", opt[i]);
            statut = 2;
            break;
        }
        control.interface.evenement = evenement;
        controleurEvenement(&control);
    }
    controleurDestruction(&control);
    return statut;
}
