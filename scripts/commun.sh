# scripts/commun.sh — fonctions partagées par lancer.sh et tester.sh.
# Installe ce qui manque (apt-get, en root ou par sudo) puis construit.

set -euo pipefail

RACINE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CONSTRUCTION="$RACINE/build"

# Paquets Debian nécessaires à la construction du programme et de ses outils.
PAQUETS_CONSTRUCTION="g++ cmake make pkg-config libsdl2-dev libx11-dev libsdl2-ttf-dev libpng-dev libfftw3-dev fonts-dejavu-core fonts-dejavu-extra"
# Paquets du module Python vorn2 : pybind11, les en-têtes de Python et NumPy,
# pour le python3 de Debian ; sans eux, le reste se construit sans le module.
PAQUETS_PYTHON="pybind11-dev python3-dev python3-numpy"
# Paquets du paquet Debian : dpkg-shlibdeps (dpkg-dev), que CPack appelle
# sur les binaires reconnus par file.
PAQUETS_DEBIAN="dpkg-dev file"
# Paquets des tests : GoogleTest, Google Benchmark, fenêtre X virtuelle, de
# quoi vérifier l'installation et le paquet (manuel, entrée de menu, lintian),
# et pytest et Matplotlib pour le module Python et l'exemple du README.
PAQUETS_TESTS="libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick python3 clang-format \
$PAQUETS_DEBIAN lintian man-db desktop-file-utils python3-pytest python3-matplotlib"
# Paquets de la grappe d'essai : une grappe Slurm d'un nœud, avec munge.
PAQUETS_GRAPPE="slurmctld slurmd slurm-client munge"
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

# node et npm : ceux de la machine s'il y en a (un autre paquet nodejs que
# celui de Debian les fournit parfois ensemble), sinon ceux de Debian.
installe_node() {
    command -v node >/dev/null || installe nodejs
    command -v npm >/dev/null || installe npm
}
