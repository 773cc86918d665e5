#!/usr/bin/env bash
# Checks that the plugin's layers only point down: every quoted #include in
# src/ names a file of src/ (nothing of sim/, tests/, bench/ or fuzz/), and a
# file includes only its own layer or layers below it. Prints each include
# that breaks this and exits 1; exits 0 when there is none.
#
#   scripts/check-includes.sh [SOURCE-FOLDER]   (default: the repository's src/)
#
# The layers, from the bottom:
#   0 platform/  the host's, the game's and the operating system's functions
#   1 util/      conversions of text and bytes (UTF-8, floating-point text,
#                little-endian fields, texts from patterns)
#   2 gamedata/  the catalogue of the game data
#   3 db/        the database connection and the stores
#   4 common/    the state and queries every feature shares
#   5 accounts/ channel/ missions/ navigation/ npc/ progression/ trade/
#                the features (they may use one another)
#   6 frame/     the composition root: hooks, commands, timers, start-up
# A folder of src/ that is not listed here is reported too: a new folder
# gets its place in the layers before it is used.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src=${1:-$repo/src}

declare -A layer=(
  [platform]=0 [util]=1 [gamedata]=2 [db]=3 [common]=4
  [accounts]=5 [channel]=5 [missions]=5 [navigation]=5 [npc]=5 [progression]=5 [trade]=5
  [frame]=6
)

status=0
report() {
  echo "$1" >&2
  status=1
}

while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  folder=${relative%%/*}
  if [[ $folder == "$relative" || -z ${layer[$folder]+set} ]]; then
    report "src/$relative: in no layer (scripts/check-includes.sh lists the folders)"
    continue
  fi
  line=0
  while IFS= read -r text; do
    line=$((line + 1))
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    included=${BASH_REMATCH[1]}
    where="src/$relative:$line: #include \"$included\""
    if [[ ! -f $src/$included ]]; then
      report "$where names no file of src/"
      continue
    fi
    target=${included%%/*}
    if [[ $target == "$included" || -z ${layer[$target]+set} ]]; then
      report "$where is in no layer"
    elif ((layer[$target] > layer[$folder])); then
      report "$where: $folder/ (layer ${layer[$folder]}) includes $target/ (layer ${layer[$target]}) above it"
    fi
  done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if ((status == 0)); then echo "includes: every layer points down"; fi
exit "$status"
