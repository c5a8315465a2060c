#!/usr/bin/env bash
# Builds the Debian package from a Release build and checks it with lintian.
# The package is build-package/tessaroll_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
rm -f build-package/*.deb
cpack --preset package >/dev/null
deb=$(ls build-package/tessaroll_*.deb)
lintian --fail-on error "$deb" >&2
echo "built $deb"
