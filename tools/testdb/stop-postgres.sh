#!/usr/bin/env bash
# Stops the throw-away PostgreSQL cluster of start-postgres.sh and removes its files.
set -euo pipefail
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
BASE=${DC_TESTDB_BASE:-/tmp/dc-testdb-$(id -u)}
[ -d "$BASE/data" ] || exit 0
if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$PG_BIN/pg_ctl" -D "$BASE/data" -m fast -w stop >/dev/null 2>&1 || true
else
    "$PG_BIN/pg_ctl" -D "$BASE/data" -m fast -w stop >/dev/null 2>&1 || true
fi
rm -rf "$BASE"
