#!/usr/bin/env bash
# The real program asked for --help or --version prints and exits at once, and an unknown option is
# refused with status 2; none of them makes the player's data folder or its log.
#   command-line.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { XDG_DATA_HOME="$work/data" HOME="$work/home" SDL_VIDEODRIVER=dummy timeout 10 "$program" "$@"; }

out=$(run --help) || fail "--help exited with $?"
grep -q -- "--server URL" <<<"$out" || fail "--help does not list --server: $out"
grep -q -- "--offline" <<<"$out" || fail "--help does not list --offline"
out=$(run --version) || fail "--version exited with $?"
grep -Eq '^dots-and-castles [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out" || fail "--version printed '$out'"
run --no-such-option >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited with $status"
grep -q "unknown option '--no-such-option'" "$work/err" || fail "no word about the unknown option"
[ ! -e "$work/data" ] && [ ! -e "$work/home" ] || fail "the data folder was made: $(find "$work" | head)"
echo "ok"
