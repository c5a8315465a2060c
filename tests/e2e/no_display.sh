#!/usr/bin/env bash
# Starts the real game where no display can be opened and checks that it says so in one line of
# its own and exits with status 1, not Qt's abort (status 134 and a core dump). Usage:
#   no_display.sh BINARY CASE
set -euo pipefail
binary=$(realpath "$1")
case_name=$2

work=$(mktemp -d)
trap 'kill "${game:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
# An empty runtime folder: with WAYLAND_DISPLAY unset, Wayland's library still tries the socket
# wayland-0 there, and the machine's own session must not answer.
export XDG_RUNTIME_DIR="$work/run" HOME="$work" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# What Qt looks at to choose its platform comes from each case alone.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP

# Each case: the variables it sets, then the line expected on standard error (or, for the one
# that starts, the line of Qt's that must still come out).
environment=()
case "$case_name" in
nothing_set)
    expected='tessaroll: no display: could not connect to an X server (QT_QPA_PLATFORM=unset, WAYLAND_DISPLAY=unset, DISPLAY=unset)' ;;
wayland_no_compositor)
    environment=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-tessaroll-none)
    expected='tessaroll: no display: could not connect to a Wayland compositor (QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY=wayland-tessaroll-none, DISPLAY=unset)' ;;
wayland_session_neither)
    # A Wayland session makes Qt try Wayland, then X.
    environment=(XDG_SESSION_TYPE=wayland DISPLAY=:4519)
    expected='tessaroll: no display: could not connect to a Wayland compositor or an X server (QT_QPA_PLATFORM=unset, WAYLAND_DISPLAY=unset, DISPLAY=:4519)' ;;
wayland_display_neither)
    # A Wayland display given, no platform chosen: Wayland first, then X.
    environment=(WAYLAND_DISPLAY=wayland-tessaroll-none DISPLAY=:4519)
    expected='tessaroll: no display: could not connect to a Wayland compositor or an X server (QT_QPA_PLATFORM=unset, WAYLAND_DISPLAY=wayland-tessaroll-none, DISPLAY=:4519)' ;;
x_server_gone)
    environment=(DISPLAY=:4519)
    expected='tessaroll: no display: could not connect to an X server (QT_QPA_PLATFORM=unset, WAYLAND_DISPLAY=unset, DISPLAY=:4519)' ;;
plugin_missing)
    environment=('QT_QPA_PLATFORM=wayland;tessaroll-none')
    expected='tessaroll: no display: could not connect to a Wayland compositor; Qt'"'"'s platform plugin "tessaroll-none" is not installed (QT_QPA_PLATFORM=wayland;tessaroll-none, WAYLAND_DISPLAY=unset, DISPLAY=unset)' ;;
falls_back)
    # A platform that opens after one that did not: the game starts, and Qt's warnings held
    # back while it tried come out as Qt prints them, category and all.
    environment=('QT_QPA_PLATFORM=tessaroll-none;offscreen')
    expected='qt.qpa.plugin: Could not find the Qt platform plugin "tessaroll-none" in ""' ;;
*)
    echo "unknown case $case_name" >&2
    exit 2 ;;
esac

cd "$work"
if [ "$case_name" = falls_back ]; then
    env "${environment[@]}" "$binary" >"$work/out" 2>"$work/err" &
    game=$!
    for _ in $(seq 100); do
        grep -qxF "$expected" "$work/err" && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game" 2>/dev/null || { echo "FAIL: the game ended"; cat "$work/err"; exit 1; }
    grep -qxF "$expected" "$work/err" || { echo "FAIL: Qt's warning did not come out"; cat "$work/err"; exit 1; }
    grep -q 'tessaroll: no display' "$work/err" && { echo "FAIL: no-display line on a start"; exit 1; }
    echo "ok: started on the second platform, Qt's warning printed"
    exit 0
fi

status=0
timeout 60 env "${environment[@]}" "$binary" >"$work/out" 2>"$work/err" || status=$?
echo "status $status; standard error:"
cat "$work/err"
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1 (134 is Qt's abort, 124 a hang)"; exit 1; }
[ "$(cat "$work/err")" = "$expected" ] || { echo "FAIL: expected exactly: $expected"; exit 1; }
[ ! -s "$work/out" ] || { echo "FAIL: standard output is not empty"; exit 1; }
echo ok
