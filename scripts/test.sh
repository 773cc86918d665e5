#!/usr/bin/env bash
# Sets everything up and runs all tests: checks that the plugin's includes
# point only down its layers (scripts/check-includes.sh), installs what is
# missing, builds with the address and undefined-behaviour sanitizers, starts
# a private MariaDB, runs every test with CTest, runs the write-behind tests
# once more in a thread-sanitizer build, gives each benchmark a short run,
# gives each fuzz target a short run (scripts/fuzz.sh) and stops the database
# again; then builds for 32-bit Windows and runs those tests under Wine
# (scripts/test-windows.sh). Exits with the tests' status.
#
#   scripts/test.sh [CTEST-ARGUMENTS...]
#
# VEXA_BUILD_DIR chooses the build folder (default build-ci); the
# thread-sanitizer build is VEXA_TSAN_BUILD_DIR (default the build folder's
# name with "-tsan"); the fuzz targets are built in VEXA_FUZZ_BUILD_DIR
# (default the build folder's name with "-fuzz") and run VEXA_FUZZ_SECONDS
# each (default 10); the Windows build is VEXA_WINDOWS_BUILD_DIR (default the
# build folder's name with "-win"). A warning in the project's own code fails
# the build (VEXA_WERROR=OFF lets it pass).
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

# The write-behind worker's threads under the thread sanitizer: a build of its
# own with only what that needs (the database tests, the plugin, vexa-sim and
# the sample tree), then the database tests that drive the queue and the runs
# of the tour and the scenarios on prepared trees (the sample's write-behind
# mode, and the end of the run with the queue's stop), on the same database.
# A report fails its test.
tsan_build=${VEXA_TSAN_BUILD_DIR:-$build-tsan}
write_behind_tests='^(WriteBehind|WriteBehindCaches|ProgressCacheTest|RefusedWrites|Crash|CommitOutcomeWriteBehind)\.|/WriteBehind( |$)|^scenario\..*\.prepared_root$'
if cmake -S "$repo" -B "$tsan_build" -DVEXA_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXA_BENCHMARKS=OFF -DVEXA_WERROR="${VEXA_WERROR:-ON}" &&
  cmake --build "$tsan_build" -j "$jobs" --target vexa-db-tests vexa-sim vexa vexa_sample_root; then
  TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1} \
    ctest --test-dir "$tsan_build" --output-on-failure -j "$jobs" -R "$write_behind_tests" || {
    echo "the write-behind tests failed under the thread sanitizer" >&2
    if ((status == 0)); then status=1; fi
  }
else
  echo "the thread-sanitizer build failed" >&2
  if ((status == 0)); then status=1; fi
fi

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
