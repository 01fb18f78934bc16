#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for its window, checks that a screenshot is not blank,
# clicks the live button of the test scene and checks that the click counter changed on screen.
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
work=$(mktemp -d)
display=""
for n in $(seq 91 160); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }

xpid=""
ppid=""
cleanup() {
    [ -n "$ppid" ] && kill "$ppid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
export DISPLAY=$display

# Polls a command every 0.2 s for at most $1 seconds.
wait_for() {
    local limit=$1
    shift
    local tries=$((limit * 5))
    for _ in $(seq "$tries"); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

wait_for 10 xdotool getmouselocation || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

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

# The click counter under the live button reads "Clicks: 0"; a click on the button changes it.
import -window root -crop 200x40+280+672 "$work/before.png"
xdotool mousemove --window "$window" 380 640 click 1
counter_changed() {
    import -window root -crop 200x40+280+672 "$work/after.png" || return 1
    local diff
    diff=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
    [ "${diff%%.*}" -gt 20 ]
}
wait_for 5 counter_changed || { echo "the click did not reach the button"; cat "$work/program.log"; exit 1; }
import -window root "$shots/gui-smoke-after-click.png"
kill -0 "$ppid" 2>/dev/null || { echo "the program exited"; exit 1; }
echo "window shown, screenshot not blank, click answered"
