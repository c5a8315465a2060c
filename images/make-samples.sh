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

# A harbour at dusk: boats, water and lights, all different from piece to piece.
convert -size 800x600 gradient:'#1b1f5c'-'#f48a3a' \
    -fill '#ffe08a' -draw 'circle 400,330 400,280' \
    -fill '#0f3d6e' -draw 'rectangle 0,360 800,600' \
    -fill '#2a5d8f' -draw 'rectangle 0,360 800,372' -draw 'rectangle 0,410 800,416' \
    -fill '#ffd36b' -draw 'rectangle 385,372 415,600' \
    -fill '#3b2a1e' -draw 'rectangle 0,300 180,360' -draw 'rectangle 620,280 800,360' \
    -fill '#f5d76e' -draw 'rectangle 20,315 40,335' -draw 'rectangle 70,315 90,335' \
    -draw 'rectangle 120,315 140,335' -draw 'rectangle 650,300 670,320' \
    -draw 'rectangle 700,300 720,320' -draw 'rectangle 750,300 770,320' \
    -fill '#c62828' -draw 'polygon 120,470 300,470 270,510 150,510' \
    -fill '#fafafa' -draw 'polygon 205,465 205,330 280,465' \
    -fill '#1565c0' -draw 'polygon 500,520 720,520 690,565 530,565' \
    -fill '#ffca28' -draw 'polygon 600,515 600,380 520,515' \
    -fill '#6d4c41' -draw 'rectangle 203,330 207,470' -draw 'rectangle 598,380 602,520' \
    -fill '#ffffff' -draw 'circle 90,60 92,60' -draw 'circle 230,110 232,110' \
    -draw 'circle 560,50 562,50' -draw 'circle 700,130 702,130' -draw 'circle 330,40 332,40' \
    -draw 'circle 60,180 62,180' -draw 'circle 250,205 252,205' -draw 'circle 430,160 432,160' \
    -draw 'circle 545,225 547,225' \
    -fill '#e0e0e0' -draw 'circle 680,70 700,70' \
    -quality 88 -sampling-factor 2x2 -strip harbour.jpg

# A mosaic of bold tiles and a ring: every piece has its own colours and shapes. JPEG, like the
# harbour, so both are listed by the dialog's first file type.
tiles=()
colours=('#e53935' '#fb8c00' '#fdd835' '#43a047' '#00897b' '#1e88e5' '#3949ab' '#8e24aa' '#d81b60')
for row in 0 1 2 3 4 5; do
    for col in 0 1 2 3 4 5 6 7; do
        x=$((col * 100)) y=$((row * 100))
        tiles+=(-fill "${colours[$(((row * 8 + col * 5) % 9))]}"
            -draw "rectangle $((x + 4)),$((y + 4)) $((x + 95)),$((y + 95))"
            -fill "${colours[$(((row * 3 + col * 7 + 4) % 9))]}"
            -draw "circle $((x + 50)),$((y + 50)) $((x + 50 + 12 + (row + col) % 4 * 8)),$((y + 50))")
    done
done
convert -size 800x600 xc:'#263238' "${tiles[@]}" \
    -fill none -stroke '#ffffff' -strokewidth 10 -draw 'circle 400,300 400,120' \
    -quality 90 -sampling-factor 2x2 -strip mosaic.jpg

python3 make-metafiles.py .
ls -l scene.jpg scene.bmp scene.png badge.ico shapes.emf shapes.wmf harbour.jpg mosaic.jpg
