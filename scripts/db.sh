#!/usr/bin/env bash
# A private MariaDB server for the tests and the demo.
#
#   scripts/db.sh start  [DIR]  start a fresh server whose files live in DIR
#   scripts/db.sh stop   [DIR]  stop the server of DIR
#   scripts/db.sh env    [DIR]  print the environment of the running server
#   scripts/db.sh halt   [DIR]  shut the server of DIR down, keeping its data,
#                               port and password (an outage)
#   scripts/db.sh resume [DIR]  start the halted server of DIR again, on the
#                               same port with the same data and password
#
# DIR defaults to build/db under the repository. The server listens on a free
# port of 127.0.0.1 only, keeps its data in DIR/data and its socket in a
# temporary folder, and has one schema and one user whose password is made
# anew on every start; root logs in from 127.0.0.1 without a password (the
# tests that make users of their own). `start` writes DIR/env.sh with
#   VEXA_DB_HOST VEXA_DB_PORT VEXA_DB_USER VEXA_DB_PASS VEXA_DB_NAME
# for the callers to source; the tests and vexa-sim read these variables.
# The user may create further schemas whose names begin with "vexa" (every run
# of a test or a scenario gets a fresh one).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
command=${1:-}
dir=${2:-$repo/build/db}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
envfile=$dir/env.sh
pidfile=$dir/mariadbd.pid
sockfile=$dir/socket-path
logfile=$dir/mariadbd.log

usage() {
  echo "usage: $0 start|stop|env|halt|resume [DIR]" >&2
  exit 2
}

# True while the server recorded in DIR runs.
server_running() {
  [[ -f "$pidfile" ]] || return 1
  local pid
  pid=$(cat "$pidfile" 2>/dev/null || true)
  [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null
}

# True when something accepts connections on 127.0.0.1:PORT.
port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A port below Linux's ephemeral range (32768 and up), where the client side
# of some connection could take a halted server's port before it resumes.
free_port() {
  local port tries=0
  while ((tries < 200)); do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 12000))
    if ! port_in_use "$port"; then
      echo "$port"
      return 0
    fi
    tries=$((tries + 1))
  done
  echo "db: no free port found" >&2
  return 1
}

admin_sql() {
  mariadb --no-defaults --protocol=socket -S "$(cat "$sockfile")" -uroot -e "$1"
}

stop_server() {
  if server_running; then
    local pid
    pid=$(cat "$pidfile")
    if [[ -f "$sockfile" ]]; then
      mariadb-admin --no-defaults --protocol=socket -S "$(cat "$sockfile")" -uroot shutdown \
        >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
    else
      kill "$pid" 2>/dev/null || true
    fi
    local waited=0
    while kill -0 "$pid" 2>/dev/null && ((waited < 300)); do
      sleep 0.1
      waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  if [[ -f "$sockfile" ]]; then
    local sockdir
    sockdir=$(dirname "$(cat "$sockfile")")
    case "$sockdir" in
      */vexa-db.*) rm -rf "$sockdir" ;;
    esac
  fi
  rm -f "$pidfile" "$sockfile" "$envfile"
}

