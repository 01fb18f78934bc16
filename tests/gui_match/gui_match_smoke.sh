#!/usr/bin/env bash
# Starts the game under Xvfb, presses play in the main menu, waits for the match's opening to end, clicks
# lines of the board with xdotool until one of them is drawn, and checks that the picture around it changed.
set -u
GAME=$1
SHIPPED_DB=$2
for tool in Xvfb xdotool import compare sqlite3; do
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
mkdir -p "$XDG_DATA_HOME/dots-and-castles"
# A player with a name who has finished a match before (a new one would get the introduction and the
# guided first match instead) and claimed today's reward (its dialog would open over the menu).
# Stored times are 100 ns ticks since year 1 on the local clock.
cp "$SHIPPED_DB" "$XDG_DATA_HOME/dots-and-castles/dots-and-castles.db"
local_seconds=$(( $(date +%s) + $(date +%z | sed -E 's/^([+-])0?([0-9]+)([0-9]{2})$/\1(10#\2*3600+10#\3*60)/') ))
now_ticks=$(( (local_seconds + 62135596800) * 10000000 ))
sqlite3 "$XDG_DATA_HOME/dots-and-castles/dots-and-castles.db" \
    "UPDATE UserProfile SET totalPlayedCount = 1, nickname = 'Smoke', dailyRewardClaimedTime = $now_ticks"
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
# The player has a name, so the logo and the splash lead to the main menu; its play button (the main
# page's right column, near the bottom) opens the opponent search and then the match. It is pressed
# again every 3 s while the menu shows, in case a click came before the menu was drawn.
PLAY_X=1070
PLAY_Y=530
next_play=$SECONDS
# (The menu has orange and red of its own there, so only the match's picture counts.)
match_loaded() { grep -q 'scene "mainGame" loaded' "$WORK/game.log"; }
until match_loaded && pause_button_shown; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "board play never began"; cat "$WORK/game.log"; exit 1; }
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game stopped"; cat "$WORK/game.log"; exit 1; }
    if [ "$SECONDS" -ge "$next_play" ] && grep -q 'scene "mainMenu" loaded' "$WORK/game.log" &&
        ! grep -q 'scene "onlineSearch" loaded\|scene "mainGame" loaded' "$WORK/game.log"; then
        xdotool mousemove "$PLAY_X" "$PLAY_Y" click 1
        next_play=$((SECONDS + 3))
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
