#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each of them for a while, one
# after the other, with one worker each. Exits non-zero when a target finds a
# crash, a leak, a hang or a broken invariant; the input that did it is kept.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS is the time per target (default 60). TARGET names some of launcher,
# chat, ini_reader, game_data, waypoint, settings (default all). Each target
# starts from its seeds in fuzz/corpus/TARGET and keeps what it learns in
# BUILD/fuzz-work/TARGET/corpus, so a later run goes on from there; a finding
# lands in BUILD/fuzz-work/TARGET/ as crash-*, leak-*, timeout-* or oom-*.
# Reproduce one with BUILD/fuzz/TARGET_fuzz FILE.
#
# VEXA_FUZZ_BUILD_DIR chooses the build folder (default build-fuzz),
# VEXA_JOBS the parallel compile jobs (default: all processors).
# A warning in the project's own code fails the build (VEXA_WERROR=OFF lets
# it pass).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXA_FUZZ_BUILD_DIR:-$repo/build-fuzz}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${VEXA_JOBS:-$(nproc 2>/dev/null || echo 2)}
seconds=${1:-60}
shift || true
all_targets=(launcher chat ini_reader game_data waypoint settings)
targets=("$@")
if ((${#targets[@]} == 0)); then targets=("${all_targets[@]}"); fi

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds == 0)); then
  echo "usage: $0 [SECONDS] [TARGET...]" >&2
  exit 2
fi
for target in "${targets[@]}"; do
  if [[ ! -f "$repo/fuzz/${target}_fuzz.cpp" ]]; then
    echo "fuzz: no target $target (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done

"$repo/scripts/setup.sh"
CC=${CC:-clang-14} CXX=${CXX:-clang++-14} cmake -S "$repo" -B "$build" -DVEXA_FUZZ=ON \
  -DVEXA_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_WERROR="${VEXA_WERROR:-ON}" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzz}"

# Leaks count as findings; the undefined-behaviour checks stop at the first.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for target in "${targets[@]}"; do
  work=$build/fuzz-work/$target
  mkdir -p "$work/corpus"
  log=$work/last-run.log
  dict=()
  case "$target" in
    launcher) dict=(-dict="$repo/fuzz/dict/launcher.dict") ;;
    chat) dict=(-dict="$repo/fuzz/dict/chat.dict") ;;
    waypoint) dict=(-dict="$repo/fuzz/dict/waypoint.dict") ;;
    ini_reader | game_data | settings) dict=(-dict="$repo/fuzz/dict/ini.dict") ;;
  esac
  result=0
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
    -rss_limit_mb=3072 -artifact_prefix="$work/" "${dict[@]}" "$work/corpus" "$repo/fuzz/corpus/$target" \
    >"$log" 2>&1 || result=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if ((result == 0)); then
    echo "fuzz: $target: ${runs:-0} executions in ${seconds} s, no finding"
  else
    echo "fuzz: $target: FINDING after ${runs:-?} executions (exit $result); see $log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" | head -n 8 >&2 || true
    status=1
  fi
done
exit "$status"
