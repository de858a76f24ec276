// dessin/graphique.cpp — ouverture de la SDL, fenêtre, rendu, couleurs et
// images ; fin de trame et démontage. Dépend de la SDL seule.
#include "dessin/graphique.h"

#include <SDL_opengl.h> // GL_RENDERER, GLAPIENTRY : la chaîne du rendu OpenGL

#include <fcntl.h> // AT_FDCWD

#include <cctype>  // std::tolower()
#include <cstring> // std::strncmp(), std::strcmp(), std::strstr(), std::strncpy()
#include <string>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define VORN2_SONDE_FILS 1
#include <fcntl.h>    // open()
#include <poll.h>     // poll() : l'attente bornée de la réponse
#include <signal.h>   // kill()
#include <sys/wait.h> // waitpid()
#include <time.h>     // clock_gettime()
#include <unistd.h>   // fork(), pipe(), dup2(), _exit()
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h> // EM_ASM_INT : la sonde de WebGL
#endif

#include "affichage/fenetre.h" // FENETRE_LARGEUR, FENETRE_HAUTEUR
#include "modele/console.h"    // consoleErreur()
#include "sauvegarde/disque.h" // litFichier(), disqueRaison()

int sdlInitialisation()
{
    // La sonde ouvre l'affichage dans son fils : avant que la SDL ne l'ouvre ici.
    sondeFils fils = {-1, -1};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
        sondeRendu reponse;
        if (graphiqueSondeRendu(&reponse, &fils) == 0)
            graphiqueChoixRendu(&reponse);
    }
    const int statut = SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    graphiqueSondeLibere(&fils); // notre connexion est ouverte, ou ne le sera pas
    if (statut != 0) {
        consoleErreur("Erreur SDL_Init : %s \n", SDL_GetError());
        return 1;
    }
    return 0;
}

int interfaceInitialisation(interface *interface)
{
    interface->fenetre =
        SDL_CreateWindow("Vorn2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, FENETRE_LARGEUR,
                         FENETRE_HAUTEUR, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (interface->fenetre == nullptr) {
        consoleErreur("interfaceInitialisation : Erreur SDL_CreateWindow : %s \n", SDL_GetError());
        return 1;
    }
    return 0;
}

int graphiqueRasteriseurLogiciel(const char *chaineGL)
{
    if (chaineGL == nullptr)
        return 0;
    // Comparée en minuscules ; les noms tiennent dans le début de la chaîne.
    char minuscules[256];
    size_t n = 0;
    for (; n + 1 < sizeof minuscules && chaineGL[n] != '\0'; n++)
        minuscules[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(chaineGL[n])));
    minuscules[n] = '\0';
    // Mesa (llvmpipe, softpipe, l'ancien swrast) et SwiftShader.
    static const char *const LOGICIELS[] = {"llvmpipe", "softpipe", "swiftshader",
                                            "software rasterizer"};
    for (const char *nom : LOGICIELS)
        if (std::strstr(minuscules, nom) != nullptr)
            return 1;
    return 0;
}

static SDL_Renderer *creationSdl(SDL_Window *fenetre, Uint32 drapeaux)
{
    return SDL_CreateRenderer(fenetre, -1, drapeaux);
}

// Le contexte OpenGL d'un rendu est le contexte courant juste après sa
// création : sa chaîne GL_RENDERER nomme ce qui dessine vraiment.
static const char *chaineGLSdl(SDL_Renderer *rendu)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(rendu, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return nullptr;
    using lectureChaine = const GLubyte *(GLAPIENTRY *)(GLenum);
    lectureChaine glGetString =
        reinterpret_cast<lectureChaine>(SDL_GL_GetProcAddress("glGetString"));
    if (glGetString == nullptr)
        return nullptr;
    return reinterpret_cast<const char *>(glGetString(GL_RENDERER));
}

static void destructionSdl(SDL_Renderer *rendu)
{
    SDL_DestroyRenderer(rendu);
}

// Ceux de la SDL elle-même ; les essais en donnent d'autres.
static const appelsRendu APPELS_RENDU_SDL = {creationSdl, chaineGLSdl, destructionSdl};

static void copieChaine(char *destination, size_t taille, const char *source)
{
    if (source == nullptr)
        source = "";
    std::strncpy(destination, source, taille - 1);
    destination[taille - 1] = '\0';
}

#if VORN2_SONDE_FILS
// Attente la plus longue de la réponse du fils (ms), puis il est arrêté.
constexpr int SONDE_ATTENTE_MS = 10000;

