#!/usr/bin/env bash
# What keeps three server processes on one PostgreSQL from three times the throughput of one: runs the
# load test with 1 and 3 server programs, on 64 shared accounts (updates of one account wait for each
# other's row lock) and on 10,000 (they hardly ever meet), and prints for each run the requests per
# second beside the processor time of the load client, the server programs and the database.
#   eval "$(tools/testdb/start-postgres.sh)"; tools/loadtest/scaling.sh [build] [clients=64] [requests=500] [runs=2]
# The database's time is that of the postmaster's children of the cluster in DC_TESTDB_BASE.
set -uo pipefail
BUILD=${1:-build}
CLIENTS=${2:-64}
REQUESTS=${3:-500}
RUNS=${4:-2}
BASE=${DC_TESTDB_BASE:-/tmp/dc-testdb-$(id -u)}
: "${DC_TEST_PG_URL:?start the test database first: eval \"\$(tools/testdb/start-postgres.sh)\"}"
TICKS=$(getconf CLK_TCK)

# Processor seconds of the cluster: the postmaster with the children it has reaped (the backends of
# connections that ended) and the children alive now.
database_seconds() {
    local master
    master=$(head -1 "$BASE/data/postmaster.pid")
    awk -v master="$master" -v ticks="$TICKS" '
        FNR == 1 {
            sub(/^[0-9]+ \(.*\) /, "")  # pid and command
            split($0, f, " ")
            if (FILENAME == "/proc/" master "/stat") total += f[12] + f[13] + f[14] + f[15]
            else if (f[2] == master) total += f[12] + f[13]
        }
        END { printf "%.1f", total / ticks }' /proc/[0-9]*/stat 2>/dev/null
}

echo "machine: $(nproc) cores; $(uptime)"
for accounts in 64 10000; do
    for processes in 1 3; do
        for run in $(seq "$RUNS"); do
            before=$(database_seconds)
            out=$("$BUILD/tools/loadtest/dc-server-loadtest" --storage postgres --processes "$processes" \
                --server "$BUILD/server/dots-and-castles-server" --clients "$CLIENTS" --requests "$REQUESTS" \
                --accounts "$accounts" 2>/dev/null || true)
            after=$(database_seconds)
            rate=$(grep -o 'throughput=[0-9]*' <<<"$out" | cut -d= -f2)
            elapsed=$(grep -o 'elapsed=[0-9.]*' <<<"$out" | cut -d= -f2)
            p99=$(grep -o 'p99=[0-9.]*ms' <<<"$out" | head -1 | cut -d= -f2)
            cpu=$(grep '^processor time' <<<"$out" | sed 's/processor time: //')
            db=$(awk -v a="$after" -v b="$before" -v e="$elapsed" 'BEGIN { printf "%.1fs (%.1f cores)", a - b, (a - b) / e }')
            result=$(grep '^RESULT' <<<"$out")
            echo "accounts=$accounts servers=$processes run=$run: $rate req/s p99=$p99; $cpu; database $db; $result; load $(cut -d' ' -f1-3 /proc/loadavg)"
        done
    done
done
