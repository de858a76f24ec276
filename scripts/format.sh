#!/usr/bin/env bash
# scripts/format.sh — met le code C++ du dépôt en forme selon .clang-format ;
# avec --verifie, ne change rien et échoue si un fichier s'en écarte.
set -euo pipefail
RACINE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$RACINE"
mapfile -t fichiers < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--verifie" ]; then
    if ! clang-format --dry-run --Werror "${fichiers[@]}"; then
        echo "Mise en forme à refaire : bash scripts/format.sh" >&2
        exit 1
    fi
else
    clang-format -i "${fichiers[@]}"
fi
