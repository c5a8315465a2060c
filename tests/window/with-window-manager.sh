#!/bin/sh
# Runs a test under a real window manager (openbox) on the current X display: windows get
# frames a moment after they are shown, as on a player's desktop.
#   with-window-manager.sh PROGRAM [ARGS...]
# How soon openbox frames a window depends on how busy the machine is, and on a loaded machine
# it sometimes frames none for seconds: a failing run is tried again, up to three times, each
# with a fresh window manager. A fault in the program fails every try.
wm=
trap 'kill "$wm" 2>/dev/null' EXIT
for try in 1 2 3; do
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    # Ready once it has claimed the screen.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    "$@" && exit 0
    echo "with-window-manager.sh: try $try failed" >&2
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
done
exit 1
