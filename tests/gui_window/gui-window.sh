#!/usr/bin/env bash
# Moves and sizes the real program's window under Xvfb, closes it, starts it again and checks that it
# opens at the same size and place; then the same for full screen (F11) and for a saved place that is
# off the display; then full screen from a small window. The placement is read back from the window
# system and from the working database.
#   gui-window.sh PROGRAM
set -u
program=$1
for tool in Xvfb xdotool sqlite3 import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
. "$(dirname "$0")/../support/gui-session.sh"
start_xvfb 161 230 1920x1080
database="$work/data/dots-and-castles/dots-and-castles.db"

window=""
start_game() {
    XDG_DATA_HOME="$work/data" HOME="$work" SDL_AUDIODRIVER=dummy "$program" --offline >>"$work/program.log" 2>&1 &
    ppid=$!
    wait_for 40 xdotool search --name "Dots & Castles" || { echo "no window appeared"; cat "$work/program.log"; exit 1; }
    window=$(xdotool search --name "Dots & Castles" | head -n 1)
}
# Closes the program as the window system does (SDL turns the signal into a quit) and waits for it.
quit_game() {
    kill -TERM "$ppid"
    wait "$ppid"
    ppid=""
}
geometry() {
    xdotool getwindowgeometry "$window" | awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]}
        /Geometry/ {print x "," y "," $2}'
}
saved() {
    sqlite3 "$database" "SELECT display || ',' || x || ',' || y || ',' || width || 'x' || height || ',' || fullscreen FROM windowSettings"
}
expect() {
    if [ "$2" != "$3" ]; then
        echo "$1: expected $2, got $3"
        cat "$work/program.log"
        exit 1
    fi
}

# A first start: the default size, centred.
start_game
expect "first start" "320,180,1280x720" "$(geometry)"

# A drag in steps and a resize, then closed at once: saved at exit.
for x in 120 160 200; do xdotool windowmove "$window" "$x" 240; done
xdotool windowsize "$window" 1000 600
wait_for 5 test "$(geometry)" = "200,240,1000x600"
quit_game
expect "saved at exit" "0,200,240,1000x600,0" "$(saved)"

start_game
expect "restored" "200,240,1000x600" "$(geometry)"

# Full screen is saved once the window has settled, with the size to come back to.
xdotool windowfocus --sync "$window"
xdotool key F11
wait_for 5 test "$(saved)" = "0,200,240,1000x600,1" || expect "full screen saved" "0,200,240,1000x600,1" "$(saved)"
quit_game

# A place off the display, on a display that is no longer there: opened centred on the first one.
sqlite3 "$database" "UPDATE windowSettings SET display = 3, x = 5000, y = -900, fullscreen = 0"
start_game
expect "off-screen place fitted" "460,240,1000x600" "$(geometry)"

# Full screen with no window manager to make it so: the window covers the display itself, and the
# picture fills it (the lower right corner is the menu's grass, not the black of an undrawn window).
xdotool windowsize "$window" 640 360
wait_for 5 test "$(geometry)" = "460,240,640x360" || expect "small window" "460,240,640x360" "$(geometry)"
xdotool windowfocus --sync "$window"
xdotool key F11
wait_for 5 test "$(geometry)" = "0,0,1920x1080" || expect "full screen covers the display" "0,0,1920x1080" "$(geometry)"
corner_lit() {
    import -window root -crop 8x8+1900+1060 "$work/corner.png" 2>/dev/null || return 1
    [ "$(convert "$work/corner.png" -format '%[fx:int(maxima.g*100)]' info: 2>/dev/null)" -gt 20 ]
}
wait_for 5 corner_lit || { echo "the full-screen picture does not reach the display's corner"; exit 1; }
xdotool key F11
wait_for 5 test "$(geometry)" = "460,240,640x360" || expect "back from full screen" "460,240,640x360" "$(geometry)"
quit_game
echo "window placement restored after a move, a resize and full screen; an off-screen place fitted;"
echo "full screen without a window manager covers the display"
