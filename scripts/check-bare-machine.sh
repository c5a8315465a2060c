#!/usr/bin/env bash
# Proves the README on a bare Debian of the given release (trixie, the default, or bookworm):
# bootstraps a minimal system (only git added), clones the commit under test into a fresh copy
# of it and runs the README's two commands there as root: the tests must pass and the game must
# open its playing window. Then builds the Debian package there and installs it with apt into a
# second fresh copy, where the installed game must start from its desktop entry and open its
# picture dialog on the samples.
#
# Usage: check-bare-machine.sh [trixie|bookworm]
# Run as root. The archive is the one the host's apt sources use, whatever release the host runs.
# The bootstrapped base is kept in $TESSAROLL_BARE_CACHE (default /var/cache/tessaroll-bare) and
# reused; every run works in a fresh copy of it that is removed at the end. Prints one summary
# line last; exits non-zero on any failure.
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
cache=${TESSAROLL_BARE_CACHE:-/var/cache/tessaroll-bare}
suite=${1:-trixie}
case "$suite" in
bookworm | trixie) ;;
*) echo "usage: $0 [trixie|bookworm]" >&2; exit 2 ;;
esac
base=$cache/$suite-minbase
started=$(date +%s)
timings=()
run=""
root=""
result=FAIL
failed_step=setup

log() { printf '== %s\n' "$*"; }
elapsed() { local s=$(($(date +%s) - $1)); printf '%dm%02ds' $((s / 60)) $((s % 60)); }

# Runs one named step and records how long it took; a failing step ends the check.
step() {
    local name=$1 t0
    shift
    failed_step=$name
    log "$name"
    t0=$(date +%s)
    "$@"
    timings+=("$name $(elapsed "$t0")")
    log "$name: done in $(elapsed "$t0")"
}

