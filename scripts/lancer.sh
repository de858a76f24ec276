#!/usr/bin/env bash
# scripts/lancer.sh — installe ce qui manque, construit Vorn2 et le lance par
# le lanceur de la construction, dans le répertoire de données de
# l'utilisateur (${XDG_DATA_HOME:-$HOME/.local/share}/vorn2), où ses états
# enregistrés survivent à la construction ; les arguments vont au programme
# (par exemple : scripts/lancer.sh nombre 300).
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

installe $PAQUETS_CONSTRUCTION
construit release
exec "$CONSTRUCTION/release/lanceur/vorn2" "$@"
