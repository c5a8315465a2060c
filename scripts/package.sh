#!/usr/bin/env bash
# Builds the Debian package from a Release build, checks that its programs are hardened, and
# checks it with lintian (its info tags shown too).
# The package is build-package/tessaroll_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
rm -f build-package/*.deb
cpack --preset package >/dev/null
deb=$(ls build-package/tessaroll_*.deb)
# Its programs as installed (stripped) carry Debian's hardening.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
bash scripts/check-hardening.sh "$unpacked"/usr/games/* "$unpacked"/usr/libexec/*
lintian --info --fail-on error "$deb" >&2
echo "built $deb"
