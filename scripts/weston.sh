# Sourced by the scripts that start the game on a headless Wayland compositor, with no X server.

# Starts weston on socket $WAYLAND_DISPLAY of $XDG_RUNTIME_DIR with its CPU renderer (the headless
# default draws nothing) and its log in folder $1, leaving its process id in $weston. --debug lets
# a client take screenshots. Returns 1 if it ends or opens no socket within 10 s.
start_weston() {
    local folder=$1 renderer=--use-pixman
    # weston 10 (Debian 12) names the renderer --use-pixman, later ones --renderer=pixman.
    if weston --help 2>&1 | grep -q -- '--renderer'; then
        renderer=--renderer=pixman
    fi
    weston --backend=headless-backend.so "$renderer" --socket="$WAYLAND_DISPLAY" \
        --width=1280 --height=800 --debug >"$folder/weston.log" 2>&1 &
    weston=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
        kill -0 "$weston" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Takes the compositor's screenshot into folder $1 once a second, for at most 30 s, until the time
# bar shows: about 190 x 15 pixels of pure blue, which nothing else on the screen is. Leaves the
# count of blue pixels in $blue and the last screenshot in $shot; returns 1 if process $2 ended.
watch_for_time_bar() {
    local folder=$1 game=$2
    blue=0
    shot=""
    for _ in $(seq 30); do
        sleep 1
        kill -0 "$game" 2>/dev/null || return 1
        rm -f "$folder"/wayland-screenshot-*.png
        # The screenshot client writes into its working folder.
        (cd "$folder" && timeout 10 weston-screenshooter >/dev/null 2>&1) || continue
        shot=$(ls "$folder"/wayland-screenshot-*.png 2>/dev/null | head -n 1 || true)
        [ -n "$shot" ] || continue
        blue=$(convert "$shot" -fill black +opaque '#0000ff' -fill white -opaque '#0000ff' \
            -format '%[fx:round(mean*w*h)]' info:)
        [ "$blue" -gt 2000 ] && return 0
    done
    return 0
}
