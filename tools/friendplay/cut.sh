#!/usr/bin/env bash
# Cuts game A's line to the server (every connection closed, new ones refused); "cut.sh off" restores it.
source "$(dirname "$0")/env.sh"
if [ "${1:-on}" = off ]; then rm -f "$RUN/cut"; else touch "$RUN/cut"; fi
