#!/usr/bin/env bash
# Two real games playing each other through a real account server, side by side on one X display.
#
#   tools/friendplay/start.sh        Xvfb (2560x760: game A left, game B right), the server, a forwarder
#                                    in front of it for game A (cuttable, see cut.sh), and both games:
#                                    A = "Ava" with flag 9, B = "Bob" with flag 5 (FLAG_A / FLAG_B change them)
#   tools/friendplay/place.sh        puts the windows side by side (once both are up)
#   tools/friendplay/meet.sh         A makes a room; then shot.sh room, read the code, and
#   tools/friendplay/meet.sh CODE    B joins it
#   tools/friendplay/play.sh [K]     both draw every line of the board in turn (A's line cut at line K)
#   tools/friendplay/shot.sh NAME    a screenshot of both windows to $SHOTS/NAME.png
#   tools/friendplay/stop.sh         ends everything these scripts started
#
# Uses the build in ./build (FP_BUILD), display :97 (FP_DISPLAY), ports 19150-19151 (FP_PORT).
set -u
source "$(dirname "$0")/env.sh"
rm -rf "$RUN"
mkdir -p "$RUN/a/data/dots-and-castles" "$RUN/b/data/dots-and-castles" "$RUN/srv" "$SHOTS"
if [ ! -e "/tmp/.X${DISPLAY#:}-lock" ]; then
    Xvfb "$DISPLAY" -screen 0 2560x760x24 -nolisten tcp >"$RUN/xvfb.log" 2>&1 &
    echo $! >"$RUN/xvfb.pid"
    sleep 1
fi
"$BUILD/server/dots-and-castles-server" --port "$PORT" --db "$RUN/srv/accounts.db" ${SERVER_ARGS:-} \
    >"$RUN/server.log" 2>&1 &
echo $! >"$RUN/server.pid"
python3 "$REPO/tools/friendplay/proxy.py" $((PORT + 1)) "$PORT" "$RUN/cut" >"$RUN/proxy.log" 2>&1 &
echo $! >"$RUN/proxy.pid"
sleep 0.5
# The daily reward claimed today (in .NET ticks of local time), so that no reward dialog opens.
offset=$(date +%z | sed -E 's/^([+-])0?([0-9]+)([0-9]{2})$/\1(10#\2*3600+10#\3*60)/')
ticks=$((($(date +%s) + offset + 62135596800) * 10000000))
profile() { # home nickname flagId
    local db="$RUN/$1/data/dots-and-castles/dots-and-castles.db"
    cp "$BUILD/assets/db/dots-and-castles.db" "$db"
    sqlite3 "$db" "UPDATE UserProfile SET totalPlayedCount = 1, nickname = '$2', flagId = $3, \
dailyRewardClaimedTime = $ticks"
}
profile a Ava "${FLAG_A:-9}"
profile b Bob "${FLAG_B:-5}"
game() { # home server-port extra-args
    (cd "$RUN/$1" && HOME="$RUN/$1" XDG_DATA_HOME="$RUN/$1/data" SDL_AUDIODRIVER=dummy \
        "$BUILD/src/dots-and-castles" --server "http://127.0.0.1:$2" $3 >"$RUN/$1.log" 2>&1 &
        echo $! >"$RUN/$1.pid")
}
game a $((PORT + 1)) "${A_ARGS:-}"
sleep 0.3 # A's window first: place.sh tells them apart by that
game b "$PORT" "${B_ARGS:-}"
