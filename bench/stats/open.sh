#!/usr/bin/env bash
# Time to open the statistics window on a 100 GiB sparse score file against a tiny one,
# offscreen. Needs no free space: the file is a hole. Usage: bench/stats/open.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bench="$build/bench/stats/stats-open-bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench"
