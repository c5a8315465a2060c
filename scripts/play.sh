#!/usr/bin/env bash
# Builds the game and its picture helpers, nothing else, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default tessaroll
exec ./build/app/tessaroll
