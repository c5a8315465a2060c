#!/usr/bin/env bash
# The game's memory over a thousand Load Image cycles through the real dialog (offscreen): it must
# stay flat, within a few MiB of where it stood after the first cycles.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cycles="${CYCLES:-1000}"
cp "$root/images/scene.jpg" "$work/scene.jpg"
QT_QPA_PLATFORM=offscreen "$build/bench/pictures/picture-soak-bench" "$work/scene.jpg" "$cycles" 2>/dev/null
