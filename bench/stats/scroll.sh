#!/usr/bin/env bash
# CPU per PgDn in the statistics window, cells of about 10 KB of mixed scripts against short
# cells, offscreen. Usage: bench/stats/scroll.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bench="$build/bench/stats/stats-scroll-bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench"
