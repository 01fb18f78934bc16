#!/usr/bin/env bash
# Puts game A's window on the left half of the display and game B's on the right (see start.sh).
source "$(dirname "$0")/env.sh"
for _ in $(seq 30); do
    ids=($(xdotool search --name "Dots & Castles" 2>/dev/null))
    [ ${#ids[@]} -ge 2 ] && break
    sleep 0.3
done
[ ${#ids[@]} -ge 2 ] || { echo "the two windows did not open"; exit 1; }
# The game started first (A) has the lower window id.
xdotool windowmove "${ids[0]}" 0 0
xdotool windowmove "${ids[1]}" 1280 0
