#!/usr/bin/env bash
# scripts/tester.sh — installe ce qui manque, construit Vorn2 deux fois
# (optimisé, puis avec AddressSanitizer et UndefinedBehaviorSanitizer) et
# lance tous les tests des deux constructions. Les tests de fenêtre démarrent
# leur propre Xvfb : aucun affichage n'est nécessaire.
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

installe $PAQUETS_CONSTRUCTION $PAQUETS_TESTS

construit release -DCMAKE_BUILD_TYPE=Release -DVORN2_WERROR=ON -DVORN2_BENCHMARKS=ON
construit asan -DCMAKE_BUILD_TYPE=Debug -DVORN2_SANITIZE=ON -DVORN2_BENCHMARKS=OFF -DVORN2_WERROR=ON

paralleles="$(nproc)"
echo "== Tests de la construction optimisée ==" >&2
ctest --test-dir "$CONSTRUCTION/release" --output-on-failure -j"$paralleles"

echo "== Tests de la construction avec sanitizers ==" >&2
# Les fuites des pilotes X, de la SDL et de leurs bibliothèques ne sont pas
# les nôtres : elles sont écartées par scripts/lsan.supp.
ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$RACINE/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
ctest --test-dir "$CONSTRUCTION/asan" --output-on-failure -j"$paralleles"
