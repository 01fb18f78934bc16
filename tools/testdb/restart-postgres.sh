#!/usr/bin/env bash
# Restarts the throw-away PostgreSQL cluster of start-postgres.sh as a crash would: an immediate stop
# (no checkpoint, every connection cut, recovery from the log on start) and a start on the same port
# with the same settings. The server kill test of dc-server-loadtest runs it under load:
#   dc-server-loadtest --storage postgres --restart-command tools/testdb/restart-postgres.sh --restarts 8
# Use a cluster of your own for it (DC_TESTDB_BASE), not one that other test runs share.
set -euo pipefail
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
BASE=${DC_TESTDB_BASE:-/tmp/dc-testdb-$(id -u)}
[ -f "$BASE/data/postmaster.pid" ] || { echo "restart-postgres: no cluster running in $BASE" >&2; exit 1; }
if [ "$(id -u)" -eq 0 ]; then
    as_db() { runuser -u postgres -- "$@"; }
else
    as_db() { "$@"; }
fi
# The server outlives this script: it must not keep the caller's sockets and pipes open.
close_inherited_fds() {
    local fd
    for fd in /proc/$BASHPID/fd/*; do
        fd=${fd##*/}
        if [ "$fd" -gt 2 ]; then eval "exec $fd>&-" 2>/dev/null || true; fi
    done
}
close_inherited_fds
# Under start-postgres.sh's lock: a start that found the cluster down in the middle of the restart
# would otherwise build it anew.
exec 9>"$BASE/lock"
flock 9
# pg_ctl restart keeps the options of the first start (postmaster.opts), also when the server is
# down. The port lies in the range the system hands out to outgoing connections, so under load a
# client socket may hold it for a moment: the start is tried again then.
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    if as_db "$PG_BIN/pg_ctl" -D "$BASE/data" -m immediate -w -t 60 restart -l "$BASE/postgres.log" \
        </dev/null >/dev/null 2>&1 9>&-; then  # the server must not hold the lock
        exit 0
    fi
    sleep 0.5
done
echo "restart-postgres: the cluster in $BASE did not start again, see $BASE/postgres.log" >&2
exit 1
