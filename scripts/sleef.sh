#!/usr/bin/env bash
# scripts/sleef.sh — l'en-tête en ligne en C pur de SLEEF,
# build/sleef/entetes/sleefinline_purec_scalar.h : la page web le compile
# pour calculer la trajectoire avec le sinus du bureau (modele/sinus.cpp), et
# les essais vérifient qu'il donne les mêmes bits que libsleef
# (tests/modele/sinus_test.cpp). Le paquet binaire libsleef-dev ne l'a pas ;
# il est engendré par la construction de SLEEF elle-même, à partir du paquet
# source sleef de Debian, une fois (gardé sous build/sleef).
#
# Le paquet source de bookworm (3.5.1) n'est pas servi par l'archive que
# lisent les machines du projet : c'est celui de trixie (3.6.1), dont l'en-tête
# contient aussi la table de réduction (rempitab). Ses bits sont ceux de
# libsleef 3.5.1 : l'essai du sinus le vérifie sur chaque construction.
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

SLEEF="$CONSTRUCTION/sleef"
ENTETE="$SLEEF/entetes/sleefinline_purec_scalar.h"
if [ -f "$ENTETE" ]; then
    exit 0
fi

installe $PAQUETS_SLEEF
echo "== En-tête en ligne de SLEEF (une fois, gardé dans build/sleef) ==" >&2
rm -rf "$SLEEF"
source_debian sleef "$SLEEF" trixie || exit 1
sources="$(find "$SLEEF/source" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
# Seuls les en-têtes en ligne : ni bibliothèques de plus, ni essais de SLEEF.
cmake -S "$sources" -B "$SLEEF/construction" -DCMAKE_BUILD_TYPE=Release \
    -DSLEEF_BUILD_INLINE_HEADERS=ON -DSLEEF_BUILD_TESTS=OFF -DSLEEF_BUILD_GNUABI_LIBS=OFF \
    -DSLEEF_BUILD_DFT=OFF -DSLEEF_BUILD_QUAD=OFF -DSLEEF_SHOW_CONFIG=OFF >&2
cmake --build "$SLEEF/construction" --target inline_headers_util -j"$(nproc)" >&2
mkdir -p "$SLEEF/entetes"
# Copié sous un nom provisoire puis renommé : un en-tête présent est entier.
cp "$SLEEF/construction/include/sleefinline_purec_scalar.h" "$ENTETE.tmp"
mv "$ENTETE.tmp" "$ENTETE"
