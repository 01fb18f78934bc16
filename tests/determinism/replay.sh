#!/usr/bin/env bash
# Plays the same seeded matches twice through the simulator and compares the records with each other and
# with the pinned hash. After an intended change of behaviour, write the new hash printed below into
# tests/determinism/expected.sha256.
#   replay.sh SIMULATOR EXPECTED_HASH_FILE
set -euo pipefail
sim=$1
expected_file=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--matches 4 --width 6 --height 4 --hardness 85 --opponent 30 --seed 2026 --battle)
"$sim" "${args[@]}" >"$work/first.json" 2>"$work/first.log"
"$sim" "${args[@]}" >"$work/second.json" 2>"$work/second.log"
if ! cmp -s "$work/first.json" "$work/second.json"; then
    echo "the same seeds played differently on a second run:"
    diff "$work/first.json" "$work/second.json" | head -20
    exit 1
fi
actual=$(sha256sum "$work/first.json" | cut -d' ' -f1)
expected=$(tr -d '[:space:]' <"$expected_file")
if [ "$actual" != "$expected" ]; then
    echo "the seeded matches now play differently (hash $actual, pinned $expected)."
    echo "If the change of behaviour is intended, pin the new hash in $expected_file. The records:"
    cat "$work/first.json"
    exit 1
fi
echo "4 seeded matches replayed identically, hash $actual"
