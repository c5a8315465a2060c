#!/usr/bin/env bash
# The cost of vector pictures that are hard to draw: an EMF whose three polylines hold 40,000
# points each, a scatter plot of 50 thin polylines of 1,000 random points each across the whole
# frame (goal: 0.3 s), an EMF of a million records that draw nothing (bounded by the work it
# causes, not by its count: it loads), and a million SVG elements, a CPU bomb the helper must
# refuse at once. Prints the median wall and CPU milliseconds and the peak memory of picture-info
# (its helper included) per file, with the outcome and the load average.
set -euo pipefail
source "$(dirname "$0")/common.sh"
export QT_QPA_PLATFORM=offscreen

# emf BODY RECORDS: an EMF of 400 x 300 around BODY (packed records), ending with EMR_EOF.
emf() {
    perl -e '
        my ($body, $n) = (do { local $/; open my $f, "<", $ARGV[0] or die; binmode $f; <$f> }, $ARGV[1]);
        my $eof = pack("V5", 14, 20, 0, 16, 20);
        my $size = 108 + length($body) + length($eof);
        print pack("V2l4l4V4v2V3l4V3l2", 1, 108, 0, 0, 399, 299, 0, 0, 10583, 7937,
                   0x464D4520, 0x10000, $size, $n + 2, 2, 0, 0, 0, 0, 1024, 768, 271, 203,
                   0, 0, 0, 271000, 203000), $body, $eof;' "$@"
}

# A red pen of width 2, then three dense waves of 40,000 points (EMR_POLYLINE16), as a plot of
# measurements draws them.
perl -e '
    binmode STDOUT;
    print pack("V4lVV", 38, 28, 1, 0, 2, 0, 0xFF), pack("V3", 37, 12, 1);
    my $n = 40000;
    for my $row (60, 150, 240) {
        print pack("V2l4V", 87, 28 + 4 * $n, 0, 0, 399, 299, $n);
        print pack("s<2", int($_ * 400 / $n), $row + int(40 * sin($_ * 2.0) + 0.5)) for 0 .. $n - 1;
    }' >"$work/plot.body"
emf "$work/plot.body" 5 >"$work/plot.emf"
# A pen of width 0, then 50 polylines of 1,000 random points (EMR_POLYLINE16), as a scatter plot
# joins its measurements.
perl -e '
    binmode STDOUT;
    srand(23);
    print pack("V4lVV", 38, 28, 1, 0, 0, 0, 0x804000), pack("V3", 37, 12, 1);
    my $n = 1000;
    for (1 .. 50) {
        print pack("V2l4V", 87, 28 + 4 * $n, 0, 0, 399, 299, $n);
        print pack("s<2", int(rand(400)), int(rand(300))) for 1 .. $n;
    }' >"$work/scatter.body"
emf "$work/scatter.body" 52 >"$work/scatter.emf"
# A million EMR_MOVETOEX records.
perl -e 'binmode STDOUT; print pack("V2l2", 27, 16, $_ % 400, $_ % 300) for 0 .. 999999' \
    >"$work/records.body"
emf "$work/records.body" 1000000 >"$work/records.emf"
{
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">'
    perl -e 'print qq(<rect x="), $_ % 400, qq(" y="), int($_ / 400) % 300,
                   qq(" width="2" height="2"/>) for 0 .. 999999'
    printf '</svg>'
} >"$work/elements.svg"

# picture-info exits with 1 for a picture that fails, as the bombs do.
info() { "$picture_info" "$@" || true; }

echo "# $(uptime | sed 's/.*load average/load average/'); medians of $runs runs"
for name in plot.emf scatter.emf records.emf elements.svg; do
    : >"$work/times"
    for _ in $(seq "$runs"); do
        wall_and_cpu_ms info "$work/$name" >>"$work/times"
    done
    outcome=$(info "$work/$name" | cut -f2)
    wall=$(awk '{ print $1 }' "$work/times" | median)
    cpu=$(awk '{ print $2 }' "$work/times" | median)
    kib=$(peak_kb "$picture_info" "$work/$name" || true)
    echo "vector_load/${name%%.*} wall_ms $wall cpu_ms $cpu peak_mb $((kib / 1024)) size_kb $(($(stat -c %s "$work/$name") / 1024)) ($outcome)"
done
