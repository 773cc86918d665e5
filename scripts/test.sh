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
# The terminal gets one line per stage and a summary at the end: how many
# tests, scenarios, thread-sanitizer tests, benchmarks, fuzz targets and Wine
# runs passed, failed and were skipped, the failed ones' names, and the log
# file that holds the whole output (test.log in the build folder, each
# result one line of test-results.tsv beside it). A failure also shows its
# output from the log (scripts/test-report.sh).
#
# VEXA_BUILD_DIR chooses the build folder (default build-ci); the
# thread-sanitizer build is VEXA_TSAN_BUILD_DIR (default the build folder's
# name with "-tsan"); the fuzz targets are built in VEXA_FUZZ_BUILD_DIR
# (default the build folder's name with "-fuzz") and run VEXA_FUZZ_SECONDS
# each (default 10); the Windows build is VEXA_WINDOWS_BUILD_DIR (default the
# build folder's name with "-win"). VEXA_JOBS is the parallel jobs of the
# builds and the test runs (default: all processors). A warning in the
# project's own code fails the build (VEXA_WERROR=OFF lets it pass).
# shellcheck disable=SC2317 # the functions below run through stage_run
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXA_BUILD_DIR:-$repo/build-ci}
jobs=${VEXA_JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$build"
# shellcheck source=scripts/test-report.sh
source "$repo/scripts/test-report.sh"
report_start "$build/test.log"

dbdir=
on_exit() {
  if [[ -n "$dbdir" ]]; then "$repo/scripts/db.sh" stop "$dbdir" >>"$report_log" 2>&1 || true; fi
  report_exit
}
trap on_exit EXIT
echo "test: the whole output goes to $report_log"

# The layers of src/ only point down; a broken include fails the run at once.
stage_begin "checking the includes"
stage_run "$repo/scripts/check-includes.sh"
stage_or_stop "an include points up its layers"

stage_begin "installing what is missing"
stage_run "$repo/scripts/setup.sh"
stage_or_stop "the set-up failed"

build_sanitized() {
  cmake -S "$repo" -B "$build" -DVEXA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEXA_WERROR="${VEXA_WERROR:-ON}" &&
    cmake --build "$build" -j "$jobs"
}
stage_begin "building with the address and undefined-behaviour sanitizers"
stage_run build_sanitized
stage_or_stop "the build failed"

dbdir="$build/db"
stage_begin "starting a private MariaDB"
stage_run "$repo/scripts/db.sh" start "$dbdir"
stage_or_stop "the database did not start"
# shellcheck disable=SC1091
source "$dbdir/env.sh"

# The sanitizers stop at the first error and print a stack.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
stage_begin "running the tests"
stage_run ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
status=$stage_status
record_ctest tests scenarios "$build"
stage_end_results "CTest failed" show_failed_tests tests scenarios

# The write-behind worker's threads under the thread sanitizer: a build of its
# own with only what that needs (the database tests, the plugin, vexa-sim and
# the sample tree), then the database tests that drive the queue and the runs
# of the tour and the scenarios on prepared trees (the sample's write-behind
# mode, and the end of the run with the queue's stop), on the same database.
# A report fails its test.
tsan_build=${VEXA_TSAN_BUILD_DIR:-$build-tsan}
write_behind_tests='^(WriteBehind|WriteBehindCaches|ProgressCacheTest|RefusedWrites|Crash|CommitOutcomeWriteBehind)\.|/WriteBehind( |$)|^scenario\..*\.prepared_root$'
build_thread_sanitized() {
  cmake -S "$repo" -B "$tsan_build" -DVEXA_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEXA_BENCHMARKS=OFF -DVEXA_WERROR="${VEXA_WERROR:-ON}" &&
    cmake --build "$tsan_build" -j "$jobs" --target vexa-db-tests vexa-sim vexa vexa_sample_root
}
stage_begin "building with the thread sanitizer"
stage_run build_thread_sanitized
if ((stage_status == 0)); then
  stage_end "done"
  stage_begin "running the write-behind tests under the thread sanitizer"
  stage_run env TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1}" \
    ctest --test-dir "$tsan_build" --output-on-failure -j "$jobs" -R "$write_behind_tests"
  record_ctest "thread sanitizer"
  stage_end_results "the write-behind tests failed under the thread sanitizer" show_failed_tests "thread sanitizer"
