#!/usr/bin/env bash
# scripts/mesure_web.sh — mesures de Vorn2 dans Chromium contre le bureau, dans
# la même exécution (benchmarks/navigateur/mesure.mjs) : le pas de temps en
# ns par pendule et par pas, et le cycle le plus lourd avec WebGL logiciel.
# Installe ce qui manque, construit le natif (avec ses mesures) et la page.
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

installe $PAQUETS_CONSTRUCTION libbenchmark-dev $PAQUETS_NAVIGATEUR
installe_node
construit release
bash "$RACINE/scripts/web.sh" --construire
npm ci --prefix "$RACINE/tests/navigateur" --no-audit --no-fund --loglevel=error >&2
node "$RACINE/benchmarks/navigateur/mesure.mjs"
