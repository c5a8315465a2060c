#!/usr/bin/env bash
# Makes the sample pictures in this folder; run by hand, the output is committed.
# Needs ImageMagick (convert) and python3.
set -euo pipefail
cd "$(dirname "$0")"

# A colourful scene with something different in every piece of the 5 x 5 board.
convert -size 800x600 gradient:'#6ab7ff'-'#fff3c4' \
    -fill '#ffd21f' -draw 'circle 640,110 700,110' \
    -fill '#3f7f3a' -draw 'polygon 0,420 160,250 330,420' \
    -fill '#5c8f3e' -draw 'polygon 220,420 420,200 640,420' \
    -fill '#2e6b2a' -draw 'polygon 520,420 690,280 800,420' \
    -fill '#4aa14a' -draw 'rectangle 0,420 800,600' \
    -fill '#2a6fd6' -draw 'ellipse 600,520 150,45 0,360' \
    -fill '#b22222' -draw 'rectangle 90,430 250,560' \
    -fill '#6b3e1f' -draw 'polygon 70,430 170,350 270,430' \
    -fill '#f0c419' -draw 'rectangle 150,490 190,560' \
    -fill '#8fd3ff' -draw 'rectangle 105,450 140,480' -draw 'rectangle 205,450 240,480' \
    -fill '#ffffff' -draw 'ellipse 200,90 70,28 0,360' -draw 'ellipse 250,80 55,30 0,360' \
    -fill '#c2185b' -draw 'circle 330,520 345,520' -draw 'circle 380,545 395,545' \
    -fill '#7b1fa2' -draw 'circle 440,505 455,505' \
    -fill '#ff7043' -draw 'polygon 360,150 400,110 440,150 400,190' \
    -fill '#e53935' -draw 'circle 520,60 540,60' -fill '#43a047' -draw 'circle 90,200 106,200' \
    -fill '#8e24aa' -draw 'circle 760,230 776,230' -fill '#fb8c00' -draw 'circle 560,250 574,250' \
    -fill '#1e88e5' -draw 'circle 280,220 294,220' \
    -stroke '#333333' -strokewidth 6 -draw 'line 0,600 800,380' \
    -quality 88 -sampling-factor 2x2 -strip scene.jpg

convert scene.jpg -resize 320x240 -strip BMP3:scene.bmp
convert scene.jpg -resize 400x300 -strip scene.png
# An icon: a bright badge at 48 x 48 with a see-through background.
convert -size 48x48 xc:none -fill '#ff9800' -draw 'circle 24,24 24,3' \
    -fill '#3949ab' -draw 'polygon 24,10 36,36 12,36' badge.ico

python3 make-metafiles.py .
ls -l scene.jpg scene.bmp scene.png badge.ico shapes.emf shapes.wmf
