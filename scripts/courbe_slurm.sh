#!/usr/bin/env bash
# scripts/courbe_slurm.sh — une courbe courant–tension de vorn2mesure partagée
# sur une grappe Slurm : un tableau de N tâches (sbatch --array), chacune
# calculant une part des points (courbe … independant partie K/N), puis une
# tâche qui attend qu'elles aient toutes réussi (--dependency=afterok) et
# réunit les parts par joindre, en le fichier que donne la même courbe d'un
# seul tenant, octet pour octet.
#
#   bash scripts/courbe_slurm.sh [--parties N] [--sortie FICHIER]
#       [--mesure VORN2MESURE] [--repertoire RÉPERTOIRE] [--attend]
#       [--sbatch "OPTIONS"] -- MOTS DE LA COURBE…
#
# Les mots après -- sont ceux de « vorn2mesure courbe » (etat, gamma, temps,
# attente, les réglages…), sans independant, partie ni sortie, que le script
# ajoute. Les tâches travaillent dans RÉPERTOIRE (par défaut celui d'où le
# script est lancé, partagé par les nœuds) ; les parts vont dans
# RÉPERTOIRE/parts_NOM/ et le journal de chaque tâche à côté. --attend rend la
# main quand la réunion est finie, avec son statut. Écrit les numéros des deux
# travaux soumis sur la sortie standard.
set -euo pipefail

parties=16
sortie=""
mesure="$(command -v vorn2mesure || true)"
repertoire="$PWD"
attend=0
options_sbatch=""

erreur() {
    echo "courbe_slurm : $*" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --parties) parties="${2:-}"; shift 2 ;;
    --sortie) sortie="${2:-}"; shift 2 ;;
    --mesure) mesure="${2:-}"; shift 2 ;;
    --repertoire) repertoire="${2:-}"; shift 2 ;;
    --attend) attend=1; shift ;;
    --sbatch) options_sbatch="${2:-}"; shift 2 ;;
    --) shift; break ;;
    *) erreur "option inconnue « $1 » (voir l'en-tête du script)" ;;
    esac
done
[ $# -gt 0 ] || erreur "les mots de la courbe manquent après -- (par exemple : -- etat dd gamma 0.05:1.6:0.05)"
case "$parties" in
'' | *[!0-9]*) erreur "« --parties $parties » : un nombre de parts de 1 à 1000 est attendu" ;;
esac
[ "$parties" -ge 1 ] && [ "$parties" -le 1000 ] ||
    erreur "« --parties $parties » : un nombre de parts de 1 à 1000 est attendu"
for mot in "$@"; do
    case "$mot" in
    independant | partie | sortie) erreur "« $mot » : le script le donne lui-même à chaque part" ;;
    esac
done
[ -n "$mesure" ] && [ -x "$mesure" ] ||
    erreur "vorn2mesure introuvable : l'installer, ou le donner par --mesure CHEMIN"
mesure="$(cd "$(dirname "$mesure")" && pwd)/$(basename "$mesure")"
[ -d "$repertoire" ] || erreur "le répertoire de travail « $repertoire » n'existe pas"
repertoire="$(cd "$repertoire" && pwd)"
command -v sbatch >/dev/null || erreur "sbatch introuvable : Slurm n'est pas installé ici"

# Le nom de la courbe : celui du fichier réuni, par défaut courbe[_etat].csv.
if [ -z "$sortie" ]; then
    sortie="courbe.csv"
    precedent=""
    for mot in "$@"; do
        [ "$precedent" = "etat" ] && sortie="courbe_$mot.csv"
        precedent="$mot"
    done
fi
case "$sortie" in
/*) ;;
*) sortie="$repertoire/$sortie" ;;
esac
nom="$(basename "$sortie" .csv)"
parts="$repertoire/parts_$nom"
mkdir -p "$parts"

# Les mots de la courbe, cités pour le shell de chaque tâche.
mots=""
for mot in "$@"; do
    mots+=" $(printf '%q' "$mot")"
done
m="$(printf '%q' "$mesure")"
p="$(printf '%q' "$parts")"

# Chaque tâche lit son numéro dans l'environnement que Slurm lui donne.
# shellcheck disable=SC2086 # les options de sbatch sont des mots à part
tableau=$(sbatch --parsable --array="1-$parties" --job-name="vorn2-$nom" \
    --chdir="$repertoire" --output="$parts/tache_%a.log" $options_sbatch \
    --wrap="exec $m courbe$mots independant partie \"\$SLURM_ARRAY_TASK_ID/$parties\" sortie $p/part_\${SLURM_ARRAY_TASK_ID}de$parties.csv")
tableau="${tableau%%;*}" # « numéro;grappe » sur une grappe fédérée

fichiers=""
for k in $(seq 1 "$parties"); do
    fichiers+=" $p/part_${k}de$parties.csv"
done
attente=()
[ "$attend" -eq 1 ] && attente=(--wait)
# shellcheck disable=SC2086
reunion=$(sbatch --parsable "${attente[@]}" --dependency="afterok:$tableau" --kill-on-invalid-dep=yes \
    --job-name="vorn2-$nom-joindre" --chdir="$repertoire" --output="$parts/joindre.log" \
    $options_sbatch --wrap="exec $m joindre sortie $(printf '%q' "$sortie")$fichiers") || {
    statut=$?
    echo "courbe_slurm : la réunion des parts a échoué (statut $statut) ; voir $parts/joindre.log" >&2
    exit 1
}
reunion="${reunion%%;*}"
echo "$tableau"
echo "$reunion"
if [ "$attend" -eq 1 ]; then
    # Une réunion annulée parce qu'une part a échoué rend aussi la main : son
    # état le dit.
    etat=$(scontrol show job -o "$reunion" 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p')
    if [ "$etat" != "COMPLETED" ]; then
        echo "courbe_slurm : la réunion n'a pas eu lieu (état ${etat:-inconnu}) : une part a échoué ?" \
            "voir $parts/tache_*.log" >&2
        exit 1
    fi
fi
