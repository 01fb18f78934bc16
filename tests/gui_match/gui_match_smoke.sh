#!/usr/bin/env bash
# Starts the game under Xvfb, waits for the match's opening to end, clicks lines of the board with
# xdotool until one of them is drawn, and checks that the picture around it changed.
set -u
GAME=$1
for tool in Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
WORK=$(mktemp -d)
DISPLAY_NUM=$((90 + RANDOM % 400))
Xvfb ":$DISPLAY_NUM" -screen 0 1280x720x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
GAME_PID=
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=":$DISPLAY_NUM" XDG_DATA_HOME="$WORK/data" HOME="$WORK" SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_DATA_HOME"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
"$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --name "Dots & Castles" | head -1)
[ -n "$WINDOW" ] || { echo "no game window"; cat "$WORK/game.log"; exit 1; }
# Lines of the top row, as the 1280 x 720 window shows them (the match scene's camera: 42 pixels per
# unit, boxes of 2 units, the board's top edge at y = 299). The opening (castles, roulette, starter,
# count-down) takes 14 to 16 s and clicks during it or on the computer's turn are ignored, so the lines
# are tried in turn until one is drawn, for at most 90 s (a loaded machine draws slowly).
# Board play has begun once the HUD shows its round orange pause button at the top centre.
pause_button_shown() {
    import -window root -crop 8x8+616+92 "$WORK/pause.png" 2>/dev/null || return 1
    local rb
    rb=$(convert "$WORK/pause.png" -format '%[fx:int(mean.r*100)] %[fx:int(mean.b*100)]' info: 2>/dev/null)
    [ "${rb%% *}" -gt 80 ] && [ "${rb##* }" -lt 45 ]
}
deadline=$((SECONDS + 90))
# A first run starts with the logo, the splash and the intro: the intro's name field takes the keys.
until pause_button_shown; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "board play never began"; cat "$WORK/game.log"; exit 1; }
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game stopped"; cat "$WORK/game.log"; exit 1; }
    if grep -q 'scene "intro" loaded' "$WORK/game.log" && ! grep -q 'scene "mainGame" loaded' "$WORK/game.log"; then
        xdotool type --delay 40 Smoke
        xdotool key Return
    fi
    sleep 0.5
done
echo "board play after $SECONDS s"
while [ "$SECONDS" -lt "$deadline" ]; do
    for x in 430 514 598 682 766 850; do
        y=299
        xdotool mousemove "$x" "$y"
        sleep 0.3
        import -window root -crop "60x24+$((x - 30))+$((y - 12))" "$WORK/before.png"
        xdotool click 1
        sleep 0.6
        import -window root -crop "60x24+$((x - 30))+$((y - 12))" "$WORK/after.png"
        diff=$(compare -metric AE -fuzz 8% "$WORK/before.png" "$WORK/after.png" null: 2>&1)
        if [ "${diff%%.*}" -gt 60 ] 2>/dev/null; then
            echo "line at $x,$y: $diff pixels changed after $SECONDS s"
            kill -0 "$GAME_PID" || { echo "the game stopped"; exit 1; }
            echo "a clicked line was drawn"
            exit 0
        fi
    done
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game stopped"; cat "$WORK/game.log"; exit 1; }
done
echo "no click changed the picture"
cat "$WORK/game.log"
exit 1
