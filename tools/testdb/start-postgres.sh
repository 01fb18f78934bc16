#!/usr/bin/env bash
# Starts (or finds already running) a throw-away PostgreSQL 15 cluster on loopback for the account
# server's storage tests, and prints only `export DC_TEST_PG_URL=...` on stdout (and
# `export DC_TEST_PG_STARTED=1` when this call started it rather than finding it running):
#   eval "$(tools/testdb/start-postgres.sh)"
# The cluster lives under /tmp, trusts loopback connections and is never used for anything else.
# Stop it with tools/testdb/stop-postgres.sh.
set -euo pipefail

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
BASE=${DC_TESTDB_BASE:-/tmp/dc-testdb-$(id -u)}
DATA=$BASE/data
PORT_FILE=$BASE/port
LOG=$BASE/postgres.log

say() { echo "start-postgres: $*" >&2; }

if [ ! -x "$PG_BIN/pg_ctl" ]; then
    say "no PostgreSQL 15 in $PG_BIN (install the Debian package postgresql)"
    exit 1
fi

# initdb and the server refuse to run as root: hand them to the postgres system user then.
if [ "$(id -u)" -eq 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
        say "running as root but there is no postgres user to run the cluster"
        exit 1
    fi
    RUN_USER=postgres
    as_db() { runuser -u postgres -- "$@"; }
else
    RUN_USER=$(id -un)
    as_db() { "$@"; }
fi

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

free_port() {
    local port
    for port in $(seq 55432 55531); do
        if ! port_in_use "$port"; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

running() { [ -f "$DATA/postmaster.pid" ] && as_db "$PG_BIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1; }

ready() { as_db "$PG_BIN/pg_isready" -q -h 127.0.0.1 -p "$1" >/dev/null 2>&1; }

print_url() { echo "export DC_TEST_PG_URL=postgresql://postgres@127.0.0.1:$1/postgres"; }

init_cluster() {
    rm -rf "$DATA"
    mkdir -p "$DATA"
    chown "$RUN_USER" "$DATA"
    chmod 700 "$DATA"
    as_db "$PG_BIN/initdb" -D "$DATA" -U postgres -A trust -E UTF8 --locale=C -N >"$BASE/initdb.log" 2>&1 || {
        say "initdb failed, see $BASE/initdb.log"
        return 1
    }
}

# The server outlives this script: it must not inherit the lock or the caller's pipes (a
# "$(...)" around this script would otherwise wait for the server to end).
close_inherited_fds() {
    local fd
    for fd in /proc/$BASHPID/fd/*; do
        fd=${fd##*/}
        if [ "$fd" -gt 2 ]; then eval "exec $fd>&-" 2>/dev/null || true; fi
    done
}

start_cluster() {
    local port=$1
    : >"$LOG"
    chown "$RUN_USER" "$LOG"
    (
        close_inherited_fds
        as_db "$PG_BIN/pg_ctl" -D "$DATA" -l "$LOG" -w -t 60 start -o \
            "-p $port -c listen_addresses=127.0.0.1 -k $DATA -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
            </dev/null >/dev/null 2>&1
    )
}

mkdir -p "$BASE"
chmod 755 "$BASE"
exec 9>"$BASE/lock"
flock 9

# Already up from an earlier run: hand out the same address.
if [ -f "$PORT_FILE" ] && running && ready "$(cat "$PORT_FILE")"; then
    print_url "$(cat "$PORT_FILE")"
    exit 0
fi
if running; then
    as_db "$PG_BIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null 2>&1 || true
fi

PORT=$(free_port) || {
    say "no free port between 55432 and 55531"
    exit 1
}
if [ ! -f "$DATA/PG_VERSION" ]; then
    init_cluster
fi
if ! start_cluster "$PORT"; then
    # A cluster left damaged by an interrupted run is rebuilt once.
    say "could not start the cluster, building it anew"
    init_cluster
    start_cluster "$PORT" || {
        say "PostgreSQL did not start, see $LOG"
        exit 1
    }
fi
echo "$PORT" >"$PORT_FILE"
print_url "$PORT"
echo "export DC_TEST_PG_STARTED=1"
