#!/usr/bin/env bash
# Builds the game and runs every test. Pass "asan" to run them under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/build.sh "$preset"
if [ "$preset" = asan ]; then
    # Qt and fontconfig keep caches alive until exit; leak reports there are noise.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
ctest --preset "$preset" -j "$(nproc)"
