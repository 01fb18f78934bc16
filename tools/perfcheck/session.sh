# Shared by the perfcheck scripts: a private work folder and data folder, an Xvfb screen of $WINDOW
# (when none answers on :$NUM yet), clean-up of the game ($GAME) and the screen at exit, and cpu(), the
# game's share of one core over a number of seconds. Source it after setting NUM and WINDOW.
for tool in Xvfb xdotool bc sqlite3; do
    command -v "$tool" >/dev/null || { echo "needs $tool"; exit 2; }
done
WORK=$(mktemp -d)
export DISPLAY=":$NUM" HOME="$WORK" XDG_DATA_HOME="$WORK/data" SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_DATA_HOME"
XVFB=
if ! xdotool getmouselocation >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 "${WINDOW}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB=$!
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
fi
GAME=
cleanup() {
    [ -n "$GAME" ] && kill "$GAME" 2>/dev/null
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
LOG="$XDG_DATA_HOME/dots-and-castles/log.txt"
HZ=$(getconf CLK_TCK)
cpu() {  # share of one core over $1 seconds
    local a b
    a=$(awk '{print $14+$15}' "/proc/$GAME/stat")
    sleep "$1"
    b=$(awk '{print $14+$15}' "/proc/$GAME/stat")
    echo "scale=1; ($b - $a) * 100 / $HZ / $1" | bc
}
