#!/usr/bin/env bash
# scripts/tester.sh — installe ce qui manque, vérifie la mise en forme du code,
# construit Vorn2 deux fois (optimisé, puis avec AddressSanitizer et
# UndefinedBehaviorSanitizer) et lance tous les tests des deux constructions.
# Les tests de fenêtre démarrent leur propre Xvfb : aucun affichage n'est
# nécessaire. Les tests de l'installation et du paquet Debian installent dans
# des répertoires temporaires, jamais dans le système.
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

installe $PAQUETS_CONSTRUCTION $PAQUETS_TESTS

echo "== Mise en forme (clang-format) ==" >&2
bash "$RACINE/scripts/format.sh" --verifie

construit release
construit asan

paralleles="$(nproc)"
cd "$RACINE"
echo "== Tests de la construction optimisée ==" >&2
ctest --preset release -j"$paralleles"

echo "== Tests de la construction avec sanitizers ==" >&2
# Les fuites des pilotes X, de la SDL et de leurs bibliothèques ne sont pas
# les nôtres : elles sont écartées par scripts/lsan.supp (préréglage asan).
ctest --preset asan -j"$paralleles"
