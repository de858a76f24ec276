// controleur/erreursX.cpp — voir l'en-tête. Seul fichier à voir Xlib : ses
// macros (None, Bool, Status...) restent ici.
#include "controleur/erreursX.h"

#include <SDL_config.h> // SDL_VIDEO_DRIVER_X11

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#include <X11/Xproto.h> // X_SendEvent

namespace
{

int (*precedent)(Display *, XErrorEvent *) = nullptr;
bool installe = false;

int gestionnaire(Display *affichage, XErrorEvent *erreur)
{
    if (erreurXAnodine(erreur->error_code, erreur->request_code))
        return 0;
    return precedent != nullptr ? precedent(affichage, erreur) : 0;
}

} // namespace

bool erreurXAnodine(int code, int requete)
{
    return code == BadWindow && requete == X_SendEvent;
}

void erreursXTolereLeReveil()
{
    if (!installe) {
        precedent = XSetErrorHandler(gestionnaire);
        installe = true;
    }
}
#else
bool erreurXAnodine(int, int)
{
    return false;
}

void erreursXTolereLeReveil() {}
#endif
