#!/usr/bin/env bash
# Sets everything up and runs the simulated server with the plugin on the
# sample game tree and a private MariaDB, playing the sample tour. The
# transcript goes to the terminal and to demo-transcript.txt in the build
# folder; the last line says whether every expect held and names that file.
# Exits with vexa-sim's status.
#
#   scripts/demo.sh [SCRIPT]     (default: the sample tour)
#
# VEXA_BUILD_DIR chooses the build folder (default build), VEXA_JOBS the
# parallel build jobs (default: all processors).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXA_BUILD_DIR:-$repo/build}
jobs=${VEXA_JOBS:-$(nproc 2>/dev/null || echo 2)}

"$repo/scripts/setup.sh"

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"

script=${1:-}
if [[ -z "$script" ]]; then
  for candidate in "$build/root/tour.vsim" "$repo/sample/tour.vsim"; do
    if [[ -f "$candidate" ]]; then
      script=$candidate
      break
    fi
  done
fi
if [[ -z "$script" ]]; then
  script=$(find "$repo/sample" -name '*.vsim' 2>/dev/null | sort | head -n 1)
fi
if [[ -z "$script" || ! -f "$script" ]]; then
  echo "demo: no scenario to play (expected sample/tour.vsim)" >&2
  exit 1
fi

dbdir="$build/db"
trap '"$repo/scripts/db.sh" stop "$dbdir"' EXIT
"$repo/scripts/db.sh" start "$dbdir"
# shellcheck disable=SC1091
source "$dbdir/env.sh"

what=$script
if [[ "$(basename "$script")" == tour.vsim ]]; then what="the tour"; fi
transcript="$build/demo-transcript.txt"
if "$build/vexa-sim" --root "$build/root" --fresh-db "$script" | tee "$transcript"; then
  echo "demo: $what passed, every expect held; its transcript is in $transcript"
else
  status=$?
  echo "demo: $what FAILED (vexa-sim exited with $status); its transcript is in $transcript" >&2
  exit "$status"
fi
