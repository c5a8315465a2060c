#!/usr/bin/env bash
# Draws the title banner with ImageMagick: name, tag line and the time-left label.
# banner.jpg is 329 x 113; banner@2x.jpg is the same drawing at twice the resolution, for
# screens of more than 96 pixels per inch.
set -euo pipefail

out=${1:-$(dirname "$0")}
silver='rgb(192,192,192)'
title_font=DejaVu-Sans-Bold
text_font=DejaVu-Sans

draw() {
    local s=$1 file=$2
    # Every length of the drawing, times the scale.
    x() { awk -v v="$1" -v s="$s" 'BEGIN { print v * s }'; }

    # The title and its soft shadow come from the same letters; the border leaves the blur room.
    local title=(-background none -font "$title_font" -pointsize "$(x 29)" -kerning "$(x 7)"
        label:Tessaroll -trim +repage)
    # The time-left label, and below it the same label upside down, squashed, blurred and faint.
    local label=(-kerning 0 -background none -fill 'rgb(220,0,0)' -font "$title_font"
        -pointsize "$(x 16)" 'label:Time left' -trim +repage)

    # Columns 113 to 304, rows 90 to 106 (at 1x) stay plain: the time bar is drawn there.
    convert -size "$(x 329)x$(x 113)" "xc:$silver" \
        \( "${title[@]}" -fill 'rgb(80,80,80)' -colorize 100 -bordercolor none -border "$(x 4)" \
        -channel A -blur "0x$(x 1.1)" +channel \) -geometry "+$(x 13)+$(x 8)" -composite \
        \( -fill black "${title[@]}" \) -geometry "+$(x 16)+$(x 10)" -composite \
        -kerning 0 -font "$text_font" -pointsize "$(x 15)" -fill black \
        -annotate "+$(x 63)+$(x 52)" 'Put the picture back together' \
        -annotate "+$(x 63)+$(x 67)" 'in the fastest time you can!' \
        \( "${label[@]}" -flip -resize '100%x55%!' -bordercolor none -border "$(x 2)" \
        -channel A -blur "0x$(x 0.9)" -evaluate multiply 0.35 +channel \) \
        -geometry "+$(x 12)+$(x 101)" -composite \
        \( "${label[@]}" \) -geometry "+$(x 14)+$(x 91)" -composite \
        -background "$silver" -flatten -alpha off -type TrueColor \
        -sampling-factor 1x1 -quality 95 -strip "$out/$file"
}

draw 1 banner.jpg
draw 2 banner@2x.jpg
