#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 30); fails if any finds a crash.
# Prints each target's rate in inputs a second. Corpora start from the sample pictures, the tests'
# fixtures and the real pictures of ../shared/testdata where that folder is there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
testdata=../shared/testdata/pictures
# Small pictures with embedded colour profiles, made by tests/pictures/colour/, so that mutated
# profiles reach lcms2.
seeds=fuzz/pictures/seeds

cmake --preset fuzz
# The targets and what their seeds need, not the game: that is built and tested elsewhere.
cmake --build --preset fuzz -j 2 --target fuzzers

work=$(mktemp -d /tmp/tessaroll-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT

# seed TARGET CORPUS: the corpus starts from the sample pictures and the tests' fixtures, each
# dressed as the target reads its input.
# reply ARGS...: the helper's reply to standard input, started as the game starts it (its parent
# named as the game, no descriptor but 0, 1 and 2), or it refuses to decode. The helper of the
# default build where there is one: the sanitizers' own calls are not on the lock-down's list,
# so the fuzz build's helper is killed before it answers.
reply_helper=build-fuzz/libexec/tessaroll-picture-helper
[ -x build/libexec/tessaroll-picture-helper ] && reply_helper=build/libexec/tessaroll-picture-helper
reply() {
    ASAN_OPTIONS=detect_leaks=0 bash -c 'for fd in /proc/$$/fd/*; do
            fd=${fd##*/}; [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done 2>/dev/null
        TESSAROLL_GAME_PID=$PPID exec "$0" "$@"' "$reply_helper" "$@" ||
        true
}
seed() {
    local corpus=$2 f i ext kind
    case "$1" in
    fuzz_jpeg)
        for f in images/*.jpg "$testdata"/jpeg/*/* "$seeds"/*.jpg; do
            [ -f "$f" ] && cp "$f" "$corpus/"
        done
        ;;
    fuzz_picture_decode)
        # The first byte picks the kind, in the target's order: jpg bmp ico png gif tif webp.
        i=0
        for ext in jpg bmp ico png gif tif webp; do
            for f in images/*."$ext" "$seeds"/*."$ext" "$testdata"/*/*/*."$ext" \
                "$testdata"/*/*/*."${ext/jpg/jpeg}"; do
                [ -f "$f" ] && { printf "\\$(printf %03o "$i")"; cat "$f"; } >"$corpus/$i-${f##*/}"
            done
            i=$((i + 1))
        done
        # Pictures stored turned, the orientation in each container's own place, so that EXIF
        # reaches its parser: PNG's eXIf goes after IHDR, before the pixels, where it is read.
        turned="$testdata/jpeg/good/pillow_hopper_orientation_6.jpg"
        if [ -f "$turned" ]; then
            convert "$turned" -strip -resize 16x8! "$work/turned.png"
            { printf '\003'; head -c 33 "$work/turned.png"
              printf '\000\000\000\032eXIfII*\000\010\000\000\000\001\000\022\001\003\000\001\000'
              printf '\000\000\006\000\000\000\000\000\000\000\267\110\021\051'
              tail -c +34 "$work/turned.png"; } >"$corpus/3-turned.png"
            { printf '\005'; convert "$turned" -resize 16x8! tif:-; } >"$corpus/5-turned.tif"
            { printf '\006'; convert "$turned" -resize 16x8! webp:-; } >"$corpus/6-turned.webp"
        fi
        # A PNG header whose two 32-bit sizes multiply past 64 bits.
        printf '\003\211PNG\r\n\032\n\0\0\0\rIHDR\377\377\377\377\377\377\377\377\10\2\0\0\0\0\0\0\0' \
            >"$corpus/3-huge-sizes.png"
        ;;
    fuzz_heif | fuzz_avif | fuzz_jxl)
        # The tests' fixtures of the target's format.
        case "$1" in fuzz_heif) ext=heic ;; fuzz_avif) ext=avif ;; *) ext=jxl ;; esac
        for f in tests/pictures/fixtures/*."$ext" "$seeds"/*."$ext"; do
            [ -f "$f" ] && cp "$f" "$corpus/"
        done
        ;;
    fuzz_svg_cleanup)
        # Small documents of each thing the clean-up handles: references inside and outside the
        # document, entities of a DTD, and a compressed one.
        printf '<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="3"/></svg>' >"$corpus/plain.svg"
        printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"><defs><rect id="r" width="4" height="3"/></defs><use xlink:href="#r"/><image href="file:///etc/passwd"/><image xlink:href="data:image/png;base64,AA=="/></svg>' >"$corpus/references.svg"
        printf '%s' '<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY e "<image href=\"x.png\"/>">]><svg xmlns="http://www.w3.org/2000/svg">&e;&e;</svg>' >"$corpus/entities.svg"
        gzip -c "$corpus/references.svg" >"$corpus/references.svgz"
        # SVG 2's plain href inside and outside the document, and CSS font shorthands, valid and
        # not, in a style attribute and a sheet.
        printf '%s' '<svg xmlns="http://www.w3.org/2000/svg"><rect id="r" width="4" height="3"/><use href="#r"/><image href="http://example.com/a.png" xlink:href="#r"/><image href="data:image/png;base64,AA=="/></svg>' >"$corpus/plain-href.svg"
        printf '%s' '<svg xmlns="http://www.w3.org/2000/svg"><style><![CDATA[@media all { .t { font: italic small-caps 700 30px/1.2 "DejaVu Sans", sans-serif } } t{font:bold serif}]]><!-- x --> a{font:0 a}</style><text class="t" style="font-weight:bold; FONT: condensed 12pt / 150% A B, serif !important;fill:red">a</text><text style="font: caption">b</text></svg>' >"$corpus/font-shorthand.svg"
        ;;
    fuzz_metafile_svg)
        # The shape of what libemf2svg writes: groups with transforms around strokes of every width.
        printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300"><g transform="matrix(0.5,0,0,0.25,10,20)"><g transform="scale(4)"><path d="M 0 0 L 10 10" style="stroke:#ff0000;stroke-width:0;fill:none"/><polyline points="0,0 5,7 9,2" stroke="#000" stroke-width="1.5"/><path d="M 1 1 L 90 40" style="stroke-width:12.0px"/></g></g><rect width="4" height="3" transform="rotate(30) translate(2 3) skewX(10)" stroke-width="0.3"/></svg>' >"$corpus/pens.svg"
        ;;
    fuzz_helper_reply)
        # Real replies of the helper, for the sizes the target asks for: 40x30 and 16x10 filled
        # (first byte even), or one preview fitted inside 200x200 (odd); the second byte splits.
        for f in images/*.jpg images/*.bmp images/*.ico images/*.png; do
            ext=${f##*.}
            # The numbers of their kinds, as picture/protocol/HelperRequest.h gives them.
            case "$ext" in jpg) kind=1 ;; bmp) kind=2 ;; ico) kind=3 ;; png) kind=8 ;; *) kind=7 ;; esac
            { printf '\000\041'; reply "$kind" "$ext" fill 40 30 16 10 <"$f"; } >"$corpus/fill-${f##*/}"
            { printf '\001\041'; reply "$kind" "$ext" fit 200 200 <"$f"; } >"$corpus/fit-${f##*/}"
        done
        { printf '\000\004'; reply 1 jpg fill 40 30 16 10 </dev/null; } >"$corpus/failed"
        ;;
    fuzz_score_reader)
        # Counts then one cell a line, column by column: a small table, CRLF lines, hexadecimal
        # counts with a sign, and a text end mark (Ctrl-Z) before more lines.
        printf '8\n2\nPicture Name\nscene.jpg\nTimes Played\n3\nFastest Time\n41\n' >"$corpus/table"
        printf '2\r\n3\r\nhead\r\ncaf\351\r\n\r\nx\r\n' >"$corpus/crlf"
        printf -- '-$2\n0x3\na\nb\n\032c\nd\n' >"$corpus/counts"
        ;;
    esac
    return 0
}

