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

# The CPU renderer (the headless default draws nothing); weston 10 (Debian 12) names it
# --use-pixman, later ones --renderer=pixman. --debug lets a client take screenshots.
if weston --help 2>&1 | grep -q -- '--renderer'; then
    renderer=--renderer=pixman
else
    renderer=--use-pixman
fi
weston --backend=headless-backend.so "$renderer" --socket="$WAYLAND_DISPLAY" \
    --width=1280 --height=800 --debug >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    kill -0 "$weston" 2>/dev/null || fail "the compositor ended"
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "the compositor opened no socket"

cd "$path"
"$@" >"$work/game.log" 2>&1 &
game=$!

# The time bar is about 190 x 15 pixels of pure blue; nothing else on the screen is.
blue=0
for _ in $(seq 30); do
    sleep 1
    kill -0 "$game" 2>/dev/null || fail "the game ended"
    rm -f "$path"/wayland-screenshot-*.png "$work"/wayland-screenshot-*.png
    # The screenshot client writes into its working folder.
    (cd "$work" && timeout 10 weston-screenshooter >/dev/null 2>&1) || continue
    shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n 1 || true)
    [ -n "$shot" ] || continue
    blue=$(convert "$shot" -fill black +opaque '#0000ff' -fill white -opaque '#0000ff' \
        -format '%[fx:round(mean*w*h)]' info:)
    [ "$blue" -gt 2000 ] && break
done
[ -n "${shot:-}" ] && cp "$shot" "$shots/wayland.png"
[ "$blue" -gt 2000 ] || fail "no window on the Wayland screen ($blue blue pixels)"
grep -q 'tessaroll: no display' "$work/game.log" && fail "the game said it had no display"
echo "installed game on Wayland ok ($blue blue pixels of the time bar, no X server)"
