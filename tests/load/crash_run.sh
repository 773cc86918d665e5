#!/usr/bin/env bash
# The crash run of the load run, one seed after the other, on a private
# database server of its own (a halt of the shared one would disturb the
# other tests). For each seed vexa-sim prepares a tree on a new database in
# write-behind mode; vexa-load plays on it, halts the server before an action
# of the seed, plays on while the writes wait in the write journal, writes
# its books and kills itself with SIGKILL (--crash-book); the server is
# resumed, and vexa-load starts again on the same tree, lets the plugin store
# what the journal holds and checks the store against the book, then plays on
# with the books carried over and checks again (--check-crash-book).
#
#   crash_run.sh LOAD SIM ROOT WORK [--without-journal] SEEDS [VEXA-LOAD-ARGUMENTS...]
#
# LOAD and SIM are vexa-load and vexa-sim, ROOT the install tree to copy, WORK
# a folder for the server, the trees and the books (made anew; the server's
# files are removed at the end, the trees and books unless a seed failed). SEEDS is a list such as "1 2 3". With
# --without-journal the trees' settings turn the journal off (SQLJournal =),
# so that a crash loses the writes still queued: the check must report it.
# Exits 0 when every seed's checks hold, 1 when one does not, 2 when the run
# cannot start.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if (($# < 5)); then
  echo "usage: $0 LOAD SIM ROOT WORK [--without-journal] SEEDS [VEXA-LOAD-ARGUMENTS...]" >&2
  exit 2
fi
load=$1 sim=$2 root=$3 work=$4
shift 4
journal=on
if [[ $1 == --without-journal ]]; then
  journal=off
  shift
fi
read -r -a seeds <<<"$1"
shift
arguments=("$@")

rm -rf "$work"
mkdir -p "$work"
dbdir=$work/db
trap '"$repo/scripts/db.sh" stop "$dbdir"' EXIT
"$repo/scripts/db.sh" start "$dbdir" >/dev/null
# shellcheck disable=SC1091
source "$dbdir/env.sh"

failed=0
for seed in "${seeds[@]}"; do
  tree=$work/tree-$seed
  book=$work/book-$seed
  "$sim" --root "$root" --prepare-root "$tree" --sql-mode write-behind >/dev/null
  # vexa-load runs the plugin in-process: the tree's copy of the library is never loaded.
  rm -f "$tree"/EXE/flhook_plugins/*.so
  if [[ $journal == off ]]; then
    # The [SQL] section is the file's last: the line overrides the default.
    echo "SQLJournal =" >>"$tree/EXE/flhook_plugins/VEXA/config.cfg"
  fi
  played=(--tree "$tree" --sql-mode write-behind --seed "$seed" "${arguments[@]}")
  echo "crash run: seed $seed, the run that crashes"
  code=0
  "$load" "${played[@]}" --crash-book "$book" --db-folder "$dbdir" || code=$?
  # 137: ended by SIGKILL. The server is back for the next seed in any case.
  "$repo/scripts/db.sh" resume "$dbdir"
  if ((code != 137)); then
    echo "crash run: FAILS: seed $seed: the run ended with exit code $code, not by its crash"
    failed=1
    continue
  fi
  echo "crash run: seed $seed, the run after the crash"
  if "$load" "${played[@]}" --check-crash-book "$book"; then
    rm -rf "$tree" "$book"
  else
    echo "crash run: FAILS: seed $seed: the store does not hold what the book says"
    failed=1
  fi
done
"$repo/scripts/db.sh" stop "$dbdir"
trap - EXIT
rm -rf "$dbdir"
if ((failed)); then
  echo "crash run: a seed failed; its tree and book are in $work"
  exit 1
fi
rm -rf "$work"
echo "crash run: every seed holds"
