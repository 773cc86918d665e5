#!/usr/bin/env bash
# The two database users of the README, made from its GRANT blocks as they
# stand (with this run's names for the users, the schema and the passwords)
# on the private server. The migration user makes the tables of an empty
# schema with vexa-db --user; the plugin plays tests/grants/plugin_walk.vsim
# (log-ins, a trade mission, a bounty kill, a skill purchase, a character
# deletion, a restart, a misspelt setting) as the plugin's user, and no
# database error may show; the plugin's user takes a backup that the
# migration user restores; and a new migration asked of the plugin's user
# stops with exit code 2 and the one line naming the right it lacks. Fails
# when the README's blocks are gone or name other users or schemas, or when
# they grant too little.
#
#   readme_grants.sh SOURCE_DIR VEXA_DB VEXA_SIM ROOT WORK_DIR
#
# The server is the one of VEXA_DB_HOST and VEXA_DB_PORT (scripts/db.sh),
# where root logs in from 127.0.0.1 without a password. WORK_DIR is made
# anew and stays after a failure.
set -euo pipefail

source_dir=$1 vexa_db=$2 vexa_sim=$3 root=$4 work=$5
: "${VEXA_DB_HOST:?no database: source the env.sh of scripts/db.sh}" "${VEXA_DB_PORT:?}"

fail() {
  echo "readme_grants: $*" >&2
  exit 1
}

as_root() {
  mariadb --no-defaults --protocol=tcp -h "$VEXA_DB_HOST" -P "$VEXA_DB_PORT" -uroot "$@"
}

