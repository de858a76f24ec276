#!/usr/bin/env bash
# scripts/tester.sh — installe ce qui manque, vérifie la mise en forme du code,
# construit Vorn2 deux fois (optimisé, puis avec AddressSanitizer et
# UndefinedBehaviorSanitizer), module Python compris, et lance tous les tests
# des deux constructions (pytest pour le module),
# puis les cibles libFuzzer (scripts/fuzz.sh), ensemble une minute, et enfin
# construit la page web et la teste dans Chromium.
# Les tests de fenêtre démarrent leur propre Xvfb, ceux de la page leur propre
# serveur sur 127.0.0.1 : aucun affichage n'est nécessaire. Les tests de
# l'installation et du paquet Debian installent dans des répertoires
# temporaires, jamais dans le système.
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

installe $PAQUETS_CONSTRUCTION $PAQUETS_PYTHON $PAQUETS_TESTS $PAQUETS_GRAPPE $PAQUETS_FUZZ $PAQUETS_WEB $PAQUETS_NAVIGATEUR
installe_node

echo "== Mise en forme (clang-format) ==" >&2
bash "$RACINE/scripts/format.sh" --verifie

# L'en-tête en ligne de SLEEF, que l'essai du sinus compare à libsleef.
bash "$RACINE/scripts/sleef.sh"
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

# Les trois cibles tournent ensemble, la même minute : deux cœurs suffisent.
bash "$RACINE/scripts/fuzz.sh" 60

echo "== Page web (Emscripten) et tests dans Chromium ==" >&2
bash "$RACINE/scripts/web.sh" --construire
# playwright-core seul, à la version du fichier de verrouillage : il pilote le
# Chromium de la machine et ne télécharge aucun navigateur.
npm ci --prefix "$RACINE/tests/navigateur" --no-audit --no-fund --loglevel=error >&2
# Un fichier à la fois : chaque test a son Chromium, et parfois une fenêtre X.
node --test --test-concurrency=1 "$RACINE/tests/navigateur/"
