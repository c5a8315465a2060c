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

# median: of the numbers on stdin.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# peak_kb CMD...: the peak resident memory of one run, in KiB.
peak_kb() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
