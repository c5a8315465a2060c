#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the game.
# Idempotent: does nothing when everything is already there.
set -euo pipefail

# Recommends are not installed, so every package the build, the tests or the scripts use is
# named here, not pulled in by luck.
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins qt6-qpa-plugins libgl-dev
    # Qt's Wayland platform: the game runs natively on a Wayland desktop, sharp at any scale
    qt6-wayland
    libjpeg62-turbo-dev libemf2svg-dev libwmf-dev
    # PNG, TIFF and WebP decoded row by row in the picture helper
    libpng-dev libtiff-dev libwebp-dev
    # embedded colour profiles converted to sRGB in the picture helper
    liblcms2-dev
    # HEIF decoded whole in the picture helper: libheif, with our own libde265 decoder (no plugin
    # packages, which Debian 13 splits off)
    libheif-dev libde265-dev
    # AVIF decoded whole: libavif, with its dav1d on one thread
    libavif-dev
    # JPEG XL decoded whole: libjxl, without a parallel runner
    libjxl-dev
    # the helper's lock-down (a seccomp filter) and the font folders it may still read
    libseccomp-dev libfontconfig-dev
    # what libwmf's pkg-config file links besides libwmf itself; zlib also inflates .svgz
    libfreetype-dev libx11-dev libexpat1-dev libpng-dev zlib1g-dev
    # the fonts libwmf draws a metafile's text with; without them it renders no WMF at all
    fonts-urw-base35
    # the fuzz build, and the format and lint checks
    clang libclang-rt-dev clang-format clang-tidy
    xvfb xauth xdotool x11-utils imagemagick libjpeg-turbo-progs
    # a window manager for the tests of what only a framed window shows
    openbox
    # a headless Wayland compositor (and its screenshot client) for the native Wayland start
    weston
    # a compositor that keeps no box above its window, a virtual keyboard for it, and a reader
    # of its window tree, for the test that a box takes the focus back
    sway wtype jq
    # a file system whose reads and opens never answer, for the tests of stalled mounts
    libfuse3-dev
    desktop-file-utils appstream time
    # the Debian package: dpkg-shlibdeps, the file type probe CPack runs first, and its checker
    dpkg-dev file lintian
    fonts-dejavu-core fonts-liberation2
)
# Qt's SVG image plugin came with the SVG library up to Debian 12; from Debian 13 on it is a
# package of its own, and without it no SVG picture loads.
. /etc/os-release
if [ "${VERSION_ID:-}" != 12 ]; then
    packages+=(qt6-svg-plugins)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
