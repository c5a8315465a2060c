#!/usr/bin/env bash
# Draws the title banner banner.jpg with ImageMagick: name, tag line and the time-left label.
set -euo pipefail

out=${1:-$(dirname "$0")}
silver='rgb(192,192,192)'
title_font=DejaVu-Sans-Bold
text_font=DejaVu-Sans

# The title and its soft shadow come from the same letters; the border leaves the blur room.
title=(-background none -font "$title_font" -pointsize 29 -kerning 7 label:Tessaroll -trim +repage)
# The time-left label, and below it the same label upside down, squashed, blurred and faint.
label=(-kerning 0 -background none -fill 'rgb(220,0,0)' -font "$title_font" -pointsize 16 'label:Time left' -trim
    +repage)

# Columns 113 to 304, rows 90 to 106 stay plain: the time bar is drawn there.
convert -size 329x113 "xc:$silver" \
    \( "${title[@]}" -fill 'rgb(80,80,80)' -colorize 100 -bordercolor none -border 4 \
    -channel A -blur 0x1.1 +channel \) -geometry +13+8 -composite \
    \( -fill black "${title[@]}" \) -geometry +16+10 -composite \
    -kerning 0 -font "$text_font" -pointsize 15 -fill black \
    -annotate +63+52 'Put the picture back together' \
    -annotate +63+67 'in the fastest time you can!' \
    \( "${label[@]}" -flip -resize '100%x55%!' -bordercolor none -border 2 \
    -channel A -blur 0x0.9 -evaluate multiply 0.35 +channel \) -geometry +12+101 -composite \
    \( "${label[@]}" \) -geometry +14+91 -composite \
    -background "$silver" -flatten -alpha off -type TrueColor \
    -sampling-factor 1x1 -quality 95 -strip "$out/banner.jpg"
