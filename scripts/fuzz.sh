#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 30); fails if any finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz
cmake --build --preset fuzz -j 2

work=$(mktemp -d /tmp/tessaroll-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT

status=0
found=0
while IFS= read -r target; do
    found=$((found + 1))
    name=$(basename "$target")
    corpus="$work/$name/corpus"
    mkdir -p "$corpus" "$work/$name/crashes"
    echo "== $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$work/$name/crashes/" "$corpus" >"$work/$name/log" 2>&1; then
        status=1
        echo "!! $name found a problem:"
        tail -n 40 "$work/$name/log"
        for crash in "$work/$name"/crashes/*; do
            [ -e "$crash" ] && cp "$crash" "build-fuzz/$(basename "$crash")-$name" &&
                echo "   input kept as build-fuzz/$(basename "$crash")-$name"
        done
    else
        grep -E '^(Done|#[0-9]+.*DONE)' "$work/$name/log" | tail -n 1 || true
    fi
done < <(find build-fuzz/fuzz -type f -name 'fuzz_*' -perm -u+x | sort)

if [ "$found" -eq 0 ]; then
    echo "no fuzz targets were built" >&2
    exit 1
fi
exit "$status"