random_text() {
  local text=""
  while ((${#text} < 20)); do text+=$(head -c 64 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9'); done
  echo "${text:0:20}"
}

# Names of this run: parallel runs share the server, and users are global.
run=$(random_text)
run=$$_${run:0:6}
schema=vexa_grants_$run plugin=vexa_plugin_$run admin=vexa_admin_$run
plugin_password=$(random_text)
admin_password="with blanks #$(random_text)"

cleanup() {
  as_root -e "DROP DATABASE IF EXISTS \`$schema\`; DROP USER IF EXISTS '$plugin'@'%', '$admin'@'%';" || true
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work"

# The indented code blocks of the section "The database server" that grant
# something, each into a file of its own.
awk -v dir="$work" '
  /^#+ / { inside = ($0 == "### The database server") }
  inside && /^    / { block = block substr($0, 5) "\n"; next }
  { if (block ~ /(^|\n)GRANT /) { n++; printf "%s", block > (dir "/block" n ".sql") } block = "" }
  END { if (block ~ /(^|\n)GRANT /) { n++; printf "%s", block > (dir "/block" n ".sql") } }
' "$source_dir/README.md"
migration_block="" plugin_block=""
for block in "$work"/block*.sql; do
  [[ -f "$block" ]] || fail "README.md: no GRANT block under \"### The database server\""
  if grep -q "^GRANT .* TO 'vexa_admin'@" "$block"; then
    migration_block=$block
  elif grep -q "^GRANT .* TO 'vexa'@" "$block"; then
    plugin_block=$block
  fi
done
[[ -n "$migration_block" ]] || fail "README.md: no block grants to 'vexa_admin'"
[[ -n "$plugin_block" ]] || fail "README.md: no block grants to 'vexa'"

# A block with this run's names for the README's: every README name must be
# there, and none may be left.
with_names() {
  local block=$1 pattern
  shift
  for pattern in "$@"; do grep -q -- "$pattern" "$block" || fail "$block: no \"$pattern\" (README.md changed)"; done
  sed -e "s/CREATE DATABASE vexa /CREATE DATABASE \`$schema\` /" -e "s/ ON vexa\\./ ON \`$schema\`./g" \
    -e "s/'vexa_admin'@/'$admin'@/g" -e "s/'vexa'@/'$plugin'@/g" \
    -e "s/'$admin'@\\('[^']*'\\) IDENTIFIED BY '[^']*'/'$admin'@\\1 IDENTIFIED BY '$admin_password'/" \
    -e "s/'$plugin'@\\('[^']*'\\) IDENTIFIED BY '[^']*'/'$plugin'@\\1 IDENTIFIED BY '$plugin_password'/" \
    "$block" >"$block.run"
  if grep -v '^--' "$block.run" | grep -E -q "(^|[^_[:alnum:]])vexa([^_[:alnum:]]|$)"; then
    fail "$block: a name of the README left that this test does not replace: $(grep -v '^--' "$block.run")"
  fi
}
with_names "$migration_block" "CREATE DATABASE vexa " "CREATE USER 'vexa_admin'@" " ON vexa\\."
with_names "$plugin_block" "CREATE USER 'vexa'@" " ON vexa\\."

# The migration user first, as the README says.
as_root <"$migration_block.run" || fail "the migration block of README.md failed: $(cat "$migration_block.run")"

# The server's tree: the sample's settings with [SQL] filled in.
mkdir -p "$work/tree"
cp -r "$root/EXE" "$work/tree/EXE"
ln -s -T "$root/DATA" "$work/tree/DATA"
config=$work/tree/EXE/flhook_plugins/VEXA/config.cfg
for setting in "SQLServerIP = $VEXA_DB_HOST" "SQLServerPort = $VEXA_DB_PORT" "SQLServerUser = $plugin" \
  "SQLServerPass = $plugin_password" "SQLServerDatabase = $schema"; do
  key=${setting%% = *}
  grep -q "^$key = " "$config" || fail "$config: no $key line"
  sed -i "s|^$key = .*|$setting|" "$config"
done

# Option files of the MariaDB clients, for vexa-db and mariadb-dump alike.
umask 077
printf '[client]\nuser = %s\npassword = "%s"\n' "$admin" "$admin_password" >"$work/admin.cnf"
printf '[client]\nuser = %s\npassword = %s\n' "$plugin" "$plugin_password" >"$work/plugin.cnf"
# Runs PROGRAM [ARGS...] of the MariaDB clients on the run's schema with the
# option file OPTIONS (which must come first).
client() {
  local options=$1 program=$2
  shift 2
  "$program" --defaults-extra-file="$options" --protocol=tcp -h "$VEXA_DB_HOST" -P "$VEXA_DB_PORT" "$@" "$schema"
}

# Runs vexa-db with ARGS...; fails unless it exits with CODE and prints LINE
# (a line of its own, both streams).
expect_vexa_db() {
  local code=$1 line=$2 got=0
  shift 2
  "$vexa_db" "$@" >"$work/vexa_db.out" 2>&1 || got=$?
  ((got == code)) || fail "vexa-db $*: exit code $got, expected $code: $(cat "$work/vexa_db.out")"
  grep -q -x -F -- "$line" "$work/vexa_db.out" ||
    fail "vexa-db $*: no line \"$line\" in: $(cat "$work/vexa_db.out")"
  if grep -q -F -e "$admin_password" -e "$plugin_password" "$work/vexa_db.out"; then
    fail "vexa-db $* printed a password"
  fi
}
newest=$(find "$source_dir/db/migrations" -name '[0-9][0-9][0-9][0-9]_*.sql' | wc -l)
expect_vexa_db 0 "database schema $newest" migrate --config "$config" --user "$admin" --password-file "$work/admin.cnf"
client "$work/admin.cnf" mariadb <"$source_dir/db/seed_skills.sql" || fail "the skill costs could not be loaded"

# Then the plugin's user.
as_root <"$plugin_block.run" || fail "the plugin's block of README.md failed: $(cat "$plugin_block.run")"
expect_vexa_db 0 "consistent" check --config "$config"

# The plugin plays on the plugin's rights.
sim_code=0
(cd "$work" && "$vexa_sim" --root "$work/tree" "$source_dir/tests/grants/plugin_walk.vsim") >"$work/sim.out" 2>&1 ||
  sim_code=$?
((sim_code == 0)) || fail "vexa-sim: exit code $sim_code: $(tail -n 40 "$work/sim.out")"
if grep -n -E 'SQLException|SQL Exception|database error([^s]|$)|denied|refused|does not answer|not stored|not covered' "$work/sim.out"; then
  fail "the plugin met a database error on the README's grants (above; the whole run in $work/sim.out)"
fi

# A backup as the plugin's user, restored by the migration user.
client "$work/plugin.cnf" mariadb-dump --single-transaction >"$work/backup.sql" ||
  fail "mariadb-dump --single-transaction as the plugin's user failed"
client "$work/admin.cnf" mariadb <"$work/backup.sql" || fail "the migration user could not restore the backup"
expect_vexa_db 0 "consistent" check --config "$config" --user "$admin" --password-file "$work/admin.cnf"

# A new migration, asked of the plugin's user, is refused with the right it
# lacks and the file that needed it.
cp -r "$source_dir/db/migrations" "$work/migrations"
probe=$(printf '%04d_probe' $((newest + 1)))
printf 'CREATE TABLE vexa_probe (\n  id INT NOT NULL PRIMARY KEY\n);\n-- undo\nDROP TABLE vexa_probe;\n' \
  >"$work/migrations/$probe.sql"
expect_vexa_db 2 "vexa-db: the user $plugin may not CREATE in $schema (needed by $probe.sql, statement 1; grant the migration rights of the README)" \
  migrate --config "$config" --migrations "$work/migrations"

rm -rf "$work"
echo "readme_grants: the README's grants serve the plugin and the migrations"
