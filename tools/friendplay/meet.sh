#!/usr/bin/env bash
# Without an argument: game A opens "Play a friend" and makes a room (read its code with shot.sh).
# With the room's code: game B opens "Play a friend", types the code and joins.
source "$(dirname "$0")/env.sh"
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.8}"; }
if [ $# -eq 0 ]; then
    click 1197 619       # the main page's "Play a friend"
    click 640 278        # "Create a room"
else
    click $((1280 + 1197)) 619
    click $((1280 + 640)) 397  # "Join"
    click $((1280 + 638)) 318  # the code's field
    xdotool type --delay 80 "$1"
    sleep 0.3
    click $((1280 + 789)) 552 0.5  # "Join"
fi