random_password() {
  # 24 characters of letters and digits from the system's random source.
  local pw=""
  while ((${#pw} < 24)); do
    pw+=$(head -c 64 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9')
  done
  echo "${pw:0:24}"
}

# Runs mariadbd on the data of DIR at PORT with its socket in SOCKDIR and waits
# until it answers; false when it gave up (its log says why).
launch_server() {
  local port=$1 sockdir=$2 pid
  : >"$logfile"
  mariadbd --no-defaults --user=root --datadir="$dir/data" \
    --port="$port" --bind-address=127.0.0.1 --socket="$sockdir/mariadbd.sock" --tmpdir="$dir/tmp" \
    --pid-file="$pidfile" --log-error="$logfile" --skip-name-resolve \
    --innodb-buffer-pool-size=64M --max-connections=500 \
    --character-set-server=utf8mb4 \
    </dev/null >>"$logfile" 2>&1 &
  pid=$!
  # Wait until the server answers, or has given up.
  local waited=0
  while ((waited < 600)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    if mariadb-admin --no-defaults --protocol=socket -S "$sockdir/mariadbd.sock" -uroot \
      ping >/dev/null 2>&1; then
      echo "$pid" >"$pidfile"
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null && [[ -f "$pidfile" ]]; then
    return 0
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$pidfile"
  return 1
}

# Shuts the server down and waits until it is gone; data, socket folder and
# environment file stay for resume.
halt_server() {
  if ! server_running; then
    echo "db: no server runs for $dir" >&2
    return 1
  fi
  local pid waited=0
  pid=$(cat "$pidfile")
  mariadb-admin --no-defaults --protocol=socket -S "$(cat "$sockfile")" -uroot shutdown \
    >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null && ((waited < 300)); do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile"
}

# Starts a halted server again where it was.
resume_server() {
  if server_running; then
    return 0
  fi
  if [[ ! -f "$envfile" || ! -f "$sockfile" || ! -d "$dir/data" ]]; then
    echo "db: no halted server in $dir" >&2
    return 1
  fi
  local port
  port=$(sed -n 's/^export VEXA_DB_PORT=//p' "$envfile")
  if ! launch_server "$port" "$(dirname "$(cat "$sockfile")")"; then
    echo "db: mariadbd did not start again on port $port:" >&2
    tail -n 30 "$logfile" >&2
    return 1
  fi
}

start_server() {
  # A second start replaces the first server of the same folder.
  stop_server
  rm -rf "$dir/data" "$dir/tmp"
  mkdir -p "$dir/data" "$dir/tmp"

  # A temporary folder of its own: servers set up side by side would otherwise
  # meet in the system's one.
  if ! TMPDIR="$dir/tmp" mariadb-install-db --no-defaults --auth-root-authentication-method=normal \
    --user=root --datadir="$dir/data" --skip-test-db >"$dir/install.log" 2>&1; then
    echo "db: mariadb-install-db failed:" >&2
    cat "$dir/install.log" >&2
    return 1
  fi

  local sockdir
  sockdir=$(mktemp -d "${TMPDIR:-/tmp}/vexa-db.XXXXXX")
  echo "$sockdir/mariadbd.sock" >"$sockfile"

  local attempt port
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    if launch_server "$port" "$sockdir"; then
      break
    fi
    if ! grep -q -i 'address already in use\|bind on tcp/ip port' "$logfile"; then
      echo "db: mariadbd did not start:" >&2
      tail -n 30 "$logfile" >&2
      return 1
    fi
  done
  if ! server_running; then
    echo "db: mariadbd did not start:" >&2
    tail -n 30 "$logfile" >&2
    return 1
  fi

  local user=vexa schema=vexa password
  password=$(random_password)
  admin_sql "CREATE DATABASE \`$schema\` CHARACTER SET utf8mb4;
    CREATE USER '$user'@'%' IDENTIFIED BY '$password';
    CREATE USER '$user'@'localhost' IDENTIFIED BY '$password';
    GRANT ALL PRIVILEGES ON \`vexa%\`.* TO '$user'@'%';
    GRANT ALL PRIVILEGES ON \`vexa%\`.* TO '$user'@'localhost';"

  umask 077
  cat >"$envfile" <<ENV
export VEXA_DB_HOST=127.0.0.1
export VEXA_DB_PORT=$port
export VEXA_DB_USER=$user
export VEXA_DB_PASS=$password
export VEXA_DB_NAME=$schema
ENV
  echo "db: MariaDB listens on 127.0.0.1:$port (schema $schema, files in $dir)"
}

case "$command" in
  start)
    # The server runs detached from the caller's terminal; stop it with `stop`.
    start_server
    ;;
  stop)
    stop_server
    ;;
  halt)
    halt_server
    ;;
  resume)
    resume_server
    ;;
  env)
    if ! server_running || [[ ! -f "$envfile" ]]; then
      echo "db: no server runs for $dir" >&2
      exit 1
    fi
    cat "$envfile"
    ;;
  *)
    usage
    ;;
esac
