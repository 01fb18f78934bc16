#!/usr/bin/env bash
# Ends what start.sh started: both games, the forwarder, the server and the Xvfb it started.
source "$(dirname "$0")/env.sh"
for p in a b proxy server xvfb; do
    [ -f "$RUN/$p.pid" ] && kill "$(cat "$RUN/$p.pid")" 2>/dev/null
    rm -f "$RUN/$p.pid"
done
rm -f "$RUN/cut"
