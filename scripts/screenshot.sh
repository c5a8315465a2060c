#!/usr/bin/env bash
# Makes the README's and the AppStream metadata's screenshot from the real program under Xvfb:
# a game in progress with a picked piece, a hovered piece and the time bar counting down.
# Run again whenever the window changes; writes resources/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default >/dev/null
repo=$PWD
out=$repo/resources/screenshot.png

work=$(mktemp -d)
trap 'kill "${game:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" HOME="$work"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
source "$repo/scripts/xvfb.sh"
start_xvfb "$work"
unset QT_QPA_PLATFORM

"$repo/build/app/tessaroll" >"$work/game.log" 2>&1 &
game=$!
window=$(playing_window)
[ -n "$window" ] || { echo "the playing window did not open" >&2; exit 1; }
sleep 0.5
geometry=$(xwininfo -id "$window")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
width=$(sed -n 's/.*Width: //p' <<<"$geometry")
height=$(sed -n 's/.*Height: //p' <<<"$geometry")
menu=$((height - 433))
oy=$((y + menu))
cell() { echo "$((x + ($1 - 1) * 80 + 40)) $((oy + ($2 - 1) * 60 + 30))"; }

# Load Image, then the sample's name typed into the dialog (no window manager gives it focus).
xdotool mousemove $((x + 456)) $((oy + 60)) click 1
dialog=$(picture_dialog "$window")
[ -n "$dialog" ] || { echo "the picture dialog did not open" >&2; exit 1; }
sleep 1
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 10 "$repo/images/harbour.jpg"
xdotool key Return
sleep 1.5

# Start !, pick one piece, rest the pointer on another, and let the bar run for a while.
xdotool mousemove $((x + 456)) $((oy + 20)) click 1
sleep 0.5
xdotool mousemove $(cell 2 2) click 1
sleep 0.3
xdotool mousemove $(cell 4 4)
sleep 6
import -window root -crop "${width}x${height}+${x}+${y}" +repage -strip "$out"
echo "wrote $out (${width}x${height})"
