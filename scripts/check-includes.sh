#!/usr/bin/env bash
# Checks that the layers of the plugin and of the simulator only point down.
# Prints each quoted #include that breaks a rule below and exits 1; exits 0
# when there is none.
#
#   scripts/check-includes.sh [REPOSITORY]   (default: this repository)
#
# src/, the plugin: every include names a file of src/ (nothing of sim/,
# tests/, bench/ or fuzz/), and a file includes only its own layer or layers
# below it. The layers, from the bottom:
#   0 platform/  the host's, the game's and the operating system's functions
#   1 util/      conversions of text and bytes (UTF-8, floating-point text,
#                little-endian fields, CRC-32C, texts from patterns), the
#                buffer of the system's random values, the journal of records,
#                the console lines and the log file
#   2 gamedata/  the catalogue of the game data
#   3 db/        the database connection and the stores
#   4 common/    the state and queries every feature shares
#   5 accounts/ channel/ missions/ navigation/ npc/ progression/ trade/
#                the features (they may use one another)
#   6 frame/     the composition root: hooks, commands, timers, start-up
#
# sim/, the simulated host and game server: every include names a file of
# sim/ in its own layer or below, or one of the few files of src/ that are not
# plugin logic: the platform declarations it implements, the UTF-8
# conversion and the cutting of SQL scripts. The layers, from the bottom:
#   0 output/ formats/   the transcript and its texts; the game's file formats
#   1 os/                stand-ins for the operating system
#   2 game/              the game server's state and calls
#   3 host/              the FLHook host
#   4 server/            what clients do
#   5 program/           vexa-sim itself
#
# A folder that is not listed here is reported too: a new folder gets its
# place in the layers before it is used.
set -euo pipefail

repo=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

declare -A src_layer=(
  [platform]=0 [util]=1 [gamedata]=2 [db]=3 [common]=4
  [accounts]=5 [channel]=5 [missions]=5 [navigation]=5 [npc]=5 [progression]=5 [trade]=5
  [frame]=6
)
declare -A sim_layer=(
  [output]=0 [formats]=0 [os]=1 [game]=2 [host]=3 [server]=4 [program]=5
)
# The files of src/ that the simulator may include (a folder ends in /).
sim_may_use=(platform/ util/utf8.h util/sql_script.h)

status=0
report() {
  echo "$1" >&2
  status=1
}

# True when the simulator may include this file of src/.
allowed_for_sim() {
  local entry
  for entry in "${sim_may_use[@]}"; do
    if [[ $entry == */ && $1 == "$entry"* ]] || [[ $1 == "$entry" ]]; then return 0; fi
  done
  return 1
}

# check TREE LAYERS: every file of TREE/ (src or sim) against the layer table
# named LAYERS.
check() {
  local tree=$1
  local -n layer=$2
  local file relative folder line text included where target
  while IFS= read -r -d '' file; do
    relative=${file#"$repo/$tree"/}
    folder=${relative%%/*}
    if [[ $folder == "$relative" ]]; then
      report "$tree/$relative: in no layer (scripts/check-includes.sh lists the folders)"
      continue
    fi
    if [[ -z ${layer[$folder]+set} ]]; then
      report "$tree/$relative: in no layer (scripts/check-includes.sh lists the folders)"
      continue
    fi
    line=0
    while IFS= read -r text; do
      line=$((line + 1))
      [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
      included=${BASH_REMATCH[1]}
      where="$tree/$relative:$line: #include \"$included\""
      if [[ $tree == sim && ! -f $repo/sim/$included ]]; then
        if [[ -f $repo/src/$included ]] && allowed_for_sim "$included"; then continue; fi
        if [[ -f $repo/src/$included ]]; then
          report "$where: the simulator uses the plugin's own code"
        else
          report "$where names no file of sim/"
        fi
        continue
      fi
      if [[ $tree == src && ! -f $repo/src/$included ]]; then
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
  done < <(find "$repo/$tree" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
}

check src src_layer
check sim sim_layer

if ((status == 0)); then echo "includes: every layer of src/ and sim/ points down"; fi
exit "$status"
