#!/usr/bin/env bash
# Plays matches in a row in the real program under Xvfb with mouse clicks, as a player would: Play, the
# opponent search, the match, given up through the pause menu, the result, back to the menu (a life
# bought in the energy store when none is left). Records the program's resident memory (VmRSS) after
# each match and reports it after match 5 and after the last one.
#   tools/longrun/longrun.sh GAME SHIPPED_DB [matches=30] [screenshot folder]
# LONGRUN_DISPLAYS="FIRST LAST" picks the X display numbers it may take (default 91 93). The table
# rss.txt (copied to the screenshot folder) has, per match, the resident set and its anonymous (heap),
# file-backed and shared parts, in KB.
# Exit code 0: every match played and the program still runs; 1 otherwise.
set -u
GAME=$1
SHIPPED_DB=$2
MATCHES=${3:-30}
SHOTS=${4:-}
for tool in Xvfb xdotool import sqlite3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
# shellcheck source=../../tests/support/gui-session.sh
source "$(dirname "$0")/../../tests/support/gui-session.sh"
# shellcheck disable=SC2086
start_xvfb ${LONGRUN_DISPLAYS:-91 93} 1280x720
export XDG_DATA_HOME="$work/data" HOME="$work" SDL_AUDIODRIVER=dummy
data="$XDG_DATA_HOME/dots-and-castles"
mkdir -p "$data"
# A named player who has finished a match before, claimed today's reward and has coins for lives.
cp "$SHIPPED_DB" "$data/dots-and-castles.db"
local_seconds=$(( $(date +%s) + $(date +%z | sed -E 's/^([+-])0?([0-9]+)([0-9]{2})$/\1(10#\2*3600+10#\3*60)/') ))
now_ticks=$(( (local_seconds + 62135596800) * 10000000 ))
sqlite3 "$data/dots-and-castles.db" "UPDATE UserProfile SET totalPlayedCount = 1, nickname = 'Evening', \
    coin = 100000, dailyRewardClaimedTime = $now_ticks"

log="$work/game.log"
"$GAME" >"$log" 2>&1 &
ppid=$!
timeout 20 xdotool search --sync --name "Dots & Castles" >/dev/null || { echo "no game window"; cat "$log"; exit 1; }

# Places on the 1280 x 720 window (the scenes' logical coordinates).
PLAY="1070 530"; LIFE_ITEM="440 540"; PAUSE="640 96"; RESIGN="640 505"; CONFIRM_RESIGN="505 470"
RESULT_OK="640 585"

seen() { grep -c "$1" "$log"; }
click() { xdotool mousemove "$1" "$2" click 1; }
alive() { kill -0 "$ppid" 2>/dev/null; }
fail() { echo "match $m: $1"; tail -20 "$log"; exit 1; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$ppid/status"; }
rss_parts() { awk '/^(RssAnon|RssFile|RssShmem):/ {printf " %s", $2}' "/proc/$ppid/status"; }
# Board play has begun once the HUD shows its round orange pause button at the top centre.
pause_button_shown() {
    import -window root -crop 8x8+616+92 "$work/pause.png" 2>/dev/null || return 1
    local rb
    rb=$(convert "$work/pause.png" -format '%[fx:int(mean.r*100)] %[fx:int(mean.b*100)]' info: 2>/dev/null)
    [ "${rb%% *}" -gt 80 ] && [ "${rb##* }" -lt 45 ]
}
# Waits up to $1 seconds for the count of log lines matching $2 to reach $3.
wait_count() {
    local limit=$((SECONDS + $1))
    while [ "$(seen "$2")" -lt "$3" ]; do
        alive || return 1
        [ "$SECONDS" -lt "$limit" ] || return 1
        sleep 0.3
    done
}
shot() { [ -n "$SHOTS" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1.png"; }

echo "match rss_kb anon_kb file_kb shmem_kb" >"$work/rss.txt"
for m in $(seq "$MATCHES"); do
    wait_count 60 'scene "mainMenu" loaded' "$m" || fail "the menu did not come back"
    sleep 2
    [ "$m" = 1 ] && shot longrun-menu
    searches=$(seen 'scene "onlineSearch" loaded')
    limit=$((SECONDS + 60))
    while [ "$(seen 'scene "onlineSearch" loaded')" -le "$searches" ]; do
        [ "$SECONDS" -lt "$limit" ] && alive || fail "Play did not start a search"
        click $PLAY
        sleep 2
        if [ "$(seen 'scene "onlineSearch" loaded')" -le "$searches" ]; then
            # No life left: the energy store opened; one life, then the store closes with Escape.
            shot longrun-energy-store
            click $LIFE_ITEM
            sleep 1
            xdotool key Escape
            sleep 1
        fi
    done
    wait_count 60 'scene "mainGame" loaded' "$m" || fail "the search did not open the match"
    limit=$((SECONDS + 60))
    until pause_button_shown; do
        [ "$SECONDS" -lt "$limit" ] && alive || fail "board play never began"
        sleep 0.5
    done
    [ "$m" = 2 ] && shot longrun-match-2
    overs=$(seen 'battle over')
    limit=$((SECONDS + 60))
    while [ "$(seen 'battle over')" -le "$overs" ]; do
        [ "$SECONDS" -lt "$limit" ] && alive || fail "the resignation did not end the match"
        click $PAUSE
        sleep 1
        click $RESIGN
        sleep 1
        click $CONFIRM_RESIGN
        sleep 1
    done
    sleep 3.5  # the result follows a resignation after 3 s
    [ "$m" = 3 ] && shot longrun-result-3
    limit=$((SECONDS + 60))
    while [ "$(seen 'scene "mainMenu" loaded')" -le "$m" ]; do
        [ "$SECONDS" -lt "$limit" ] && alive || fail "the result did not lead back to the menu"
        click $RESULT_OK
        sleep 2
    done
    wait_count 30 'scene "mainMenu" loaded' $((m + 1)) || fail "the menu did not load"
    sleep 2
    echo "$m $(rss_kb)$(rss_parts)" | tee -a "$work/rss.txt"
done
shot longrun-menu-after-$MATCHES
alive || fail "the program stopped"
after5=$(awk '$1 == 5 {print $2}' "$work/rss.txt")
last=$(awk -v n="$MATCHES" '$1 == n {print $2}' "$work/rss.txt")
echo "resident memory after match 5: $((after5 / 1024)) MB, after match $MATCHES: $((last / 1024)) MB," \
    "growth $(( (last - after5) / 1024 )) MB"
[ -n "$SHOTS" ] && cp "$work/rss.txt" "$SHOTS/longrun-rss.txt"
exit 0
