#!/usr/bin/env bash
# Makes the two Debian packages of a build tree with cpack, unpacks them into a temporary root with
# dpkg -x and checks them as installed: the dependencies, the desktop entry, icons and AppStream file,
# the game started headless until it draws its first frame from the installed assets, and the server
# started from its systemd unit's command line with the settings file and asked over loopback.
#   installed-packages.sh BUILD_FOLDER
# Skips (exit code 77) when cpack or dpkg is missing.
set -u
build=$1
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps curl; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/dc-packaging.XXXXXX")
game_pid=""
server_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# Polls a command every 0.2 s for at most $1 seconds.
wait_for() {
    local tries=$(($1 * 5))
    shift
    for _ in $(seq "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

# --- the packages ---------------------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/packages") >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    echo "cpack failed"
    exit 1
}
game_deb=""
server_deb=""
for deb in "$work"/packages/*.deb; do
    case $(dpkg-deb -f "$deb" Package) in
    dots-and-castles) game_deb=$deb ;;
    dots-and-castles-server) server_deb=$deb ;;
    esac
done
[ -n "$game_deb" ] && [ -n "$server_deb" ] || {
    ls -l "$work/packages"
    echo "cpack did not make both packages"
    exit 1
}
root=$work/root
dpkg -x "$game_deb" "$root" && dpkg -x "$server_deb" "$root" || { echo "dpkg -x failed"; exit 1; }
echo "game package:   $(stat -c %s "$game_deb") bytes; depends: $(dpkg-deb -f "$game_deb" Depends)"
echo "server package: $(stat -c %s "$server_deb") bytes; depends: $(dpkg-deb -f "$server_deb" Depends)"

# --- dependencies ---------------------------------------------------------------------------------
depends_on() {  # depends_on DEB PACKAGE: the package is among DEB's dependencies
    dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | grep -qx "$2"
}
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libsqlite3-0 \
    libcurl4 libc6; do
    depends_on "$game_deb" "$lib" || fail "the game package does not depend on $lib"
done
for lib in adduser libsqlite3-0 libpq5 libssl3 libc6; do
    depends_on "$server_deb" "$lib" || fail "the server package does not depend on $lib"
done
depends_on "$game_deb" libpq5 && fail "the game package depends on the server's PostgreSQL library"
depends_on "$server_deb" libsdl2-2.0-0 && fail "the server package depends on SDL"
# Every dependency names a package this machine knows (the libraries the programs were linked with).
for deb in "$game_deb" "$server_deb"; do
    for name in $(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//'); do
        dpkg-query -W "$name" >/dev/null 2>&1 || apt-cache show "$name" >/dev/null 2>&1 ||
            fail "$(basename "$deb") depends on $name, which no package source knows"
    done
done

# --- the game's files -----------------------------------------------------------------------------
program=$root/usr/bin/dots-and-castles
share=$root/usr/share
[ -x "$program" ] || fail "no program at /usr/bin/dots-and-castles"
[ -f "$share/dots-and-castles/asset-manifest.txt" ] || fail "no assets in /usr/share/dots-and-castles"
[ -f "$share/dots-and-castles/db/dots-and-castles.db" ] || fail "no shipped database"
# The fonts link to Debian's Noto fonts, which the package must then pull in.
for font in "$share"/dots-and-castles/fonts/*.ttf; do
    [ -e "$font" ] || fail "the installed font $(basename "$font") leads nowhere"
    if [ -L "$font" ]; then
        depends_on "$game_deb" fonts-noto-core || fail "$(basename "$font") links to a system font without fonts-noto-core"
    fi
done
desktop=$(ls "$share"/applications/*.desktop 2>/dev/null | head -n 1)
metainfo=$(ls "$share"/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)
[ -n "$desktop" ] || fail "no desktop entry in /usr/share/applications"
[ -n "$metainfo" ] || fail "no AppStream file in /usr/share/metainfo"
if [ -n "$desktop" ]; then
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -x "$root/usr/bin/$exec_name" ] || fail "the desktop entry starts '$exec_name', which is not installed"
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
    for size in 16 22 24 32 48 64 128 256 512; do
        png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
        # A PNG's width and height are the big-endian words at bytes 16 and 20.
        dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
        [ "$dims" = "${size}x${size}" ] || fail "icon $png is '$dims', not ${size}x${size}"
    done
    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$desktop" || fail "desktop-file-validate refused $(basename "$desktop")"
    else
        echo "desktop-file-validate is not installed: that check skipped"
    fi
    if [ -n "$metainfo" ]; then
        grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
            fail "the AppStream file does not launch $(basename "$desktop")"
    fi
fi
if [ -n "$metainfo" ]; then
    for part in '<content_rating type="oars-1.1">' '<release version=' '<screenshot type="default">' \
        '/docs/screenshots/' '<description>'; do
        grep -qF "$part" "$metainfo" || fail "the AppStream file has no $part"
    done
    if command -v appstreamcli >/dev/null 2>&1; then
        appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $(basename "$metainfo")"
    else
        echo "appstreamcli is not installed: that check skipped"
    fi
fi

# --- the installed game draws a frame -------------------------------------------------------------
# Started from an empty working folder with its own data folder, so that it can find its assets only
# through its installed place.
mkdir -p "$work/run" "$work/home"
(cd "$work/run" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/home/data" \
    HOME="$work/home" "$program" --offline) >"$work/game.log" 2>&1 &
game_pid=$!
if wait_for 30 grep -q "first frame shown" "$work/game.log"; then
    grep -qF "assets: $root/usr/bin/../share/dots-and-castles/" "$work/game.log" ||
        fail "the installed game did not take its assets from /usr/share/dots-and-castles"
    [ -f "$work/home/data/dots-and-castles/dots-and-castles.db" ] ||
        fail "the installed game made no database in its data folder"
    kill -0 "$game_pid" 2>/dev/null || fail "the installed game stopped after its first frame"
else
    fail "the installed game drew no frame"
fi
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=""
grep -q "\[error\]" "$work/game.log" && fail "the installed game logged errors"
echo "--- the installed game's log"
cat "$work/game.log"

# --- the installed server from its unit -----------------------------------------------------------
unit=$root/usr/lib/systemd/system/dots-and-castles-server.service
[ -f "$unit" ] || { fail "no systemd unit"; exit 1; }
unit_value() { sed -n "s/^$1=//p" "$unit"; }
user=$(unit_value User)
[ -n "$user" ] && [ "$user" != root ] || fail "the unit runs the server as '${user:-root}', not its own user"
settings=$(unit_value EnvironmentFile)
[ -f "$root$settings" ] || fail "no settings file $settings"
[ "$(stat -c %a "$root$settings")" = 600 ] || fail "the settings file $settings is readable by others"
dpkg-deb --ctrl-tarfile "$server_deb" | tar -xO ./conffiles | grep -qx "$settings" ||
    fail "$settings is not a conffile"
dpkg-deb --ctrl-tarfile "$server_deb" | tar -xO ./postinst | grep -q "adduser --system" ||
    fail "the server package's postinst makes no system user"
grep -qx "DC_SERVER_PORT=8080" "$root$settings" || fail "the settings do not serve the game's default port 8080"
grep -q "^ExecStart=.*--listen 127.0.0.1 " "$unit" || fail "the unit does not bind the server to 127.0.0.1"

# Runs the unit's ExecStart as systemd would, with the settings file's variables (one ${NAME} word is
# one argument, empty or not) and the absolute paths moved into the temporary root. The port setting
# is replaced by 0, a free one, since 8080 may be taken on this machine. Prints the server's output.
start_server() {  # start_server LOG [NAME=VALUE...]: overrides some settings
    local log=$1
    shift
    local -A env=()
    local line name value
    while IFS= read -r line; do
        [[ $line =~ ^([A-Za-z_][A-Za-z0-9_]*)=(.*)$ ]] || continue
        name=${BASH_REMATCH[1]}
        value=${BASH_REMATCH[2]}
        [[ $value =~ ^\"(.*)\"$ ]] && value=${BASH_REMATCH[1]}
        env[$name]=$value
    done <"$root$settings"
    env[DC_SERVER_PORT]=0
    for line in "$@"; do
        env[${line%%=*}]=${line#*=}
    done
    local -a args=()
    local word
    for word in $(unit_value ExecStart); do
        if [[ $word =~ ^\$\{([A-Za-z_][A-Za-z0-9_]*)\}$ ]]; then
            word=${env[${BASH_REMATCH[1]}]-}
        elif [[ $word == /* ]]; then
            word=$root$word
        fi
        args+=("$word")
    done
    mkdir -p "$root/var/lib/dots-and-castles-server"
    "${args[@]}" >"$log" 2>&1 &
    server_pid=$!
}
start_server "$work/server.log"
if wait_for 20 grep -q "serving .* on http://127.0.0.1:" "$work/server.log"; then
    port=$(sed -n 's|.* on http://127.0.0.1:\([0-9]*\) .*|\1|p' "$work/server.log")
    grep -q "(SQLite)" "$work/server.log" || fail "the server did not choose SQLite by default"
    answer=$(curl -s -w ' %{http_code}' \
        "http://127.0.0.1:$port/Palendra/api/v2/getUserProfiles?start=0&limit=30&order=total_score&weekly=true")
    # A new database's weekly leaderboard: empty.
    [ "$answer" = "[] 200" ] || fail "the server answered '$answer' on loopback, not an empty leaderboard"
    [ -f "$root/var/lib/dots-and-castles-server/accounts.db" ] ||
        fail "the server keeps no SQLite file in /var/lib/dots-and-castles-server"
else
    fail "the installed server did not start"
fi
cat "$work/server.log"
kill "$server_pid" 2>/dev/null
wait "$server_pid" 2>/dev/null
server_pid=""

# The PostgreSQL setting reaches the server: a database that refuses the connection stops it.
start_server "$work/server-postgres.log" "DC_SERVER_POSTGRES=postgresql://127.0.0.1:1/none?connect_timeout=5"
wait "$server_pid"
status=$?
server_pid=""
cat "$work/server-postgres.log"
[ "$status" -eq 1 ] && ! grep -q "serving" "$work/server-postgres.log" ||
    fail "with a PostgreSQL setting the server did not try PostgreSQL (exit $status)"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "both packages install, the game draws from its installed assets, the server answers on loopback"
