#!/usr/bin/env bash
# A screenshot of both windows: $SHOTS/NAME.png.
source "$(dirname "$0")/env.sh"
import -window root "$SHOTS/${1:-shot}.png" && echo "$SHOTS/${1:-shot}.png"
