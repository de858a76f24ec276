#!/usr/bin/env bash
# scripts/figures.sh — refait les images du README (docs/) avec l'outil de
# mesure, dans le répertoire de travail de la construction optimisée :
# la fenêtre pendant la collision, les diagrammes espace-temps de la
# collision et du fluxon entraîné, la courbe courant–tension du fluxon et le
# spectre des ondes de la chaîne harmonique (leurs CSV dans build/figures).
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
DONNEES="$CONSTRUCTION/figures"
mkdir -p "$DONNEES"
"$MESURE" courbe etat dd gamma 0.05:1.6:0.05 retour sortie "$DONNEES/courbe_dd.csv" \
    graphique "$DOCS/courbe_fluxon.png"
"$MESURE" spectre etat ii bruit 0.05 sortie "$DONNEES/spectre_ii.csv" \
    graphique "$DOCS/spectre_ondes.png"
ls -l "$DOCS"/*.png >&2
