#!/usr/bin/env bash
# Plays one free-play match in the real game under Xvfb, reached from the main menu with mouse clicks,
# and writes screenshots of each stage (docs/freeplay.md):
#   freeplay-session.sh GAME SHIPPED_DB OUT_DIR DISPLAY_NUMBER WIDTH HEIGHT SIZE_STEPS OPPONENT_STEPS [boxes]
# SIZE_STEPS and OPPONENT_STEPS are the taps on the rows' ">" from a fresh profile's choices (6 x 4,
# Medium): e.g. 7 for 3 x 3, 6 for 9 x 7; 1 Hard, 2 Expert, 3 two players, 4 demo, 5 Easy. "boxes" turns
# the battle off. The player's lines are taps swept over the board (for either person in pass and play)
# until the match's result is stored; then the result, the menu and the profile's statistics are shot.
set -u
GAME=$1 SHIPPED_DB=$2 OUT=$3 D=$4 W=$5 H=$6 SIZE_STEPS=$7 OPPONENT_STEPS=$8 BOXES=${9:-}
for tool in Xvfb xdotool import sqlite3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
WORK=$(mktemp -d)
mkdir -p "$OUT" "$WORK/data/dots-and-castles"
Xvfb ":$D" -screen 0 1280x720x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
GAME_PID=
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=":$D" XDG_DATA_HOME="$WORK/data" HOME="$WORK" SDL_AUDIODRIVER=dummy
DB="$XDG_DATA_HOME/dots-and-castles/dots-and-castles.db"
# A player with a name who has played before and claimed today's reward (see tests/gui_match).
cp "$SHIPPED_DB" "$DB"
local_seconds=$(( $(date +%s) + $(date +%z | sed -E 's/^([+-])0?([0-9]+)([0-9]{2})$/\1(10#\2*3600+10#\3*60)/') ))
now_ticks=$(( (local_seconds + 62135596800) * 10000000 ))
sqlite3 "$DB" "UPDATE UserProfile SET totalPlayedCount = 1, nickname = 'Ava', dailyRewardClaimedTime = $now_ticks"
economy() { sqlite3 "$DB" "select coin, XP, offlineEnergy, totalPlayedCount, totalWinedCount, totalLoosedCount from UserProfile"; }
before=$(economy)
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
"$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
loaded() { [ "$(grep -c "scene \"$1\" loaded" "$WORK/game.log")" -ge "$2" ]; }
wait_loaded() { for _ in $(seq 90); do loaded "$1" "$2" && return 0; sleep 1; done; echo "no $1"; exit 1; }
wait_loaded mainMenu 1
sleep 4
name="$OUT/freeplay-${W}x${H}"
xdotool mousemove 1070 620 click 1   # "Free play" under Play
sleep 2
for _ in $(seq "$SIZE_STEPS"); do xdotool mousemove 1000 138 click 1; sleep 0.4; done
for _ in $(seq "$OPPONENT_STEPS"); do xdotool mousemove 1000 190 click 1; sleep 0.4; done
[ "$BOXES" = boxes ] && { xdotool mousemove 1000 554 click 1; sleep 0.4; }
sleep 1
import -window root "$name-1-setup.png"
xdotool mousemove 1000 622 click 1   # Start
wait_loaded mainGame 1
sleep 20
import -window root "$name-2-opening.png"
over() { [ "$(sqlite3 "$DB" "select count(*) from freePlayStats" 2>/dev/null)" != 0 ]; }
tap() { over && return 1; xdotool mousemove "$1" "$2" click 1; sleep 0.15; }
# Line centres of the match camera: boxes 84 x 60.5 pixels around (639, 418).
start=$SECONDS
shot=
until over; do
    [ $((SECONDS - start)) -lt 900 ] || { echo "the match did not end"; exit 1; }
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game stopped"; cat "$WORK/game.log"; exit 1; }
    for j in $(seq 0 "$H"); do for i in $(seq 0 $((W - 1))); do
        tap $((639 + (2 * i + 1 - W) * 42)) $((418 + (2 * j - H) * 605 / 20))
    done; done
    for j in $(seq 0 $((H - 1))); do for i in $(seq 0 "$W"); do
        tap $((639 + (2 * i - W) * 42)) $((418 + (2 * j + 1 - H) * 605 / 20))
    done; done
    if [ -z "$shot" ] && [ $((SECONDS - start)) -gt 20 ]; then import -window root "$name-3-board.png"; shot=1; fi
done
sleep 3
import -window root "$name-4-result.png"
xdotool mousemove 640 387 click 1    # the result's "Menu"
wait_loaded mainMenu 2
sleep 5
import -window root "$name-5-menu.png"
xdotool mousemove 400 75 click 1     # the profile
sleep 3
import -window root "$name-6-statistics.png"
after=$(economy)
echo "free play ${W}x${H}: $(sqlite3 "$DB" "select played, won, lost from freePlayStats") (played|won|lost) after $((SECONDS - start)) s"
[ "$before" = "$after" ] || { echo "the economy moved: $before -> $after"; exit 1; }
echo "coins, XP, energy and the main game's statistics unchanged: $after"
