#!/usr/bin/env bash
# Redraws all of the program's artwork, at 1x and 2x, into this folder (or the folder given);
# the results are committed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
"$here/draw-banner.sh" "$out"
python3 "$here/draw-glyphs.py" "$out"
python3 "$here/draw-icon.py" "$out"
