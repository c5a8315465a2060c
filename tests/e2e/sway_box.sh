#!/usr/bin/env bash
# Under sway, which keeps no transient window above its parent, focuses a window while the
# game's modal box is open over it, as a click on the window does, and checks that the box
# takes the focus back: otherwise the keyboard stays on a window that takes no input and the
# game looks frozen. The program asks the compositor to activate the box (xdg-activation, with
# the serial of the player's last input); sway does so only where its focus_on_window_activation
# allows (by default it marks the box urgent), and sway 1.7 focuses it without raising it.
# Usage:
#   sway_box.sh BOX_PROBE
set -euo pipefail
for tool in sway swaymsg wtype jq; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done

work=$(mktemp -d)
trap 'kill "${keyboard:-}" "${game:-}" "${sway:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
# sway refuses to run as root: there the compositor and the program run as nobody, the program
# copied where nobody can run it.
chmod 755 "$work"
cp "$1" "$work/box_probe"
as_user=()
mkdir -p "$work/run" && chmod 700 "$work/run"
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all)
    chown 65534:65534 "$work/run"
fi
unset DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM WAYLAND_DISPLAY SWAYSOCK I3SOCK
export XDG_RUNTIME_DIR="$work/run" HOME="$work/run"

fail() {
    echo "FAIL: $*"
    echo "-- program:" && cat "$work/probe.log" 2>/dev/null
    echo "-- keyboard:" && cat "$work/keyboard.log" 2>/dev/null
    echo "-- compositor:" && tail -n 20 "$work/sway.log" 2>/dev/null
    exit 1
}

printf '%s\n' 'xwayland disable' 'focus_on_window_activation focus' \
    'output HEADLESS-1 resolution 1280x800' >"$work/config"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" sway -c "$work/config" >"$work/sway.log" 2>&1 &
sway=$!
socket="" display=""
for _ in $(seq 100); do
    socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
    display=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' |
        head -n 1)
    [ -n "$socket" ] && [ -n "$display" ] && break
    kill -0 "$sway" 2>/dev/null || fail "the compositor ended"
    sleep 0.1
done
[ -n "$socket" ] && [ -n "$display" ] || fail "the compositor opened no socket"
export SWAYSOCK=$socket WAYLAND_DISPLAY=$display
msg() { "${as_user[@]}" swaymsg "$@"; }

# The program's windows: id, focused or not, name; floating ones in the compositor's order,
# where a later one is drawn over an earlier one.
windows() {
    msg -t get_tree -r | jq -r '.. | objects | select(.pid? != null) |
        "\(.id) \(if .focused then "focused" else "-" end) \(.name)"'
}
id_of() { windows | awk -v name="$1" '{ id = $1; $1 = $2 = ""; sub(/^ +/, "") } $0 == name { print id }'; }

"${as_user[@]}" env QT_QPA_PLATFORM=wayland "$work/box_probe" >"$work/probe.log" 2>&1 &
game=$!
box=""
for _ in $(seq 100); do
    box=$(id_of Information)
    [ -n "$box" ] && break
    kill -0 "$game" 2>/dev/null || fail "the program ended"
    sleep 0.1
done
[ -n "$box" ] || fail "the box did not open"
window=$(id_of "Box probe window")
[ -n "$window" ] || fail "no main window: $(windows)"

# A keyboard and a key press on the box, as on a real desktop: the program asks for an
# activation with the serial of that input.
"${as_user[@]}" wtype -s 300 -k Shift_L -s 15000 -k Shift_L >"$work/keyboard.log" 2>&1 &
keyboard=$!
sleep 2
# What a click on the window does under sway: it takes the focus and comes in front.
msg "[con_id=$window] focus" >/dev/null
focused=""
for _ in $(seq 50); do
    sleep 0.1
    focused=$(windows | awk '$2 == "focused" { print $1 }')
    [ "$focused" = "$box" ] && break
done
echo "windows after the blocked window was focused (id, focus, name):"
windows
[ "$focused" = "$box" ] || fail "the box did not take the focus back"
kill -0 "$game" 2>/dev/null || fail "the program ended"
echo "ok: the box took the focus back"
