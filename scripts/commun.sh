# scripts/commun.sh — fonctions partagées par lancer.sh et tester.sh.
# Installe ce qui manque (apt-get, en root ou par sudo) puis construit.

set -euo pipefail

RACINE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CONSTRUCTION="$RACINE/build"

# Paquets Debian nécessaires à la construction du programme et de ses outils
# (libsleef-dev : le sinus de la trajectoire).
PAQUETS_CONSTRUCTION="g++ cmake make pkg-config libsdl2-dev libx11-dev libsdl2-ttf-dev libpng-dev libfftw3-dev libsleef-dev fonts-dejavu-core fonts-dejavu-extra"
# Paquets du module Python vorn2 : pybind11, les en-têtes de Python et NumPy,
# pour le python3 de Debian ; sans eux, le reste se construit sans le module.
PAQUETS_PYTHON="pybind11-dev python3-dev python3-numpy"
# Paquets du paquet Debian : dpkg-shlibdeps (dpkg-dev), que CPack appelle
# sur les binaires reconnus par file.
PAQUETS_DEBIAN="dpkg-dev file"
# Paquets des tests : GoogleTest, Google Benchmark, fenêtre X virtuelle, de
# quoi vérifier l'installation et le paquet (manuel, entrée de menu, lintian),
# pytest et Matplotlib pour le module Python et l'exemple du README, et
# qemu-user, qui fait tourner les binaires comme d'autres processeurs amd64.
PAQUETS_TESTS="libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick python3 clang-format \
$PAQUETS_DEBIAN lintian man-db desktop-file-utils python3-pytest python3-matplotlib qemu-user"
# Paquets de la grappe d'essai : une grappe Slurm d'un nœud, avec munge.
PAQUETS_GRAPPE="slurmctld slurmd slurm-client munge"
# L'en-tête en ligne de SLEEF (scripts/sleef.sh) : son paquet source
# (dpkg-dev pour apt-get source), construit par cmake et le compilateur C.
PAQUETS_SLEEF="dpkg-dev cmake make gcc"
# Paquets du fuzzing : clang et le moteur libFuzzer de la même version (dans
# ses bibliothèques d'exécution).
PAQUETS_FUZZ="clang-14 libclang-rt-14-dev"
# La page web : emscripten (avec son node), dpkg-dev pour dépaqueter la source
# de la SDL ; ses tests : Chromium de Debian, piloté par playwright-core.
PAQUETS_WEB="emscripten dpkg-dev gzip python3"
PAQUETS_NAVIGATEUR="chromium"

installe() {
    local manquants=()
    for paquet in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed"; then
            manquants+=("$paquet")
        fi
    done
    if [ ${#manquants[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installation de : ${manquants[*]}" >&2
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
}

# construit PRESET : configure et construit build/PRESET selon CMakePresets.json.
# Le lancement et les tests partagent le même préréglage « release » : l'un ne
# défait pas ce que l'autre a construit.
construit() {
    local nom="$1"
    (cd "$RACINE" && cmake --preset "$nom" >/dev/null && cmake --build --preset "$nom" -j"$(nproc)" >&2)
}

# source_debian PAQUET DOSSIER [SUITE] : le paquet source PAQUET de Debian,
# dépaqueté dans DOSSIER/source, par un état d'apt privé (DOSSIER/apt) : les
# entrées deb de la machine y deviennent des deb-src, rien n'est changé dans
# /etc/apt. Avec SUITE (trixie, par exemple), les mêmes entrées pour cette
# version de Debian s'y ajoutent et le paquet source est pris dans celle-ci.
source_debian() {
    local paquet="$1" dossier="$2" suite="${3:-}"
    local apt="$dossier/apt"
    rm -rf "$apt" "$dossier/source"
    mkdir -p "$apt/sources" "$apt/listes/partial" "$apt/cache/archives/partial" "$dossier/source"
    local fichier
    for fichier in /etc/apt/sources.list.d/*.sources; do
        [ -f "$fichier" ] && sed 's/^Types:.*/Types: deb-src/' "$fichier" >"$apt/sources/$(basename "$fichier")"
    done
    for fichier in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$fichier" ] && sed -n 's/^deb\s/deb-src /p' "$fichier" >"$apt/sources/$(basename "$fichier")"
    done
    if [ -n "$suite" ]; then
        local machine
        machine="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
        for fichier in "$apt"/sources/*; do
            [ -n "$machine" ] && [ -f "$fichier" ] &&
                sed "/^\(Suites:\|deb-src\)/s/\b$machine/$suite/g" "$fichier" >"$apt/sources/$suite-$(basename "$fichier")"
        done
        paquet="$paquet/$suite"
    fi
    local options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources"
        -o "Dir::State::Lists=$apt/listes" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
    # Une source tierce sans paquets source fait échouer la mise à jour sans
    # gêner celles de Debian : c'est le téléchargement qui tranche.
    apt-get "${options[@]}" -qq update >&2 || echo "(mise à jour partielle des listes de sources)" >&2
    if ! (cd "$dossier/source" && apt-get "${options[@]}" -qq source "$paquet" >&2); then
        echo "le paquet source $paquet de Debian n'a pas pu être obtenu" >&2
        return 1
    fi
}

# node et npm : ceux de la machine s'il y en a (un autre paquet nodejs que
# celui de Debian les fournit parfois ensemble), sinon ceux de Debian.
installe_node() {
    command -v node >/dev/null || installe nodejs
    command -v npm >/dev/null || installe npm
}
