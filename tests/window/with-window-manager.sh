#!/bin/sh
# Runs a test under a real window manager (openbox) on the current X display: windows get
# frames a moment after they are shown, as on a player's desktop.
#   with-window-manager.sh PROGRAM [ARGS...]
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null' EXIT
# Ready once it has claimed the screen.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
"$@"
