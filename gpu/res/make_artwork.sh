#!/usr/bin/env bash
# Draws the monitor's artwork with ImageMagick: the 400 x 600 background
# picture (two graphics cards faded into the window colour 51,81,118) and the
# program icons. Rerun after changing it and commit the outputs.
set -euo pipefail
cd "$(dirname "$0")"

bg='rgb(51,81,118)'

# One graphics card, 300 x 150, drawn on a transparent canvas: board, bracket,
# PCIe fingers, shroud with two fans and a few memory chips.
card() {
  local out=$1 board=$2 shroud=$3
  convert -size 320x170 xc:none \
    -fill "$board" -draw "roundrectangle 10,20 300,140 6,6" \
    -fill 'rgb(190,190,190)' -draw "rectangle 0,10 12,150" \
    -fill 'rgb(200,170,60)' -draw "rectangle 60,140 190,152" \
    -fill 'rgb(200,170,60)' -draw "rectangle 200,140 250,152" \
    -fill "$shroud" -draw "roundrectangle 30,28 292,128 12,12" \
    -fill 'rgb(25,25,30)' -draw "circle 100,78 100,34" -draw "circle 222,78 222,34" \
    -fill 'rgb(70,70,80)' -draw "circle 100,78 100,44" -draw "circle 222,78 222,44" \
    -stroke 'rgb(30,30,35)' -strokewidth 3 \
    -draw "line 100,44 100,112" -draw "line 66,78 134,78" -draw "line 76,54 124,102" -draw "line 76,102 124,54" \
    -draw "line 222,44 222,112" -draw "line 188,78 256,78" -draw "line 198,54 246,102" -draw "line 198,102 246,54" \
    -stroke none -fill 'rgb(210,210,220)' -draw "circle 100,78 100,66" -draw "circle 222,78 222,66" \
    -fill 'rgb(40,40,40)' -draw "rectangle 40,132 58,138" -draw "rectangle 262,132 280,138" \
    "$out"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
card "$tmp/card1.png" 'rgb(30,110,60)' 'rgb(60,60,70)'
card "$tmp/card2.png" 'rgb(150,30,30)' 'rgb(90,90,100)'

# Fade: both cards at low opacity over the window colour, with a vertical
# gradient that melts the lower part into the background.
convert -size 400x600 "xc:$bg" \
  \( "$tmp/card1.png" -background none -rotate -12 -channel A -evaluate multiply 0.35 +channel \) -geometry +50+150 -composite \
  \( "$tmp/card2.png" -background none -rotate 8 -channel A -evaluate multiply 0.28 +channel \) -geometry +30+330 -composite \
  \( -size 400x600 gradient:'rgba(51,81,118,0)-rgba(51,81,118,1)' \) -composite \
  -alpha off -type TrueColor BMP3:background.bmp

# Icons: a small card on the window colour.
convert -size 32x32 "xc:$bg" \
  -fill 'rgb(30,110,60)' -draw "rectangle 3,8 29,24" \
  -fill 'rgb(25,25,30)' -draw "circle 11,16 11,10" -draw "circle 22,16 22,10" \
  -fill 'rgb(200,170,60)' -draw "rectangle 8,25 22,28" \
  -fill 'rgb(255,180,30)' -draw "rectangle 3,4 29,6" \
  "$tmp/icon32.png"
convert "$tmp/icon32.png" -resize 48x48 "$tmp/icon48.png"
convert "$tmp/icon32.png" -resize 16x16 "$tmp/icon16.png"
convert "$tmp/icon16.png" "$tmp/icon32.png" "$tmp/icon48.png" brontide.ico
convert "$tmp/icon16.png" brontide_small.ico
