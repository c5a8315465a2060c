# Shared helpers of the picture benchmarks: locating the tools, timing runs, medians.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
picture_info="${PICTURE_INFO:-$build/tools/picture-info/picture-info}"
helper="${TESSAROLL_PICTURE_HELPER:-$build/libexec/tessaroll-picture-helper}"
peak="$build/bench/pictures/picture-peak-bench"
direct="$build/bench/pictures/picture-direct-read-bench"
runs="${RUNS:-7}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ ! -x "$picture_info" ]; then
    echo "picture-info not found at $picture_info; build first (cmake --build --preset default)" >&2
    exit 1
fi

# wall_and_cpu_ms CMD...: prints "WALL_MS CPU_MS" of one run, output discarded.
wall_and_cpu_ms() {
    local TIMEFORMAT='%3R %3U %3S'
    local t
    t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    awk '{ printf "%.1f %.1f\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$t"
}

# as_game CMD...: runs CMD (a helper) as the game starts it: with the game, its parent, named, and
# no descriptor open but 0, 1 and 2. A helper started otherwise refuses to decode.
as_game() {
    bash -c 'for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done 2>/dev/null
        TESSAROLL_GAME_PID=$PPID exec "$@"' as_game "$@"
}

# median: of the numbers on stdin.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# peak_kb CMD...: the peak resident memory of one run, in KiB.
peak_kb() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
