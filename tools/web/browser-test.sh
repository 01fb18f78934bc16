#!/usr/bin/env bash
# The browser edition in headless Chromium against build-web/site/ and two account servers on
# loopback: one that allows the page's origin and one that does not. Installs puppeteer-core into a
# cache folder (not the repository) on first use. Bounded in time: 14 minutes at most.
#   tools/web/browser-test.sh [SCREENSHOT_DIR]   the tests (browser-test.js)
#   tools/web/browser-test.sh --budgets          the budget figures (budgets.js, docs/web.md)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
PUPPETEER_VERSION=22.15.0
NPM_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/dots-and-castles/npm
SCRIPT=browser-test.js
SHOTS=${1:-}
if [ "$SHOTS" = --budgets ]; then
    SCRIPT=budgets.js
    SHOTS=
fi
if [ ! -d "$NPM_CACHE/node_modules/puppeteer-core" ] ||
    ! grep -q "\"version\": \"$PUPPETEER_VERSION\"" "$NPM_CACHE/node_modules/puppeteer-core/package.json"; then
    mkdir -p "$NPM_CACHE"
    npm install --prefix "$NPM_CACHE" --no-audit --no-fund --silent "puppeteer-core@$PUPPETEER_VERSION" >/dev/null
fi
[ -f build-web/site/dots-and-castles.wasm ] || { echo "no browser build in build-web/site (./dev web-test builds it)" >&2; exit 1; }
if [ "$SCRIPT" = budgets.js ]; then
    # Download size: what a server sends with gzip.
    for f in dots-and-castles.wasm dots-and-castles.data dots-and-castles.js; do
        echo "$f: $(stat -c %s "build-web/site/$f") bytes, $(gzip -9c "build-web/site/$f" | wc -c) gzipped"
    done
    echo "wasm + data gzipped: $(( ($(gzip -9c build-web/site/dots-and-castles.wasm | wc -c) + $(gzip -9c build-web/site/dots-and-castles.data | wc -c)) / 1024 )) KiB"
fi

WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# A free port: the first from FROM on, or a random one when FROM is empty.
pick_port() {
    local port from=${1:-} i
    for i in $(seq 0 99); do
        if [ -n "$from" ]; then port=$((from + i)); else port=$((20000 + RANDOM % 20000)); fi
        port_free "$port" && { echo "$port"; return; }
    done
    return 1
}
wait_for() {
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    echo "nothing answers on port $1" >&2
    return 1
}

# DC_WEB_TEST_PORT: the ports from there on (for a machine that hands out port ranges).
BASE=${DC_WEB_TEST_PORT:-}
PAGE_PORT=$(pick_port "$BASE")
SERVER_PORT=$(pick_port "${BASE:+$((PAGE_PORT + 1))}")
NO_CORS_PORT=$(pick_port "${BASE:+$((SERVER_PORT + 1))}")
python3 tools/web/serve.py "$PAGE_PORT" build-web/site >"$WORK/page.log" 2>&1 &
PIDS+=($!)
build/server/dots-and-castles-server --listen 127.0.0.1 --port "$SERVER_PORT" --db "$WORK/accounts.db" \
    --allow-origin "http://127.0.0.1:$PAGE_PORT" >"$WORK/server.log" 2>&1 &
PIDS+=($!)
build/server/dots-and-castles-server --listen 127.0.0.1 --port "$NO_CORS_PORT" --db "$WORK/no-cors.db" \
    >"$WORK/no-cors.log" 2>&1 &
PIDS+=($!)
for port in "$PAGE_PORT" "$SERVER_PORT" "$NO_CORS_PORT"; do wait_for "$port"; done

[ -z "$SHOTS" ] || mkdir -p "$SHOTS"
NODE_PATH="$NPM_CACHE/node_modules" timeout 840 node "$ROOT/tools/web/$SCRIPT" \
    "http://127.0.0.1:$PAGE_PORT/" "http://127.0.0.1:$SERVER_PORT" "http://127.0.0.1:$NO_CORS_PORT" "$SHOTS"
