#!/usr/bin/env bash
# Starts the real game natively on Wayland, under a headless compositor with no X server at all,
# and checks that its window reaches the screen: the compositor's own screenshot must show the
# pure blue of the time bar. Usage:
#   wayland_start.sh BINARY IMAGES [chosen|unset]
# "chosen" starts it with QT_QPA_PLATFORM=wayland; "unset" leaves the choice to the game and Qt,
# which must prefer Wayland when a Wayland display is given.
set -euo pipefail
binary=$(realpath "$1")
images=$(realpath "$2")
platform=${3:-chosen}

work=$(mktemp -d)
trap 'kill "${game:-}" "${weston:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" HOME="$work" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM
export WAYLAND_DISPLAY=wayland-tessaroll

fail() {
    echo "FAIL: $*"
    echo "-- game:" && cat "$work/game.log" 2>/dev/null
    echo "-- compositor:" && tail -n 20 "$work/weston.log" 2>/dev/null
    exit 1
}

source "$(dirname "$0")/../../scripts/weston.sh"
start_weston "$work" || fail "the compositor opened no socket"

cd "$work"
cp -r "$images" "$work/images"
case "$platform" in
chosen) QT_QPA_PLATFORM=wayland "$binary" >"$work/game.log" 2>&1 & ;;
unset) "$binary" >"$work/game.log" 2>&1 & ;;
*) echo "unknown platform choice $platform" >&2; exit 2 ;;
esac
game=$!

watch_for_time_bar "$work" "$game" || fail "the game ended"
[ "$blue" -gt 2000 ] || fail "no window on the screen ($blue blue pixels)"
grep -q 'tessaroll: no display' "$work/game.log" && fail "the game said it had no display"
# No DISPLAY and no X server: nothing but Wayland can have put it there; the plugin says so too.
grep -q 'platforms/libqwayland' "/proc/$game/maps" || fail "Qt's Wayland platform is not loaded"
echo "ok: the window is on the Wayland screen ($blue blue pixels of the time bar)"