// Le fils : ce qu'il écrit (la SDL, le pilote) ne va pas sur la console du
// programme. Sa réponse donnée, il attend que le programme ferme l'autre
// tube (ou meure), puis sort par _exit, sans rien vider ni défaire de ce
// qu'il a hérité.
[[noreturn]] static void sondeDansLeFils(int ecriture, int liberation)
{
    const int nul = open("/dev/null", O_WRONLY);
    if (nul >= 0) {
        dup2(nul, 1);
        dup2(nul, 2);
    }
    sondeRendu reponse = {};
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window *fenetre = SDL_CreateWindow("Vorn2", SDL_WINDOWPOS_UNDEFINED,
                                               SDL_WINDOWPOS_UNDEFINED, 64, 64, SDL_WINDOW_HIDDEN);
        SDL_Renderer *rendu =
            fenetre == nullptr
                ? nullptr
                : SDL_CreateRenderer(fenetre, -1,
                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        SDL_RendererInfo info;
        if (rendu != nullptr && SDL_GetRendererInfo(rendu, &info) == 0) {
            copieChaine(reponse.nom, sizeof reponse.nom, info.name);
            copieChaine(reponse.chaineGL, sizeof reponse.chaineGL, chaineGLSdl(rendu));
        }
    }
    const char *octets = reinterpret_cast<const char *>(&reponse);
    for (size_t ecrits = 0; ecrits < sizeof reponse;) {
        const ssize_t n = write(ecriture, octets + ecrits, sizeof reponse - ecrits);
        if (n <= 0)
            break;
        ecrits += static_cast<size_t>(n);
    }
    close(ecriture);
    char octet;
    while (read(liberation, &octet, 1) > 0) {
    }
    _exit(0);
}

static long long maintenantMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
#endif

int graphiqueSondeRendu(sondeRendu *reponse, sondeFils *fils)
{
    *reponse = {};
    *fils = {-1, -1};
#if VORN2_SONDE_FILS
    int tube[2], retenue[2];
    if (pipe(tube) != 0)
        return 1;
    if (pipe(retenue) != 0) {
        close(tube[0]);
        close(tube[1]);
        return 1;
    }
    const pid_t processus = fork();
    if (processus < 0) {
        for (int fd : {tube[0], tube[1], retenue[0], retenue[1]})
            close(fd);
        return 1;
    }
    if (processus == 0) {
        close(tube[0]);
        close(retenue[1]);
        sondeDansLeFils(tube[1], retenue[0]);
    }
    close(tube[1]);
    close(retenue[0]);
    *fils = {static_cast<int>(processus), retenue[1]};
    char *octets = reinterpret_cast<char *>(reponse);
    size_t lus = 0;
    const long long limite = maintenantMs() + SONDE_ATTENTE_MS;
    while (lus < sizeof *reponse) {
        const long long reste = limite - maintenantMs();
        pollfd attente = {tube[0], POLLIN, 0};
        if (reste <= 0 || poll(&attente, 1, static_cast<int>(reste)) <= 0)
            break;
        const ssize_t n = read(tube[0], octets + lus, sizeof *reponse - lus);
        if (n <= 0)
            break;
        lus += static_cast<size_t>(n);
    }
    close(tube[0]);
    if (lus < sizeof *reponse) {
        kill(processus, SIGKILL); // muet ou bloqué : on se passe de sa réponse
        graphiqueSondeLibere(fils);
        *reponse = {};
        return 1;
    }
    reponse->nom[sizeof reponse->nom - 1] = '\0';
    reponse->chaineGL[sizeof reponse->chaineGL - 1] = '\0';
    return 0;
#elif defined(__EMSCRIPTEN__)
    // Le rendu accéléré de la SDL y est WebGL : le rastériseur qui le porte se
    // lit par WEBGL_debug_renderer_info, sur un canevas à part, aussitôt rendu.
    // Sans cette extension, la chaîne masquée du navigateur : rien de logiciel.
    const int webgl = EM_ASM_INT(
        {
            var toile = document.createElement("canvas");
            var gl = toile.getContext("webgl");
            if (!gl)
                return 0;
            var infos = gl.getExtension("WEBGL_debug_renderer_info");
            var chaine = infos ? gl.getParameter(infos.UNMASKED_RENDERER_WEBGL)
                               : gl.getParameter(gl.RENDERER);
            stringToUTF8(String(chaine || ""), $0, $1);
            var perte = gl.getExtension("WEBGL_lose_context");
            if (perte)
                perte.loseContext();
            return 1;
        },
        reponse->chaineGL, sizeof reponse->chaineGL);
    if (webgl != 0)
        copieChaine(reponse->nom, sizeof reponse->nom, "opengles2");
    return 0;
#else
    return 1;
#endif
}

void graphiqueSondeLibere(sondeFils *fils)
{
#if VORN2_SONDE_FILS
    if (fils->liberation >= 0)
        close(fils->liberation);
    if (fils->processus > 0)
        waitpid(static_cast<pid_t>(fils->processus), nullptr, 0);
#endif
    *fils = {-1, -1};
}

