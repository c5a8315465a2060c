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
    import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" /tmp/tessaroll-e2e-failure.png
    exit 1
}

cd "$work"
cp -r "$images" "$work/images"
"$binary" >"$work/game.log" 2>&1 &
game=$!

window=$(playing_window)
[ -n "$window" ] || fail "no window"
sleep 0.5
geometry=$(xwininfo -id "$window")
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

# Load Image opens the real dialog, where the file name is typed. Xvfb has no window
# manager, so the keyboard focus is given to the dialog by hand.
shot start
xdotool mousemove $((ox + 416 + 40)) $((oy + 47 + 13)) click 1
dialog=$(picture_dialog "$window")
[ -n "$dialog" ] || fail "the open-picture dialog did not appear"
sleep 1
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 10 "$work/images/scene.jpg"
xdotool key Return
sleep 1.5
shot loaded
[ "$(differ start loaded)" -gt 10000 ] || fail "the picture did not appear on the board"

# Start ! then a pick and a swap with real clicks.
xdotool mousemove $((ox + 416 + 40)) $((oy + 7 + 13)) click 1
sleep 0.5
shot scrambled
region loaded 400x300+0+$menu board
region scrambled 400x300+0+$menu board
[ "$(differ loaded-board scrambled-board)" -gt 10000 ] || fail "Start ! did not scramble"

xdotool mousemove $(cell 2 2)
sleep 0.3
shot hover
region hover 96x72+408+$((menu + 224)) anttass
region scrambled 96x72+408+$((menu + 224)) anttass
[ "$(differ scrambled-anttass hover-anttass)" -gt 100 ] || fail "the hovered piece is not shown"

xdotool click 1
sleep 0.3
xdotool mousemove $(cell 4 3)
sleep 0.2
xdotool click 1
sleep 0.5
shot swapped
region swapped 400x300+0+$menu board
[ "$(differ scrambled-board swapped-board)" -gt 1000 ] || fail "the swap did not move pieces"
echo "play ok"

# File > Quit through the menu: Quit is the second item, below Stats.
xdotool mousemove $((ox + 18)) $((133 + menu / 2)) click 1
sleep 0.5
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