else
  stage_broken "the thread-sanitizer build failed" "thread sanitizer"
fi
if ((stage_status != 0 && status == 0)); then status=1; fi

# Each benchmark runs for a moment: a check that it still works, not a
# measurement (the sanitizers are on). Each prints Google Benchmark's
# "Library was built as DEBUG": Debian builds that library without NDEBUG.
failed_benchmarks=()
show_failed_benchmarks() {
  local failed name from to
  for failed in "${failed_benchmarks[@]}"; do
    IFS=: read -r name from to <<<"$failed"
    show_log_part "benchmark $name failed" "$from" "$to"
  done
}
if [[ -d "$build/bench" ]]; then
  stage_begin "running each benchmark for a moment"
  echo "A check that each benchmark works, not a measurement: the sanitizers are on, and \"Library was built as DEBUG\" is Debian's Google Benchmark library, built without NDEBUG (scripts/bench.sh measures)." >>"$report_log"
  while IFS= read -r benchmark; do
    name=$(basename "$benchmark")
    echo "benchmark: $name" >>"$report_log"
    from=$(($(wc -l <"$report_log") + 1))
    stage_run "$benchmark" --benchmark_min_time=0.01
    if ((stage_status == 0)); then
      report_record benchmarks passed "$name"
    else
      report_record benchmarks failed "$name" "exit $stage_status"
      failed_benchmarks+=("$name:$from:$(wc -l <"$report_log")")
    fi
  done < <(find "$build/bench" -maxdepth 1 -type f -executable -name '*bench*' | sort)
  stage_status=$((${#failed_benchmarks[@]} > 0 ? 1 : 0))
  stage_end_results "" show_failed_benchmarks benchmarks
  if ((stage_status != 0 && status == 0)); then status=1; fi
fi

# Each fuzz target runs for a moment, about a minute in all (its own clang
# build next to this one): any outside input still takes nothing down.
fuzz_seconds=${VEXA_FUZZ_SECONDS:-10}
stage_begin "building the fuzz targets and running each for $fuzz_seconds s"
stage_run env VEXA_FUZZ_BUILD_DIR="${VEXA_FUZZ_BUILD_DIR:-$build-fuzz}" VEXA_JOBS="$jobs" \
  "$repo/scripts/fuzz.sh" "$fuzz_seconds"
tail -n +"$stage_line" "$report_log" | sed -n -E \
  -e "s/^fuzz: ([^:]+): .*no finding\$/fuzz targets\tpassed\t\1\t\t$stage_line/p" \
  -e "s/^fuzz: ([^:]+): FINDING.*/fuzz targets\tfailed\t\1\tfinding\t$stage_line/p" >>"$report_results"
stage_end_results "a fuzz target found something" show_stage_tail "fuzz targets"
if ((stage_status != 0 && status == 0)); then status=1; fi

# The real target: the plugin, the simulator and the unit tests built for
# 32-bit Windows and run under Wine.
stage_begin "building for 32-bit Windows and running its tests under Wine"
stage_run env VEXA_WINDOWS_BUILD_DIR="${VEXA_WINDOWS_BUILD_DIR:-$build-win}" VEXA_JOBS="$jobs" \
  "$repo/scripts/test-windows.sh"
record_ctest "Wine runs"
stage_end_results "the Windows tests failed" show_failed_tests "Wine runs"
if ((stage_status != 0 && status == 0)); then status=1; fi

report_summary
exit "$status"
