#!/usr/bin/env bash
# Runs as root on a machine where the tessaroll package has just been installed: starts the game
# the way its desktop entry does, opens Load Image and checks that the dialog opens on the sample
# pictures, then quits through File > Quit; then starts it once more on a Wayland-only desktop
# (scripts/check-installed-wayland.sh, beside this one). Used by scripts/check-bare-machine.sh.
# Writes its screenshots to the folder given as the first argument.
set -euo pipefail
shots=${1:-/tmp}
mkdir -p "$shots"

# The installed binaries must find every library they link.
for f in $(dpkg -L tessaroll | grep -E '^/usr/(bin|games|libexec)/.'); do
    [ -f "$f" ] || continue
    if ldd "$f" | grep 'not found'; then
        echo "FAIL: $f misses a library"
        exit 1
    fi
done

entry=/usr/share/applications/io.github.tessaroll.Tessaroll.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path=$(sed -n 's/^Path=//p' "$entry")
[ -d "$path/images" ] || { echo "FAIL: no images folder in Path=$path"; exit 1; }
echo "desktop entry: Exec=$exec_line Path=$path"

# Pictures of the kinds decoded by libraries of their own (HEIF, AVIF, JPEG XL) load through the
# installed helper, under its lock-down, as the game starts it: its game's pid in the environment
# and no descriptor but its picture, its reply and standard error. The reply's third field is 0
# for a loaded picture.
helper=$(dpkg -L tessaroll | grep '/tessaroll-picture-helper$')
for picture in /tmp/pictures/*; do
    [ -f "$picture" ] || continue
    kind=${picture##*.}
    # The numbers of their kinds, as picture/protocol/HelperRequest.h gives them.
    # The numbers of their kinds, as picture/protocol/HelperRequest.h gives them.
    case "$kind" in heic) number=11 ;; avif) number=12 ;; jxl) number=13 ;; *) continue ;; esac
    status=$(bash -c 'for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done 2>/dev/null
        TESSAROLL_GAME_PID=$PPID exec "$@"' helper "$helper" "$number" "$kind" fill 40 30 <"$picture" |
        od -An -tu4 -j8 -N4 | tr -d ' ')
    [ "$status" = 0 ] || { echo "FAIL: the installed helper did not load $picture (status ${status:-none})"; exit 1; }
    echo "installed helper loads $kind"
done

# The test tools come after the check above so they cannot supply a library the game lacks.
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    xvfb xdotool x11-utils imagemagick weston >/dev/null

# A desktop session's search path has the games folder; root's has not.
export PATH=$PATH:/usr/local/games:/usr/games
work=$(mktemp -d)
trap 'kill "${game:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
source "$(dirname "$0")/xvfb.sh"
start_xvfb "$work"

fail() {
    echo "FAIL: $*"
    import -window root "$shots/failure.png" 2>/dev/null || true
    cat "$work/game.log" 2>/dev/null || true
    exit 1
}

cd "$path"
# shellcheck disable=SC2086 # Exec is a command line
$exec_line >"$work/game.log" 2>&1 &
game=$!
window=$(playing_window 30)
[ -n "$window" ] || fail "no playing window"
sleep 0.5
geometry=$(xwininfo -id "$window")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
height=$(sed -n 's/.*Height: //p' <<<"$geometry")
oy=$((y + height - 433))
board="400x300+$x+$oy"
import -window root -crop "$board" +repage "$work/before.png"

xdotool mousemove $((x + 456)) $((oy + 60)) click 1
dialog=$(picture_dialog "$window" 10)
[ -n "$dialog" ] || fail "Load Image opened no dialog"
sleep 1
import -window "$dialog" "$shots/dialog.png" || true
# A bare file name is looked up in the folder the dialog shows: it loads only if that folder is
# the samples folder.
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
for sample in harbour.jpg mosaic.jpg scene.jpg; do
    [ -f "$path/images/$sample" ] || fail "sample $sample is not installed"
done
xdotool type --delay 10 harbour.jpg
xdotool key Return
sleep 2
xdotool search --onlyvisible --class tessaroll 2>/dev/null | grep -qx "$dialog" &&
    fail "the dialog did not accept the sample's bare name"
import -window root -crop "$board" +repage "$work/after.png"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
[ "${changed%%.*}" -gt 10000 ] || fail "the sample did not appear on the board ($changed pixels changed)"
import -window root -crop "511x${height}+$x+$y" +repage "$shots/loaded.png"
echo "the dialog opened on the samples; harbour.jpg loaded by its bare name ($changed pixels changed)"

# File > Quit.
xdotool mousemove $((x + 18)) $((y + (height - 433) / 2)) click 1
sleep 0.5
xdotool mousemove $((x + 40)) $((oy + 33)) click 1
for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "File > Quit did not end the game"
code=0
wait "$game" || code=$?
game=""
[ "$code" -eq 0 ] || fail "the game exited with $code"
echo "installed game ok"

# The same start where only a Wayland compositor answers: no X server, no DISPLAY.
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
xvfb=""
unset DISPLAY
# shellcheck disable=SC2086 # Exec is a command line
bash "$(dirname "$0")/check-installed-wayland.sh" "$shots" "$path" $exec_line