# Undefined behaviour is a finding like a crash, not a line in the log.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Every target is seeded first, then the targets run side by side, as many at a time as there are
# processors: each still gets its SECONDS, and the run takes a fraction of the time one after
# another would.
targets=()
while IFS= read -r target; do
    targets+=("$target")
    name=$(basename "$target")
    corpus="$work/$name/corpus"
    mkdir -p "$corpus" "$work/$name/crashes"
    seed "$name" "$corpus"
done < <(find build-fuzz/fuzz -type f -name 'fuzz_*' -perm -u+x | sort)

run_target() {
    local target=$1 name
    name=$(basename "$target")
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$work/$name/crashes/" "$work/$name/corpus" >"$work/$name/log" 2>&1; then
        echo 0 >"$work/$name/status"
    else
        echo 1 >"$work/$name/status"
    fi
}

jobs_at_once=$(nproc)
running=0
for target in "${targets[@]}"; do
    name=$(basename "$target")
    echo "== $name for ${seconds}s, from $(find "$work/$name/corpus" -type f | wc -l) seeds"
    if [ "$running" -ge "$jobs_at_once" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait

status=0
found=0
for target in "${targets[@]}"; do
    found=$((found + 1))
    name=$(basename "$target")
    if [ "$(cat "$work/$name/status" 2>/dev/null || echo 1)" != 0 ]; then
        status=1
        echo "!! $name found a problem:"
        tail -n 40 "$work/$name/log"
        for crash in "$work/$name"/crashes/*; do
            [ -e "$crash" ] && cp "$crash" "build-fuzz/$(basename "$crash")-$name" &&
                echo "   input kept as build-fuzz/$(basename "$crash")-$name"
        done
    else
        # libFuzzer's last line: "Done N runs in S second(s)".
        awk '/^Done [0-9]+ runs in [0-9]+ second/ {
                printf "%s: %d inputs in %d s, %.0f inputs a second\n", name, $2, $5, $2 / ($5 > 0 ? $5 : 1) }' \
            name="$name" "$work/$name/log"
    fi
done

if [ "$found" -eq 0 ]; then
    echo "no fuzz targets were built" >&2
    exit 1
fi
exit "$status"
