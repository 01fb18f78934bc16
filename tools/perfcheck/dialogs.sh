#!/usr/bin/env bash
# Measures the real game under Xvfb on the main menu, still and with each of its dialogs open: the
# processor share of the whole process over 8 s once the dialog has come in (4 s after the click; the
# daily reward 7 s, for its box to wiggle). Dialogs are opened by clicking their buttons with xdotool
# and closed with Escape. The daily reward is measured in a run of its own (it opens by itself when due).
#   tools/perfcheck/dialogs.sh BUILD_DIR DISPLAY_NUMBER
# With SHOTS=FOLDER set, a screenshot of each measured screen is saved there (ImageMagick's import).
set -u
BUILD=$(cd "${1:-build}" && pwd)
NUM=${2:-99}
WINDOW=1280x720
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
DB="$XDG_DATA_HOME/dots-and-castles/dots-and-castles.db"
shot() { [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/$1.png"; }
wait_log() {  # until the log has a line with $1, at most $2 seconds
    local end=$((SECONDS + $2))
    until grep -aq "$1" "$LOG" 2>/dev/null; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.2
    done
}
# A returning player (named, a match played, 3 of 5 lives so the energy store opens); the daily reward
# claimed today unless $1 is "due".
start_game() {
    kill "$GAME" 2>/dev/null
    wait "$GAME" 2>/dev/null
    rm -rf "$XDG_DATA_HOME"
    mkdir -p "$XDG_DATA_HOME/dots-and-castles"
    cp "$BUILD/assets/db/dots-and-castles.db" "$DB"
    local local_seconds claimed
    local_seconds=$(( $(date +%s) + $(date +%z | sed -E 's/^([+-])0?([0-9]+)([0-9]{2})$/\1(10#\2*3600+10#\3*60)/') ))
    claimed=$(( (local_seconds + 62135596800) * 10000000 ))
    [ "$1" = due ] && claimed=$(( claimed - 2 * 86400 * 10000000 ))
    sqlite3 "$DB" "UPDATE UserProfile SET totalPlayedCount = 1, nickname = 'Measure', offlineEnergy = 3,
        dailyRewardClaimedTime = $claimed"
    "$BUILD/src/dots-and-castles" >"$WORK/game.log" 2>&1 &
    GAME=$!
    wait_log 'scene "mainMenu" loaded' 30 || { echo "no main menu"; tail -5 "$LOG"; exit 1; }
    sleep 4
}
measure() {  # name, x, y of the button that opens it
    xdotool mousemove "$2" "$3" click 1
    sleep 4
    shot "dialog-$1"
    printf '%-14s %5s %% of a core\n' "$1" "$(cpu 8)"
    xdotool key Escape
    sleep 2
}

start_game due
sleep 3
shot dialog-DailyReward
printf '%-14s %5s %% of a core\n' "DailyReward" "$(cpu 8)"
start_game claimed
printf '%-14s %5s %% of a core\n' "menu (none)" "$(cpu 8)"
measure Settings 1226 50
measure Profile 244 50
measure ChangeFlag 66 50
measure ChangeName 406 30
measure CoinStore 620 50
measure EnergyStore 863 50
xdotool key Escape  # the question whether to leave the game
sleep 4
shot dialog-ExitFromApp
printf '%-14s %5s %% of a core\n' "ExitFromApp" "$(cpu 8)"
