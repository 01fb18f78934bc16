#!/usr/bin/env bash
# Clicks every line of the 6 x 4 board in both windows, twice over; whoever's turn it is draws it.
# $1: the number of lines after which game A's line is cut for 4 s (none: -1), with shots cut and back.
source "$(dirname "$0")/env.sh"
cut_at=${1:--1}
# The board's lines at 1280 x 720: horizontal ones row by row, then vertical ones (midpoints).
lines() {
    local x0=387 dx=84 nx=6 y0=297 dy=60 ny=4 i j
    for ((j = 0; j <= ny; j++)); do for ((i = 0; i < nx; i++)); do echo "$((x0 + dx * i + dx / 2)) $((y0 + dy * j))"; done; done
    for ((j = 0; j < ny; j++)); do for ((i = 0; i <= nx; i++)); do echo "$((x0 + dx * i)) $((y0 + dy * j + dy / 2))"; done; done
}
for pass in 1 2; do
    k=0
    while read -r x y; do
        if [ "$pass" = 1 ] && [ "$k" = "$cut_at" ]; then
            touch "$RUN/cut"; sleep 2.5; import -window root "$SHOTS/cut.png"
            sleep 1.5; rm -f "$RUN/cut"; sleep 2; import -window root "$SHOTS/back.png"
        fi
        xdotool mousemove "$x" "$y" click 1; sleep 0.12
        xdotool mousemove $((x + 1280)) "$y" click 1; sleep 0.25
        k=$((k + 1))
        [ "$pass" = 1 ] && [ "$k" = 30 ] && import -window root "$SHOTS/mid.png"
    done < <(lines)
done
