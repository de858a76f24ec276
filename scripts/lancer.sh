#!/usr/bin/env bash
# scripts/lancer.sh — installe ce qui manque, construit Vorn2 et le lance dans
# son répertoire de travail ; les arguments vont au programme
# (par exemple : scripts/lancer.sh nombre 300).
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

installe $PAQUETS_CONSTRUCTION
construit release
cd "$CONSTRUCTION/release/travail"
exec "$CONSTRUCTION/release/vorn2" "$@"
