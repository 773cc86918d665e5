#!/usr/bin/env bash
# Sets everything up and runs all tests: checks that the plugin's includes
# point only down its layers (scripts/check-includes.sh), installs what is
# missing, builds with the address and undefined-behaviour sanitizers, starts
# a private MariaDB, runs every test with CTest, gives each benchmark a short
# run, gives each fuzz target a short run (scripts/fuzz.sh) and stops the
# database again; then builds for 32-bit Windows and runs those tests under
# Wine (scripts/test-windows.sh). Exits with the tests' status.
#
#   scripts/test.sh [CTEST-ARGUMENTS...]
#
# VEXA_BUILD_DIR chooses the build folder (default build-ci); the fuzz targets
# are built in VEXA_FUZZ_BUILD_DIR (default the build folder's name with
# "-fuzz") and run VEXA_FUZZ_SECONDS each (default 10); the Windows build is
# VEXA_WINDOWS_BUILD_DIR (default the build folder's name with "-win").
# A warning in the project's own code fails the build (VEXA_WERROR=OFF lets
# it pass).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXA_BUILD_DIR:-$repo/build-ci}
jobs=$(nproc 2>/dev/null || echo 2)

# The layers of src/ only point down; a broken include fails the run at once.
"$repo/scripts/check-includes.sh"

"$repo/scripts/setup.sh"

cmake -S "$repo" -B "$build" -DVEXA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_WERROR="${VEXA_WERROR:-ON}"
cmake --build "$build" -j "$jobs"

dbdir="$build/db"
trap '"$repo/scripts/db.sh" stop "$dbdir"' EXIT
"$repo/scripts/db.sh" start "$dbdir"
# shellcheck disable=SC1091
source "$dbdir/env.sh"

# The sanitizers stop at the first error and print a stack.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || status=$?

# Each benchmark runs for a moment: a check that it still works, not a
# measurement (the sanitizers are on).
if [[ -d "$build/bench" ]]; then
  while IFS= read -r benchmark; do
    echo "benchmark: $(basename "$benchmark")"
    if ! "$benchmark" --benchmark_min_time=0.01; then
      echo "benchmark $(basename "$benchmark") failed" >&2
      if ((status == 0)); then status=1; fi
    fi
  done < <(find "$build/bench" -maxdepth 1 -type f -executable -name '*bench*' | sort)
fi

# Each fuzz target runs for a moment, about a minute in all (its own clang
# build next to this one): any outside input still takes nothing down.
if ! VEXA_FUZZ_BUILD_DIR=${VEXA_FUZZ_BUILD_DIR:-$build-fuzz} VEXA_JOBS=$jobs \
  "$repo/scripts/fuzz.sh" "${VEXA_FUZZ_SECONDS:-10}"; then
  echo "a fuzz target found something" >&2
  if ((status == 0)); then status=1; fi
fi

# The real target: the plugin, the simulator and the unit tests built for
# 32-bit Windows and run under Wine.
if ! VEXA_WINDOWS_BUILD_DIR=${VEXA_WINDOWS_BUILD_DIR:-$build-win} VEXA_JOBS=$jobs \
  "$repo/scripts/test-windows.sh"; then
  echo "the Windows tests failed" >&2
  if ((status == 0)); then status=1; fi
fi

exit "$status"
