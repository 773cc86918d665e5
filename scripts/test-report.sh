# shellcheck shell=bash
# The output of a run of scripts/test.sh (sourced by it). The long output of
# every stage goes to one log file; the terminal gets one line per stage and,
# at the end, how many tests, scenarios, thread-sanitizer tests, benchmarks,
# fuzz targets and Wine runs passed, failed or were skipped, the names of the
# failed ones and the log's name. A failure also brings its own output from
# the log to the terminal: each failed test's (the first ten), or else the end
# of the stage's, so that a run can be understood from its terminal alone.
#
# Each result is a line of the results file next to the log: kind, outcome
# (passed, failed, skipped, or broken: a stage that failed as a whole), name,
# detail, and its line in the log (a test's result line, or where its stage's
# output begins).

# The kinds of result, in the summary's order.
report_kinds=(tests scenarios "thread sanitizer" benchmarks "fuzz targets" "Wine runs")
# At most this many failed tests have their output shown, each at most this
# many lines (a longer one is cut in the middle).
report_shown_tests=10
report_shown_lines=120

# report_start LOG: empties LOG and the results file next to it (LOG's name
# with -results.tsv for .log).
report_start() {
  report_log=$1
  report_results=${1%.log}-results.tsv
  report_done=false
  : >"$report_log"
  : >"$report_results"
}

# report_duration SECONDS: "42 s" or "3 min 5 s".
report_duration() {
  if (($1 < 60)); then echo "$1 s"; else echo "$(($1 / 60)) min $(($1 % 60)) s"; fi
}

# stage_begin LABEL: starts a stage: "LABEL… " on the terminal, which a
# stage_end… function completes, and a heading in the log.
stage_begin() {
  printf '%s… ' "$1"
  printf '\n==== %s (%s)\n' "$1" "$(date '+%H:%M:%S')" >>"$report_log"
  stage_line=$(($(wc -l <"$report_log") + 1))
  stage_first_result=$(($(wc -l <"$report_results") + 1))
  stage_started=$SECONDS
  stage_status=0
}

# stage_run COMMAND...: runs COMMAND with its output appended to the log and
# sets stage_status to its exit status; returns 0 itself.
stage_run() {
  stage_status=0
  "$@" >>"$report_log" 2>&1 || stage_status=$?
}

# stage_end TEXT: ends the stage's terminal line with TEXT and its duration.
stage_end() {
  echo "$1 ($(report_duration $((SECONDS - stage_started))))"
}

# report_record KIND OUTCOME NAME [DETAIL]: one result of the current stage.
report_record() {
  printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "${4:-}" "$stage_line" >>"$report_results"
}

# report_counts KIND: "P passed, F failed, S skipped" for KIND's tests.
report_counts() {
  awk -F'\t' -v kind="$1" '$1 == kind { n[$2]++ }
    END { printf "%d passed, %d failed, %d skipped\n", n["passed"], n["failed"], n["skipped"] }' "$report_results"
}

# record_ctest KIND [SCENARIO_KIND BUILD]: records each test result that CTest
# printed in the current stage's output as KIND, or as SCENARIO_KIND for the
# tests of BUILD labelled "scenario". Passed is passed; Skipped and Not Run
# (Disabled) are skipped; anything else (Failed, Timeout, Exception, Not Run)
# failed, as CTest counts them.
record_ctest() {
  local kind=$1 scenario_kind=${2:-} build=${3:-} names
  names=$(mktemp)
  if [[ -n "$build" ]]; then
    ctest --test-dir "$build" -N -L scenario | sed -n 's/^ *Test *#[0-9]*: //p' >"$names" || true
  fi
  tail -n +"$stage_line" "$report_log" | awk -v kind="$kind" -v other="$scenario_kind" -v names="$names" \
    -v line="$stage_line" '
    BEGIN { while ((getline name < names) > 0) labelled[name] = 1 }
    /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
      text = $0
      sub(/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /, "", text)
      if (!match(text, / \.+( +|\*\*\*)/)) next
      name = substr(text, 1, RSTART - 1)
      result = substr(text, RSTART + RLENGTH)
      sub(/ +[0-9.]+ sec$/, "", result)
      if (result == "Passed") outcome = "passed"
      else if (result == "Skipped" || result ~ /^Not Run \(Disabled\)/) outcome = "skipped"
      else outcome = "failed"
      printf "%s\t%s\t%s\t%s\t%d\n", (name in labelled) ? other : kind, outcome, name,
        outcome == "failed" ? result : "", line + NR - 1
    }' >>"$report_results"
  rm -f "$names"
}

# stage_failed_tests: true when the current stage recorded a failed test.
stage_failed_tests() {
  tail -n +"$stage_first_result" "$report_results" | awk -F'\t' '$2 == "failed" { found = 1 } END { exit !found }'
}

