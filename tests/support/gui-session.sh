# Shared by the GUI checks that run the real program under Xvfb: a temporary work folder, a private
# X display, a poll, and a clean-up at exit of the X server, the program ($ppid) and the work folder.
# Source it, then call start_xvfb FIRST_DISPLAY LAST_DISPLAY WIDTHxHEIGHT.

work=$(mktemp -d)
xpid=""
ppid=""
cleanup() {
    [ -n "$ppid" ] && kill "$ppid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Polls a command every 0.2 s for at most $1 seconds.
wait_for() {
    local tries=$(($1 * 5))
    shift
    for _ in $(seq "$tries"); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# Starts Xvfb on the first display number of the range that nobody uses and exports DISPLAY.
start_xvfb() {
    local first=$1 last=$2 size=$3 n
    display=""
    for n in $(seq "$first" "$last"); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            display=":$n"
            break
        fi
    done
    [ -n "$display" ] || { echo "no free X display number"; exit 1; }
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xpid=$!
    export DISPLAY=$display
    wait_for 10 xdotool getmouselocation || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
}
