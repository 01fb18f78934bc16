#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for its window, checks that a screenshot is not blank and
# that frames keep being drawn, then sends a click and the back key and checks that it still runs.
#   gui-smoke.sh PROGRAM SCREENSHOT_FOLDER
set -u
program=$1
shots=$2
for tool in Xvfb xdotool import convert compare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
mkdir -p "$shots"
. "$(dirname "$0")/../support/gui-session.sh"
start_xvfb 91 160 1280x720

# The player's data folder goes to the temporary folder, not the real home.
XDG_DATA_HOME="$work/data" HOME="$work" SDL_AUDIODRIVER=dummy "$program" >"$work/program.log" 2>&1 &
ppid=$!
wait_for 40 xdotool search --name "Dots & Castles" || {
    echo "no window appeared"
    cat "$work/program.log"
    exit 1
}
window=$(xdotool search --name "Dots & Castles" | head -n 1)

# Not blank: many colours and a real spread of brightness.
not_blank() {
    import -window root "$1" || return 1
    local colours spread
    colours=$(convert "$1" -format '%k' info:)
    spread=$(convert "$1" -colorspace Gray -format '%[fx:int(standard_deviation*1000)]' info:)
    [ "$colours" -gt 200 ] && [ "$spread" -gt 30 ]
}
wait_for 15 not_blank "$shots/gui-smoke.png" || {
    echo "the screen stayed blank"
    cat "$work/program.log"
    exit 1
}
kill -0 "$ppid" 2>/dev/null || { echo "the program exited"; cat "$work/program.log"; exit 1; }

# Frames keep coming: the first scene animates, so a later screenshot differs from the first one.
import -window root "$work/first.png"
screen_moved() {
    import -window root "$work/later.png" || return 1
    local diff
    diff=$(compare -metric AE "$work/first.png" "$work/later.png" null: 2>&1)
    [ "${diff%%.*}" -gt 200 ]
}
wait_for 15 screen_moved || { echo "the screen never changed"; cat "$work/program.log"; exit 1; }

# A click and the back key reach the program without stopping it, and it still draws.
xdotool mousemove --window "$window" 640 360 click 1
xdotool key --window "$window" Escape
wait_for 5 not_blank "$shots/gui-smoke-after-input.png" || { echo "blank after input"; exit 1; }
kill -0 "$ppid" 2>/dev/null || { echo "the program exited after input"; cat "$work/program.log"; exit 1; }
echo "window shown, screenshot not blank, frames drawn, input taken"