# show_failed_tests: prints the output that CTest printed in the current
# stage for each failed test.
show_failed_tests() {
  tail -n +"$stage_line" "$report_log" | awk -v logfile="$report_log" -v first="$stage_line" \
    -v most="$report_shown_tests" -v keep="$report_shown_lines" '
    function flush(   i, head, tail) {
      if (!collecting) return
      collecting = 0
      if (++shown > most) return
      printf "---- %s (%s from line %d) ----\n", title, logfile, at
      head = int(keep / 4)
      tail = keep - head
      for (i = 1; i <= n; i++) {
        if (n <= keep || i <= head || i > n - tail) print buf[i]
        else if (i == head + 1) printf "[… %d lines left out …]\n", n - keep
      }
    }
    /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / || /^ +Start +[0-9]+: / || /^[0-9]+% tests passed/ { flush() }
    /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / && !/ +Passed +[0-9.]+ sec$/ && !/\*\*\*(Skipped|Not Run \(Disabled\))/ {
      title = $0
      sub(/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /, "", title)
      sub(/ \.+\*\*\*/, ": ", title)
      sub(/ +[0-9.]+ sec$/, "", title)
      at = first + NR - 1
      collecting = 1
      n = 0
      next
    }
    collecting { buf[++n] = $0 }
    END {
      flush()
      if (shown > most) printf "---- the output of %d more failed tests is in %s ----\n", shown - most, logfile
    }'
}

# show_stage_tail: prints the compilers' first error lines in the current
# stage's output, if any, and the stage's last lines.
show_stage_tail() {
  local errors
  errors=$(tail -n +"$stage_line" "$report_log" | grep -E ': (fatal )?error: ' | head -n 20 || true)
  if [[ -n "$errors" ]]; then
    echo "---- its first errors ----"
    echo "$errors"
  fi
  echo "---- the end of its output ($report_log from line $stage_line) ----"
  tail -n +"$stage_line" "$report_log" | tail -n 60
}

# show_log_part TITLE FROM TO: prints the log's lines FROM to TO (the last 60
# of them) under TITLE.
show_log_part() {
  echo "---- $1 ($report_log from line $2) ----"
  sed -n "$2,$3p" "$report_log" | tail -n 60
}

# stage_broken PROBLEM KIND: the current stage failed as a whole: ends its
# terminal line with "FAILED", records PROBLEM as a broken result of KIND
# and shows the end of the stage's output.
stage_broken() {
  stage_end "FAILED (exit $stage_status)"
  report_record "$2" broken "$1" "exit $stage_status"
  show_stage_tail
}

# stage_end_results PROBLEM SHOW KIND...: ends the stage's terminal line with
# the counts of each KIND. When the stage failed, adds "FAILED" and runs SHOW
# (a command that shows the failed tests' output, such as show_failed_tests);
# when no test failed, the stage broke as a whole (PROBLEM, recorded for the
# first KIND) and the end of its output is shown.
stage_end_results() {
  local problem=$1 show=$2 kind text=""
  shift 2
  for kind in "$@"; do
    text+="${text:+; }$kind: $(report_counts "$kind")"
  done
  if ((stage_status == 0)); then
    stage_end "$text"
  elif stage_failed_tests; then
    stage_end "$text; FAILED (exit $stage_status)"
    "$show"
  else
    stage_end "$text; FAILED (exit $stage_status)"
    report_record "$1" broken "$problem" "exit $stage_status"
    show_stage_tail
  fi
}

# report_summary: the closing lines: each kind's counts, failed tests and
# broken stages, where the output is, and the total as "N passed, N failed,
# N skipped" (a broken stage counts as one failed).
report_summary() {
  local kind
  report_done=true
  echo
  echo "summary:"
  awk -F'\t' -v logfile="$report_log" '
    function shown_kind(kind) {
      for (i = 1; i <= nkinds; i++) if (kinds[i] == kind) return 1
      return 0
    }
    FNR == NR { kinds[++nkinds] = $0; next }
    $2 == "broken" && !shown_kind($1) { printf "  stopped: %s (%s; %s from line %d)\n", $3, $4, logfile, $5 }' \
    <(printf '%s\n' "${report_kinds[@]}") "$report_results"
  for kind in "${report_kinds[@]}"; do
    awk -F'\t' -v kind="$kind" -v logfile="$report_log" '
      $1 != kind { next }
      $2 == "broken" { broken = broken (broken == "" ? "" : "; ") sprintf("%s (%s; %s from line %d)", $3, $4, logfile, $5); next }
      { n[$2]++; tests++ }
      $2 == "failed" {
        if (++failed <= 20) names = names (names == "" ? "" : ", ") $3 " (" $4 ")"
        if (from == "" || $5 < from) from = $5
      }
      END {
        if (tests == 0 && broken == "") line = "not run"
        else if (tests == 0) line = "not run: " broken
        else {
          line = sprintf("%d passed, %d failed, %d skipped", n["passed"], n["failed"], n["skipped"])
          if (broken != "") line = line "; " broken
        }
        printf "  %-17s %s\n", kind, line
        if (failed > 0) {
          printf "    failed: %s%s\n", names, (failed > 20 ? sprintf(" and %d more", failed - 20) : "")
          printf "    their output: %s from line %d\n", logfile, from
        }
      }' "$report_results"
  done
  echo "full output: $report_log"
  awk -F'\t' '{ n[$2 == "broken" ? "failed" : $2]++ }
    END { printf "total: %d passed, %d failed, %d skipped\n", n["passed"], n["failed"], n["skipped"] }' "$report_results"
}

# stage_or_stop PROBLEM: after a stage the run cannot go on without: "done",
# or its failure, the summary and the end of the run with its exit status.
stage_or_stop() {
  if ((stage_status == 0)); then
    stage_end "done"
    return 0
  fi
  stage_broken "$1" stopped
  report_summary
  exit "$stage_status"
}

# report_exit: for the EXIT trap: when the run stops before its summary (an
# error of the script itself, or an interrupt), says so and shows the end of
# the log.
report_exit() {
  if ! $report_done; then
    echo
    echo "test.sh stopped before its summary; the end of $report_log:"
    tail -n 40 "$report_log"
  fi
}
