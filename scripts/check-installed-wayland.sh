#!/usr/bin/env bash
# Starts the installed game as its desktop entry does, on a Wayland-only desktop: a headless
# compositor, no X server and no DISPLAY, no platform chosen. Its window must reach the screen
# (the compositor's screenshot shows the pure blue of the time bar) and it must not say it has no
# display. Run by scripts/check-installed.sh; usage:
#   check-installed-wayland.sh SHOTS PATH COMMAND...
# with the entry's Path= folder and its Exec= command line.
set -euo pipefail
shots=$1
path=$2
shift 2
mkdir -p "$shots"

work=$(mktemp -d)
trap 'kill "${game:-}" "${weston:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM
export WAYLAND_DISPLAY=wayland-tessaroll

fail() {
    echo "FAIL (Wayland): $*"
    cat "$work/game.log" 2>/dev/null || true
    tail -n 20 "$work/weston.log" 2>/dev/null || true
    exit 1
}

source "$(dirname "$0")/weston.sh"
start_weston "$work" || fail "the compositor opened no socket"

cd "$path"
"$@" >"$work/game.log" 2>&1 &
game=$!

watch_for_time_bar "$work" "$game" || fail "the game ended"
[ -f "$shot" ] && cp "$shot" "$shots/wayland.png"
[ "$blue" -gt 2000 ] || fail "no window on the Wayland screen ($blue blue pixels)"
grep -q 'tessaroll: no display' "$work/game.log" && fail "the game said it had no display"
echo "installed game on Wayland ok ($blue blue pixels of the time bar, no X server)"
