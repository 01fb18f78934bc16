#!/usr/bin/env bash
# Measures the real game under Xvfb with its default choices, one match side by side: the first frame
# after launch, the processor share of the whole process (all its threads) on the waiting board, in the
# battle (until it ends, at most 8 s) and on the still result dialog, the peak memory of the match, and
# the size of the shipped assets. Lines are played by clicking the board with xdotool.
#   tools/perfcheck/measure.sh BUILD_DIR DISPLAY_NUMBER
# With SHOTS=FOLDER set, a screenshot of each measured screen is saved there (ImageMagick's import).
# With WINDOW=WIDTHxHEIGHT (default 1280x720) the screen and the game's stored window have that size; the
# clicks are scaled to it. With HEAPTRACK=FILE the game runs under heaptrack, its record written to FILE
# (.zst); the peak memory is then the game's own with heaptrack's cost. With KEEP_LOG=FILE the game's
# log is copied there at the end.
set -u
WINDOW=${WINDOW:-1280x720}
WIN_W=${WINDOW%x*}
WIN_H=${WINDOW#*x}
BUILD=$(cd "${1:-build}" && pwd)
NUM=${2:-99}
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
fail() {  # the reason and the end of the game's log
    echo "$1"
    tail -5 "$LOG" 2>/dev/null
    exit 1
}
battle_cpu() {  # share of one core from now until the battle ends, at most $1 seconds, and the seconds
    local a b start end
    a=$(awk '{print $14+$15}' "/proc/$GAME/stat")
    start=$(date +%s%N)
    end=$((SECONDS + $1))
    until grep -aq "battle over" "$LOG" || [ $SECONDS -ge $end ]; do sleep 0.1; done
    b=$(awk '{print $14+$15}' "/proc/$GAME/stat")
    local ns=$(( $(date +%s%N) - start ))
    echo "$(echo "scale=1; ($b - $a) * 100 / $HZ * 1000000000 / $ns" | bc) % of a core over $(echo "scale=1; $ns / 1000000000" | bc) s"
}
wait_log() {  # until the log has a line with $1, at most $2 seconds
    local end=$((SECONDS + $2))
    until grep -aq "$1" "$LOG" 2>/dev/null; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.2
    done
}
shot() {  # the screen as $1.png in $SHOTS
    [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/$1.png"
}
click_at() {  # a click at a point of the 1280 x 720 layout, in the window's own pixels
    xdotool mousemove $(($1 * WIN_W / 1280)) $(($2 * WIN_H / 720)) click 1
}
click_lines() {  # every line of the 6 x 4 board once (drawn ones and the computer's turns ignore it)
    local k i
    for k in 0 1 2 3 4; do for i in 0 1 2 3 4 5; do
        click_at $((430 + 84 * i)) $((299 + 605 * k / 10)); sleep 0.1
    done; done
    for k in 0 1 2 3; do for i in 0 1 2 3 4 5 6; do
        click_at $((388 + 84 * i)) $((329 + 605 * k / 10)); sleep 0.1
    done; done
}

# A returning player: named, a match finished before (a new one gets the introduction and the guided
# first match) and today's reward claimed (its dialog would open over the menu). Stored times are
# 100 ns ticks since year 1 on the local clock.
mkdir -p "$XDG_DATA_HOME/dots-and-castles"
DB="$XDG_DATA_HOME/dots-and-castles/dots-and-castles.db"
cp "$BUILD/assets/db/dots-and-castles.db" "$DB"
local_seconds=$(( $(date +%s) + $(date +%z | sed -E 's/^([+-])0?([0-9]+)([0-9]{2})$/\1(10#\2*3600+10#\3*60)/') ))
sqlite3 "$DB" "UPDATE UserProfile SET totalPlayedCount = 1, nickname = 'Measure',
    dailyRewardClaimedTime = $(( (local_seconds + 62135596800) * 10000000 ))"
sqlite3 "$DB" "CREATE TABLE windowSettings (id INTEGER PRIMARY KEY CHECK (id = 1), display INTEGER NOT NULL,
    x INTEGER NOT NULL, y INTEGER NOT NULL, width INTEGER NOT NULL, height INTEGER NOT NULL,
    fullscreen INTEGER NOT NULL); INSERT INTO windowSettings VALUES (1, 0, 0, 0, $WIN_W, $WIN_H, 0)"

if [ -n "${HEAPTRACK:-}" ]; then
    heaptrack -o "${HEAPTRACK%.zst}" "$BUILD/src/dots-and-castles" >"$WORK/game.log" 2>&1 &
    launcher=$!
    for _ in $(seq 100); do  # the game is the child of heaptrack's script that runs its program
        for child in $(pgrep -P "$launcher"); do
            [ "$(readlink "/proc/$child/exe")" = "$BUILD/src/dots-and-castles" ] && GAME=$child
        done
        [ -n "$GAME" ] && break
        sleep 0.1
    done
else
    "$BUILD/src/dots-and-castles" >"$WORK/game.log" 2>&1 &
    GAME=$!
fi
wait_log "first frame shown" 10 || fail "no first frame"
echo "first frame: $(grep -a "first frame shown" "$LOG" | grep -o '[0-9]* ms') after SDL started ($(grep -a 'renderer:' "$LOG"))"
# The main menu's play button (right column, near the bottom), pressed every 3 s until the opponent
# search begins; the match follows it.
wait_log 'scene "mainMenu" loaded' 30 || fail "no main menu"
end=$((SECONDS + 30))
until grep -aq 'scene "onlineSearch" loaded\|scene "mainGame" loaded' "$LOG"; do
    [ $SECONDS -lt $end ] || fail "the play button did nothing"
    click_at 1070 530
    sleep 3
done
wait_log 'scene "mainGame" loaded' 30 || fail "no match"
sleep 18  # the opening: castles, roulette, starter, count-down
echo "waiting board (nobody clicks, the turn timers run): $(cpu 10) % of a core"
shot board
end=$((SECONDS + 240))
until grep -aq "battle begins" "$LOG"; do
    [ $SECONDS -lt $end ] || fail "the board never filled"
    click_lines
done
sleep 1
shot battle
echo "battle: $(battle_cpu 8)"
wait_log "battle over" 120 || fail "the battle never ended"
sleep 3  # the result dialog opens and comes to rest
echo "result dialog (still): $(cpu 10) % of a core"
shot result
echo "peak memory of the match: $(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$GAME/status") MB"
[ -n "${KEEP_LOG:-}" ] && cp "$LOG" "$KEEP_LOG"
echo "shipped assets: $(du -sb "$BUILD/assets" | awk '{printf "%.2f", $1 / 1048576}') MB"
