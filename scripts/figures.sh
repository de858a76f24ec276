#!/usr/bin/env bash
# scripts/figures.sh — refait les images du README (docs/) avec l'outil de
# mesure, dans le répertoire de travail de la construction optimisée :
# la fenêtre pendant la collision, les diagrammes espace-temps de la
# collision et du fluxon entraîné.
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

installe $PAQUETS_CONSTRUCTION
construit release
DOCS="$RACINE/docs"
mkdir -p "$DOCS"
cd "$CONSTRUCTION/release/travail"
MESURE="$CONSTRUCTION/release/vorn2mesure"
"$MESURE" image etat bb temps 2.2 sortie "$DOCS/fenetre.png"
"$MESURE" diagramme etat bb temps 8 sortie "$DOCS/diagramme_collision.png"
"$MESURE" diagramme etat dd temps 20 grandeur vitesse sortie "$DOCS/diagramme_fluxon.png"
ls -l "$DOCS"/*.png >&2
