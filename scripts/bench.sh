#!/usr/bin/env bash
# Builds the benchmarks in Release, starts a private MariaDB, runs all four
# benchmarks and prints one table: every ratio next to its target, with the
# machine it ran on. The raw results stay in the build folder (bench-results).
#
#   scripts/bench.sh [BENCHMARK-ARGUMENTS...]
#
# VEXA_BENCH_BUILD_DIR chooses the build folder (default build-bench),
# VEXA_BENCH_JOBS the parallel build jobs (default: all cores) and
# VEXA_BENCH_REPETITIONS how often each benchmark runs; the table shows the
# median (default 3). The repetitions of a program's benchmarks interleave in
# a random order, so that a benchmark and its reference or floor run side by
# side rather than one block after the other.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXA_BENCH_BUILD_DIR:-$repo/build-bench}
mkdir -p "$build"
build=$(cd "$build" && pwd)  # the benchmarks change their working directory
jobs=${VEXA_BENCH_JOBS:-$(nproc 2>/dev/null || echo 2)}
repetitions=${VEXA_BENCH_REPETITIONS:-3}
benchmarks=(vexa-first-dock-bench vexa-server-tick-bench vexa-startup-bench vexa-database-bench)

echo "building the benchmarks in $build" >&2
if ! cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXA_SANITIZE=OFF -DVEXA_BENCHMARKS=ON \
  >"$build/bench-build.log" 2>&1 ||
  ! cmake --build "$build" -j "$jobs" --target "${benchmarks[@]}" >>"$build/bench-build.log" 2>&1; then
  tail -n 40 "$build/bench-build.log" >&2
  exit 1
fi

dbdir="$build/db"
trap '"$repo/scripts/db.sh" stop "$dbdir"' EXIT
"$repo/scripts/db.sh" start "$dbdir" >/dev/null
# shellcheck disable=SC1091
source "$dbdir/env.sh"

results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
for benchmark in "${benchmarks[@]}"; do
  echo "running $benchmark" >&2
  # The database benchmark has some sixty cases; a shorter time each keeps it
  # to a minute or two.
  extra=()
  if [[ "$benchmark" == vexa-database-bench ]]; then extra=(--benchmark_min_time=0.2); fi
  "$build/bench/$benchmark" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$results/$benchmark.json" --benchmark_out_format=json "${extra[@]}" "$@" \
    >"$results/$benchmark.log" 2>&1 || {
    cat "$results/$benchmark.log" >&2
    echo "$benchmark failed" >&2
    exit 1
  }
done

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)
echo "machine: $(nproc) cores, $cpu, $memory memory; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "revision: $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown), median of $repetitions runs"
echo
python3 "$repo/bench/report_table.py" "$results"/*.json
