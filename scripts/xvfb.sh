# Sourced by the scripts that drive the real game under Xvfb: a private X server on a free
# display, and the wait for the playing window.

# Starts Xvfb (1280 x 1024, 24 bits) with its log and display file in folder $1, exports
# DISPLAY, and leaves the server's process id in $xvfb for the caller's clean-up. -displayfd
# picks a free display, also in a chroot whose X servers share socket names with the host's.
start_xvfb() {
    local folder=$1
    exec 3<>"$folder/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$folder/xvfb.log" 2>&1 &
    xvfb=$!
    # It writes its display once ready, which on a busy machine takes seconds.
    for _ in $(seq 300); do
        [ -s "$folder/displayfd" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$folder/displayfd")"
}

# Prints the id of the playing window as soon as it is shown, waiting at most $1 seconds
# (default 10); prints nothing if it does not show.
playing_window() {
    local tenths=$((${1:-10} * 10)) window=""
    for _ in $(seq "$tenths"); do
        window=$(xdotool search --name '^Corvantel - Tessaroll$' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    echo "$window"
}

# Prints the id of the window that Load Image opened over the playing window $1, waiting at
# most $2 seconds (default 5); prints nothing if none shows.
picture_dialog() {
    local tenths=$((${2:-5} * 10)) dialog=""
    for _ in $(seq "$tenths"); do
        dialog=$(xdotool search --onlyvisible --class tessaroll 2>/dev/null | grep -v "^$1\$" | tail -n1 || true)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    echo "$dialog"
}
