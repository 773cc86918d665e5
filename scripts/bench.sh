#!/usr/bin/env bash
# Builds the benchmarks in Release, starts a private MariaDB, runs the five
# table benchmarks and the callback benchmark and prints one table: every
# ratio and every goal next to its target, with the machine it ran on; then
# the callback benchmark's lines (each callback's p50 and p99 per connection
# mode and database latency), which it measures with its own loop. The raw
# results stay in the build folder (bench-results).
#
#   scripts/bench.sh [BENCHMARK-ARGUMENTS...]
#
# VEXA_BENCH_BUILD_DIR chooses the build folder (default build-bench),
# VEXA_BENCH_JOBS the parallel build jobs (default: all cores) and
# VEXA_BENCH_REPETITIONS how often each benchmark runs; the table shows the
# median (default 3). The repetitions of a program's benchmarks interleave in
# a random order, so that a benchmark and its reference or floor run side by
# side rather than one block after the other. The arguments go to the five
# table benchmarks; VEXA_CALLBACK_BENCH_ARGS (default empty) to the callback
# benchmark, e.g. "--samples 100 --rounds 2" for a shorter run.
#
# Google Benchmark prints "Library was built as DEBUG" into each program's
# log: Debian builds that library without NDEBUG. The timed loops are inline
# code of the benchmark programs, built here in Release, so the times stand;
# the table's header says so in one line.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXA_BENCH_BUILD_DIR:-$repo/build-bench}
mkdir -p "$build"
build=$(cd "$build" && pwd)  # the benchmarks change their working directory
jobs=${VEXA_BENCH_JOBS:-$(nproc 2>/dev/null || echo 2)}
repetitions=${VEXA_BENCH_REPETITIONS:-3}
benchmarks=(vexa-first-dock-bench vexa-server-tick-bench vexa-startup-bench vexa-startup-database-bench
  vexa-database-bench)
callback_bench=vexa-callback-bench

echo "building the benchmarks in $build" >&2
if ! cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXA_SANITIZE=OFF -DVEXA_BENCHMARKS=ON \
  >"$build/bench-build.log" 2>&1 ||
  ! cmake --build "$build" -j "$jobs" --target "${benchmarks[@]}" "$callback_bench" >>"$build/bench-build.log" 2>&1; then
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

echo "running $callback_bench" >&2
read -r -a callback_args <<<"${VEXA_CALLBACK_BENCH_ARGS:-}"
"$build/bench/$callback_bench" "${callback_args[@]}" >"$results/$callback_bench.tsv" 2>"$results/$callback_bench.log" || {
  cat "$results/$callback_bench.log" >&2
  echo "$callback_bench failed" >&2
  exit 1
}

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)
echo "machine: $(nproc) cores, $cpu, $memory memory; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "revision: $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown), median of $repetitions runs"
if grep -q '"library_build_type": "debug"' "$results"/*.json; then
  echo "library: Debian's Google Benchmark, built without NDEBUG (its \"Library was built as DEBUG\"); the timed loops are these Release programs' own"
fi
echo
python3 "$repo/bench/report_table.py" "$results"/*.json "$results/$callback_bench.tsv"
echo
echo "callbacks on the server thread (budget: p99 <= 100 us in write-behind mode; exempt rows excepted;"
echo "p99 '-': fewer than 100 samples):"
cat "$results/$callback_bench.tsv"
