#!/usr/bin/env bash
# scripts/web.sh — Vorn2 dans un navigateur. Installe ce qui manque
# (apt-get), construit une fois la SDL pour WebAssembly à partir du paquet
# source de Debian (gardée sous build/web-sdl), les outils natifs qui font
# les images et les états préparés, puis la page dans build/web (vorn2.html,
# .js, .wasm, .data), et la sert sur 127.0.0.1 à l'adresse affichée.
#
# Usage : bash scripts/web.sh [--construire] [--port N]
#   --construire  construit sans servir (la commande de test s'en sert)
#   --port N      port de 127.0.0.1 (8600 par défaut ; 0 : un port libre)
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

servir=1
port=8600
while [ $# -gt 0 ]; do
    case "$1" in
    --construire) servir=0 ;;
    --port)
        port="${2:?--port demande un numéro}"
        shift
        ;;
    *)
        echo "web.sh : argument inconnu « $1 » (--construire, --port N)" >&2
        exit 2
        ;;
    esac
    shift
done

installe $PAQUETS_CONSTRUCTION $PAQUETS_WEB
# emcc lit acorn dans les modules de node de Debian, même avec un autre node.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

SDL_WEB="$CONSTRUCTION/web-sdl"
SDL_PREFIXE="$SDL_WEB/prefixe"

# La SDL de Debian pour WebAssembly : le portage -sUSE_SDL=2 d'emscripten se
# télécharge, ce qui n'est pas possible ici ; son paquet source, par un état
# d'apt privé (source_debian). La configuration prend quelques minutes, une
# fois.
construit_sdl_web() {
    if [ -f "$SDL_PREFIXE/.complet" ]; then
        return 0
    fi
    echo "== SDL pour WebAssembly (une fois, gardée dans build/web-sdl) ==" >&2
    rm -rf "$SDL_WEB"
    source_debian libsdl2 "$SDL_WEB" || exit 1
    local sources
    sources="$(find "$SDL_WEB/source" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    emcmake cmake -S "$sources" -B "$SDL_WEB/construction" -DCMAKE_BUILD_TYPE=Release \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$SDL_PREFIXE" >&2
    cmake --build "$SDL_WEB/construction" -j"$(nproc)" >&2
    cmake --install "$SDL_WEB/construction" >&2
    touch "$SDL_PREFIXE/.complet"
}

# Les outils natifs écrivent les images et les états préparés que la page
# emporte dans vorn2.data.
(cd "$RACINE" && cmake --preset release >/dev/null &&
    cmake --build --preset release -j"$(nproc)" --target images etats >&2)
construit_sdl_web
# Le sinus de la page, celui du bureau : l'en-tête en ligne de SLEEF.
bash "$RACINE/scripts/sleef.sh"
construit web

if [ "$servir" -eq 1 ]; then
    echo "Vorn2 dans le navigateur (Ctrl+C pour arrêter le serveur) :" >&2
    exec python3 "$RACINE/web/serveur.py" --port "$port" "$CONSTRUCTION/web"
fi
