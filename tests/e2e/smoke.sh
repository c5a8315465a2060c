#!/usr/bin/env bash
# Starts the game under Xvfb, checks its window, loads a sample picture through the real
# dialog, plays a few swaps with real pointer events and quits through File > Quit.
set -euo pipefail
binary=$(realpath "$1")
images=$(realpath "$2")

work=$(mktemp -d)
trap 'kill "${game:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" HOME="$work"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$work"
unset QT_QPA_PLATFORM

fail() {
    echo "FAIL: $*"
    [ -s "$work/game.log" ] && tail -n 20 "$work/game.log"
    import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" /tmp/tessaroll-e2e-failure.png
    exit 1
}

cd "$work"
cp -r "$images" "$work/images"
"$binary" >"$work/game.log" 2>&1 &
game=$!

# Generous waits: they end as soon as the window shows, and the other tests run meanwhile.
window=$(playing_window 30)
[ -n "$window" ] || fail "no window"
# The window is placed as it is mapped; wait for that, not for a fixed time.
for _ in $(seq 50); do
    geometry=$(xwininfo -id "$window")
    grep -q 'Absolute upper-left X:  346' <<<"$geometry" && break
    sleep 0.1
done
grep -q 'Absolute upper-left X:  346' <<<"$geometry" || fail "window not at x 346: $geometry"
grep -q 'Absolute upper-left Y:  133' <<<"$geometry" || fail "window not at y 133"
grep -q 'Width: 511' <<<"$geometry" || fail "client width is not 511"
height=$(sed -n 's/.*Height: //p' <<<"$geometry")
[ "$height" -gt 433 ] && [ "$height" -lt 480 ] || fail "height $height is not 433 plus a menu bar"
echo "window ok: 511x$height at 346,133"

# The board's cell centres on the screen; the menu bar sits above the client area.
menu=$((height - 433))
ox=346
oy=$((133 + menu))
cell() { echo "$((ox + ($1 - 1) * 80 + 40)) $((oy + ($2 - 1) * 60 + 30))"; }
shot() { import -window root -crop "511x${height}+346+133" +repage "$work/$1.png"; }
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
region() { convert "$work/$1.png" -crop "$2" +repage "$work/$1-$3.png"; }
# Looks again and again (for 20 s at most) until the part of the window that geometry names
# differs from the same part of the earlier look reference in more than threshold pixels; the
# last look is left as name. A loaded machine may take seconds to show a change.
changes() {
    local name=$1 reference=$2 geometry=$3 threshold=$4
    region "$reference" "$geometry" part
    for _ in $(seq 100); do
        shot "$name"
        region "$name" "$geometry" part
        [ "$(differ "$reference-part" "$name-part")" -gt "$threshold" ] && return 0
        sleep 0.2
    done
    return 1
}

# Load Image opens the real dialog, where the file name is typed. Xvfb has no window
# manager, so the keyboard focus is given to the dialog by hand.
shot start
xdotool mousemove $((ox + 416 + 40)) $((oy + 47 + 13)) click 1
dialog=$(picture_dialog "$window" 15)
[ -n "$dialog" ] || fail "the open-picture dialog did not appear"
# Typing starts once the dialog holds the keyboard focus.
for _ in $(seq 50); do
    xdotool windowfocus "$dialog" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break
    sleep 0.1
done
xdotool type --delay 10 "$work/images/scene.jpg"
xdotool key Return
board="400x300+0+$menu"
changes loaded start "$board" 10000 || fail "the picture did not appear on the board"

# Start ! then a pick and a swap with real clicks.
xdotool mousemove $((ox + 416 + 40)) $((oy + 7 + 13)) click 1
changes scrambled loaded "$board" 10000 || fail "Start ! did not scramble"

xdotool mousemove $(cell 2 2)
changes hover scrambled "96x72+408+$((menu + 224))" 100 || fail "the hovered piece is not shown"

xdotool click 1
changes picked hover "96x72+408+$((menu + 112))" 100 || fail "the picked piece is not shown"
xdotool mousemove $(cell 4 3)
changes hover2 picked "96x72+408+$((menu + 224))" 100 || fail "the hovered piece did not follow"
xdotool click 1
changes swapped hover2 "$board" 1000 || fail "the swap did not move pieces"
echo "play ok"

# File > Quit through the menu: Quit is the second item, below Stats.
xdotool mousemove $((ox + 18)) $((133 + menu / 2)) click 1
changes menu swapped "120x60+0+$menu" 500 || fail "File did not open its menu"
xdotool mousemove $((ox + 40)) $((oy + 33)) click 1
for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    fail "File > Quit did not end the game"
fi
code=0
wait "$game" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
game=""
echo "quit ok"