# Ends every process whose root is inside the run's folder (Xvfb, the game, stray build jobs),
# then undoes every mount below it, deepest first, and removes the folder.
cleanup() {
    local status=$? pid pids
    if [ -n "$run" ] && [ -d "$run" ]; then
        for signal in TERM KILL; do
            pids=()
            for pid in /proc/[0-9]*; do
                case "$(readlink "$pid/root" 2>/dev/null)" in
                "$run"/*) pids+=("${pid#/proc/}") ;;
                esac
            done
            [ ${#pids[@]} -eq 0 ] && break
            kill -s "$signal" "${pids[@]}" 2>/dev/null || true
            sleep 2
        done
        awk -v r="$run/" 'index($2, r) == 1 { print $2 }' /proc/self/mounts |
            sort -r | while read -r m; do umount "$m" 2>/dev/null || umount -l "$m"; done
        if awk -v r="$run/" 'index($2, r) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
            echo "still mounted below $run; not removing it" >&2
            status=1
        else
            rm -rf "$run"
        fi
    fi
    [ "$status" -eq 0 ] || result=FAIL
    local summary="" t
    for t in "${timings[@]}"; do summary+="${summary:+, }$t"; done
    if [ "$result" = PASS ]; then
        echo "bare-machine check ($suite): PASS in $(elapsed "$started") ($summary) commit ${commit:0:12}"
    else
        echo "bare-machine check ($suite): FAIL at '$failed_step' after $(elapsed "$started") ($summary) commit ${commit:0:12}"
        [ "$status" -ne 0 ] || status=1
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

[ "$(id -u)" -eq 0 ] || { echo "needs root (chroot, mount)" >&2; exit 1; }

# The host's Debian archives, as "URI SUITE" pairs, from its deb822 and one-line sources.
host_sources() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        awk '
            function flush(  n, i, a) {
                if (uri != "" && (types " ") ~ / deb /) { n = split(suites, a, " "); for (i = 1; i <= n; i++) print uri, a[i] }
                uri = ""; suites = ""; types = ""
            }
            /^[[:space:]]*$/ { flush(); next }
            tolower($1) == "types:" { $1 = ""; types = $0 }
            tolower($1) == "uris:" { uri = $2 }
            tolower($1) == "suites:" { $1 = ""; suites = $0 }
            END { flush() }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ } print $i, $(i + 1) }' "$f"
    done
}

# The archive and its security archive: the addresses the host uses for its own release serve
# every release, so a Debian 12 host can bootstrap Debian 13.
mirror=$(host_sources | awk '$2 ~ /^[a-z]+$/ { print $1; exit }')
security=$(host_sources | awk '$2 ~ /-security$/ { print $1; exit }')

bootstrap() {
    if ! command -v debootstrap >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
    fi
    [ -n "$mirror" ] || { echo "no Debian archive in the host's apt sources" >&2; return 1; }
    echo "archive: $mirror"
    rm -rf "$base.partial"
    debootstrap --variant=minbase --include=git "$suite" "$base.partial" "$mirror"
    rm -rf "$base.partial/var/cache/apt/archives/"*.deb
    mv "$base.partial" "$base"
}

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [ -x "$base/usr/bin/git" ]; then
    log "reusing the bare $suite base in $base"
else
    step bootstrap bootstrap
fi

run=$(mktemp -d /var/tmp/tessaroll-bare.XXXXXX)

# A plain copy rather than an overlay: it needs no kernel feature beyond what chroot needs,
# the base can never be written through it, and copying the base takes seconds.
fresh_copy() {
    root=$run/$1
    cp -a "$base" "$root"
    # The release's archive, its updates and security fixes as a machine of it has them, and
    # the host's name resolution.
    rm -f "$root/etc/apt/sources.list" "$root/etc/apt/sources.list.d/"*
    {
        printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$mirror" "$suite" "$suite"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        if [ -n "$security" ]; then
            printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$suite"
            printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        fi
    } >"$root/etc/apt/sources.list.d/debian.sources"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --make-rslave "$root/dev"
    # Downloaded packages are kept between runs, like a local cache: the install is still real.
    mkdir -p "$cache/archives-$suite/partial"
    mount --bind "$cache/archives-$suite" "$root/var/cache/apt/archives"
}

# Runs a command as root inside the copy, in a clean login-like environment.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "$1"
}

clone() {
    git clone -q --no-checkout "$repo" "$root/root/tessaroll"
    git -C "$root/root/tessaroll" -c advice.detachedHead=false checkout -q "$commit"
    echo "commit $commit"
}

readme_test() { in_root 'cd /root/tessaroll && bash scripts/test.sh'; }

# The play command under Xvfb: it must build and show the playing window.
readme_play() {
    in_root '
        set -u
        cd /root/tessaroll
        source scripts/xvfb.sh
        start_xvfb /tmp
        bash scripts/play.sh >/tmp/play.log 2>&1 &
        game=$!
        if [ -n "$(playing_window 300)" ]; then
            echo "the playing window is open"
            # play.sh became the game (exec): end it and the X server.
            kill "$game" "$xvfb"
            exit 0
        fi
        echo "no playing window within 300 s"; cat /tmp/play.log; exit 1'
}

# The package, built from the same clone; its file is kept outside the copy.
package() {
    local deb
    in_root 'cd /root/tessaroll && bash scripts/package.sh'
    cp "$root"/root/tessaroll/build-package/tessaroll_*.deb "$run/"
    deb=$(ls "$run"/tessaroll_*.deb)
    echo "package: $(basename "$deb") $(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
    echo "Depends: $(dpkg-deb -f "$deb" Depends)"
}

# Into a second bare copy, as a user would: apt resolves the dependencies.
install_package() {
    cp "$run"/tessaroll_*.deb "$root/tmp/"
    in_root 'export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get install -y -q /tmp/tessaroll_*.deb'
}

check_installed() {
    git -C "$repo" show "$commit:scripts/check-installed.sh" >"$root/tmp/check-installed.sh"
    git -C "$repo" show "$commit:scripts/xvfb.sh" >"$root/tmp/xvfb.sh"
    git -C "$repo" show "$commit:scripts/weston.sh" >"$root/tmp/weston.sh"
    git -C "$repo" show "$commit:scripts/check-installed-wayland.sh" \
        >"$root/tmp/check-installed-wayland.sh"
    # Pictures of the kinds the installed helpers decode with libraries of their own.
    mkdir -p "$root/tmp/pictures"
    for kind in heic avif jxl; do
        git -C "$repo" show "$commit:tests/pictures/fixtures/quadrants-turned.$kind" \
            >"$root/tmp/pictures/turned.$kind"
    done
    rm -rf "$cache/last-install-shots"
    local status=0
    in_root 'bash /tmp/check-installed.sh /tmp/shots' || status=$?
    cp -r "$root/tmp/shots" "$cache/last-install-shots" 2>/dev/null || true
    return "$status"
}

step copy fresh_copy build
step clone clone
step "README test" readme_test
step "README play" readme_play
step package package
step "install copy" fresh_copy install
step "package install" install_package
step "installed game" check_installed
result=PASS
