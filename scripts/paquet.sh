#!/usr/bin/env bash
# scripts/paquet.sh — installe ce qui manque, construit Vorn2 (préréglage
# release, module Python compris) et en fait le paquet Debian
# build/paquet/vorn2_<version>_<arch>.deb,
# à installer par : sudo apt install ./build/paquet/vorn2_<version>_<arch>.deb
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

installe $PAQUETS_CONSTRUCTION $PAQUETS_DEBIAN $PAQUETS_PYTHON
construit release
mkdir -p "$CONSTRUCTION/paquet"
rm -f "$CONSTRUCTION"/paquet/vorn2_*.deb
(cd "$CONSTRUCTION/release" && cpack -G DEB -B "$CONSTRUCTION/paquet" >&2)
rm -rf "$CONSTRUCTION/paquet/_CPack_Packages"
for deb in "$CONSTRUCTION"/paquet/vorn2_*.deb; do
    echo "$deb"
done