int graphiqueChoixRendu(const sondeRendu *reponse)
{
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr)
        return 0;
    if (reponse->nom[0] != '\0' && std::strcmp(reponse->nom, "software") != 0 &&
        !graphiqueRasteriseurLogiciel(reponse->chaineGL))
        return 0;
    // Des indications de la SDL, de priorité normale : les variables
    // d'environnement du même nom gardent le dernier mot.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return 1;
}

SDL_Renderer *graphiqueCreationRendu(SDL_Window *fenetre, const appelsRendu *appels)
{
    SDL_Renderer *rendu =
        appels->creation(fenetre, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Un rastériseur logiciel derrière OpenGL coûte bien plus que le rendu
    // logiciel de la SDL (un fil par cœur, des copies de plus) : il ne compte
    // pas comme accéléré, sauf si SDL_RENDER_DRIVER l'a demandé.
    if (rendu != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
        graphiqueRasteriseurLogiciel(appels->chaineGL(rendu))) {
        appels->destruction(rendu);
        rendu = nullptr;
    }
    if (rendu == nullptr) {
        // La surface du rendu logiciel va alors à la fenêtre sans OpenGL (XShm
        // sous X11). Une variable d'environnement du même nom garde le dernier mot.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        rendu = appels->creation(fenetre, SDL_RENDERER_SOFTWARE);
    }
    return rendu;
}

int graphiqueInitialisation(graphique *graphique, interface *interface, int fond)
{
    SDL_GetWindowSize(interface->fenetre, &graphique->fenetreX, &graphique->fenetreY);

    graphique->rendu = graphiqueCreationRendu(interface->fenetre, &APPELS_RENDU_SDL);
    if (graphique->rendu == nullptr) {
        consoleErreur("ERREUR interfaceInitialisation : Erreur SDL_CreateRenderer : %s \n",
                      SDL_GetError());
        return 1;
    }

    graphiqueInitialisationCouleurs(graphique, fond);
    return graphiqueInitialisationImages(graphique);
}

void graphiqueInitialisationCouleurs(graphique *graphique, int fond)
{
    // Octet de poids faible de 255 - fond, calculé sans débordement.
    Uint8 trait = static_cast<Uint8>(255u - static_cast<unsigned>(fond));
    graphique->couleurTrait = {trait, trait, trait, 255};
    graphique->couleurAiguille = {255, 127, 40, 255};
    graphique->couleurTrace1 = {255, 0, 0, 255};
    graphique->couleurTrace2 = {0, 0, 255, 255};
    graphique->couleurTrace3 = {0, 255, 0, 255};
    graphique->couleurFace = {127, 127, 127, 255};
    graphique->couleurFinale = {27, 27, 27, 255};
}

// L'image de fond fait 6,5 Mo ; au-delà, le fichier n'est pas une des nôtres.
constexpr size_t IMAGE_TAILLE_MAX = 64u << 20;

// Charge un fichier BMP du répertoire de travail en texture. Les codes
// d'échec sont ceux de l'image ; 0 si tout a réussi, sinon le dernier. Le
// fichier est lu par la lecture sûre (un tube ne fait pas attendre, un
// périphérique ne s'ouvre pas) ; un lien y mène, comme dans le répertoire de
// repli du lanceur.
static int chargeImage(graphique *graphique, const char *fichier, SDL_Texture **texture,
                       int echecChargement, int echecTexture)
{
    int statut = 0;
    std::string octets;
    int cause = 0;
    SDL_Surface *image = nullptr;
    if (litFichier(AT_FDCWD, fichier, IMAGE_TAILLE_MAX, true, &octets, &cause))
        image =
            SDL_LoadBMP_RW(SDL_RWFromConstMem(octets.data(), static_cast<int>(octets.size())), 1);
    else
        SDL_SetError("%s", disqueRaison(cause));
    if (image == nullptr) {
        consoleErreur("ERREUR chargement image, %s : %s\n", fichier, SDL_GetError());
        statut = echecChargement;
    }
    // La texture est demandée même sans image : les deux messages paraissent.
    *texture = SDL_CreateTextureFromSurface(graphique->rendu, image);
    if (*texture == nullptr) {
        consoleErreur("ERREUR grapheInitialisation : Erreur creation texture : %s\n",
                      SDL_GetError());
        statut = echecTexture;
    }
    SDL_FreeSurface(image);
    return statut;
}

int graphiqueInitialisationImages(graphique *graphique)
{
    // L'image de fond est faite au double de la fenêtre initiale : filtrée quand elle
    // est étirée à la fenêtre, elle reste nette quand la fenêtre grandit.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    int statut = 0;
    int code;

    code = chargeImage(graphique, "vorn.bmp", &graphique->imageFond, 1, 2);
    if (code != 0)
        statut = code;

    code = chargeImage(graphique, "mobile.bmp", &graphique->mobile, 3, 4);
    if (code != 0)
        statut = code;
    // L'image multiplie les couleurs qu'elle recouvre.
    if (SDL_SetTextureBlendMode(graphique->mobile, SDL_BLENDMODE_MOD) != 0)
        consoleErreur("ERREUR grapheInitialisation : Erreur SDL_SetRenderDrawBlendMode : %s.",
                      SDL_GetError());

    code = chargeImage(graphique, "lumiereVerte.bmp", &graphique->lumiereVerte, 5, 6);
    if (code != 0)
        statut = code;
    code = chargeImage(graphique, "lumiereRouge.bmp", &graphique->lumiereRouge, 7, 8);
    if (code != 0)
        statut = code;
    code = chargeImage(graphique, "lumiereJaune.bmp", &graphique->lumiereJaune, 7, 8);
    if (code != 0)
        statut = code;
    code = chargeImage(graphique, "lumiereOrange.bmp", &graphique->lumiereOrange, 7, 8);
    if (code != 0)
        statut = code;

    return statut;
}

int graphiqueChangeCouleur(graphique *graphique, SDL_Color couleur)
{
    return SDL_SetRenderDrawColor(graphique->rendu, couleur.r, couleur.g, couleur.b, couleur.a);
}

// Une réduction faite par le rendu lui-même, sans mélange, dans une texture
// cible du format de la source : les mêmes pixels que la surface
// intermédiaire qu'il ferait à chaque copie étirée. nullptr si impossible.
static SDL_Texture *reduction(SDL_Renderer *rendu, SDL_Texture *source, int cote)
{
    Uint32 format;
    SDL_BlendMode melange;
    Uint8 r, v, b, alpha;
    if (SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0 ||
        SDL_GetTextureBlendMode(source, &melange) != 0 ||
        SDL_GetTextureColorMod(source, &r, &v, &b) != 0 ||
        SDL_GetTextureAlphaMod(source, &alpha) != 0)
        return nullptr;
    SDL_Texture *texture = SDL_CreateTexture(rendu, format, SDL_TEXTUREACCESS_TARGET, cote, cote);
    if (texture == nullptr)
        return nullptr;
    SDL_Texture *cible = SDL_GetRenderTarget(rendu);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    bool fait = SDL_SetRenderTarget(rendu, texture) == 0 &&
                SDL_RenderCopy(rendu, source, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(rendu, cible);
    SDL_SetTextureBlendMode(source, melange);
    SDL_SetTextureColorMod(source, r, v, b);
    SDL_SetTextureAlphaMod(source, alpha);
    // La copie de la réduction mélange et module comme l'aurait fait la source.
    if (!fait || SDL_SetTextureBlendMode(texture, melange) != 0 ||
        SDL_SetTextureColorMod(texture, r, v, b) != 0 ||
        SDL_SetTextureAlphaMod(texture, alpha) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

SDL_Texture *graphiqueImageReduite(graphique *graphique, SDL_Texture *source, int cote)
{
    if (source == nullptr)
        return nullptr;
    imageReduite *libre = nullptr;
    for (imageReduite &r : graphique->reduites) {
        if (r.texture != nullptr && r.source == source && r.cote == cote)
            return r.texture;
        if (r.texture == nullptr && libre == nullptr)
            libre = &r;
    }
    // Un rendu accéléré étire sans frais ; une source déjà à la taille non plus.
    int largeur, hauteur;
    SDL_RendererInfo info;
    if (libre == nullptr || SDL_GetRendererInfo(graphique->rendu, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0 ||
        (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0 ||
        SDL_QueryTexture(source, nullptr, nullptr, &largeur, &hauteur) != 0 ||
        (largeur == cote && hauteur == cote))
        return source;
    SDL_Texture *texture = reduction(graphique->rendu, source, cote);
    if (texture == nullptr)
        return source;
    *libre = {texture, source, cote};
    return texture;
}

void graphiquePresente(graphique *graphique)
{
    SDL_RenderPresent(graphique->rendu);
}

void graphiqueSuppression(graphique *graphique)
{
    // Les textures partent avec le rendu.
    SDL_DestroyRenderer(graphique->rendu);
    graphique->rendu = nullptr;
    graphique->mobile = nullptr;
    graphique->lumiereVerte = nullptr;
    graphique->lumiereRouge = nullptr;
    graphique->lumiereOrange = nullptr;
    graphique->lumiereJaune = nullptr;
    graphique->imageFond = nullptr;
    graphique->fondEtire = {};
    for (imageReduite &r : graphique->reduites)
        r = {};
    graphique->rangees = {};
}

void interfaceSuppression(interface *interface)
{
    SDL_DestroyWindow(interface->fenetre);
    interface->fenetre = nullptr;
}

void sdlSortie()
{
    SDL_Quit();
}
