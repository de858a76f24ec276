#!/usr/bin/env bash
# scripts/fuzz.sh — construit les trois cibles libFuzzer (préréglage fuzz,
# clang) et les lance ensemble, chacune SECONDES secondes (60 par défaut),
# dans la même minute ; échoue si l'une trouve un plantage, une fuite, un
# comportement indéfini, une attente sans fin ou une propriété violée. Le
# corpus grandit d'un passage à l'autre sous build/fuzz/corpus ; les
# trouvailles vont dans build/fuzz/trouvailles.
#
# Usage : bash scripts/fuzz.sh [SECONDES]
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

secondes="${1:-60}"
if ! [[ "$secondes" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage : bash scripts/fuzz.sh [SECONDES]" >&2
    exit 1
fi

installe $PAQUETS_FUZZ
construit fuzz
sortie="$CONSTRUCTION/fuzz"
mkdir -p "$sortie/trouvailles"
# Répertoires de travail des cibles : en mémoire si possible (les
# sauvegardes vident leurs fichiers sur le disque), retirés à la fin même
# après une trouvaille.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR="$(mktemp -d /dev/shm/vorn2fuzz-XXXXXX)"
else
    TMPDIR="$(mktemp -d)"
fi
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# lance CIBLE GRAINES... : une cible en arrière-plan, son journal à part.
lance() {
    local cible="$1"
    shift
    mkdir -p "$sortie/corpus/$cible"
    local graines=()
    for dossier in "$@"; do
        if [ -d "$dossier" ]; then
            graines+=("$dossier")
        fi
    done
    # Chemins absolus : la cible des emplacements change de répertoire
    # pendant chaque entrée.
    "$sortie/fuzz/vorn2fuzz_$cible" \
        -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$RACINE/fuzz/$cible.dict" \
        -artifact_prefix="$sortie/trouvailles/$cible-" \
        "$sortie/corpus/$cible" "${graines[@]}" >"$sortie/journal-$cible.txt" 2>&1 &
}

echo "== Fuzzing : $secondes s par cible ==" >&2
lance enregistrement "$sortie/graines/enregistrement" "$RACINE/fuzz/graines/enregistrement" \
    "$RACINE/fuzz/regressions/enregistrement"
pid_enregistrement=$!
lance options "$RACINE/fuzz/graines/options" "$RACINE/fuzz/regressions/options"
pid_options=$!
lance mots "$RACINE/fuzz/graines/mots" "$RACINE/fuzz/regressions/mots"
pid_mots=$!

echec=0
for cible in enregistrement options mots; do
    pid_variable="pid_$cible"
    if wait "${!pid_variable}"; then
        # Une ligne : entrées jouées, couverture, vitesse.
        grep -E '^#[0-9]+[[:space:]]+DONE' "$sortie/journal-$cible.txt" | tail -1 |
            sed "s/^/$cible : /" >&2
    else
        echec=1
        echo "== Trouvaille de la cible $cible (journal : $sortie/journal-$cible.txt) ==" >&2
        grep -v '^"' "$sortie/journal-$cible.txt" | tail -40 >&2
        echo "Rejouer : $sortie/fuzz/vorn2fuzz_$cible <fichier de $sortie/trouvailles> ;" \
            "une fois corrigée, la garder dans fuzz/regressions/$cible/." >&2
    fi
done
exit $echec
