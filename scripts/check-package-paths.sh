#!/usr/bin/env bash
# Checks that the Debian package carries nothing of the machine that built it: builds it in two
# build folders of different names, then requires that no installed file names either folder or
# the source folder, that the game looks for its helper by a relative path only, and that both
# packages install the very same files, byte for byte; and that the packaged programs are hardened.
#   check-package-paths.sh            both builds and the comparison
#   check-package-paths.sh --once     one build, the path checks only
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
bash scripts/deps.sh

# Builds the package preset in folder $1 and unpacks its package into $1/unpacked.
build_package() {
    local dir=$1
    cmake --preset package -B "$dir" >/dev/null
    cmake --build "$dir" -j "$(nproc)" >/dev/null
    rm -f "$dir"/*.deb
    (cd "$dir" && cpack --config CPackConfig.cmake >/dev/null)
    rm -rf "$dir/unpacked"
    dpkg-deb -x "$(ls "$dir"/tessaroll_*.deb)" "$dir/unpacked"
}

# No installed file may name the source or build folder, in 8-bit text or in the UTF-16 that
# Qt keeps string literals in; the game names its helper by a relative path only.
check_paths() {
    local dir=$1 patterns found named
    patterns=$(mktemp)
    for folder in "$dir" "$repo"; do
        printf '%s\n' "$folder" >>"$patterns"
        printf '%s' "$folder" | iconv -t UTF-16LE >>"$patterns"
        printf '\n' >>"$patterns"
    done
    found=$(LC_ALL=C grep -rlaF -f "$patterns" "$dir/unpacked" || true)
    rm -f "$patterns"
    if [ -n "$found" ]; then
        echo "FAIL: installed files naming $dir or $repo:" >&2
        echo "$found" >&2
        exit 1
    fi
    named=$( (strings -a "$dir/unpacked/usr/games/tessaroll"; strings -a -el "$dir/unpacked/usr/games/tessaroll") |
        grep 'tessaroll-picture-helper' || true)
    if [ -z "$named" ] || grep -q '^/' <<<"$named"; then
        echo "FAIL: the game looks for its helper at: ${named:-nothing}" >&2
        exit 1
    fi
    echo "the game looks for its helper at <its folder>/$named"
}

first=$repo/build-package
build_package "$first"
check_paths "$first"
echo "no build path in $(ls "$first"/tessaroll_*.deb)"
bash scripts/check-hardening.sh "$first"/unpacked/usr/games/* "$first"/unpacked/usr/libexec/*
[ "${1:-}" = --once ] && exit 0

# The same sources built in a folder of another name and depth.
second=$repo/build-package-elsewhere/nested
build_package "$second"
check_paths "$second"
if ! diff -r "$first/unpacked" "$second/unpacked" >&2; then
    echo "FAIL: two builds in different folders install different files" >&2
    exit 1
fi
echo "two builds in different folders install the same $(find "$first/unpacked" -type f | wc -l) files byte for byte"
