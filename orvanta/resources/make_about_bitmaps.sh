#!/usr/bin/env bash
# Draws the About page's two bitmaps with ImageMagick: the program's logo
# (about_logo.bmp, 72 x 72: the orange ring and white chevron of the program
# logo on the dialog colour) and the sponsor's logo (about_sponsor.bmp,
# 136 x 54: "Mirandel Labs" beside a blue prism). Rerun after changing it and
# commit the outputs (24-bit BMP, as the resource compiler takes them).
set -euo pipefail
cd "$(dirname "$0")"

face='rgb(240,240,240)'

convert -size 72x72 xc:"$face" \
  -fill 'rgb(235,120,30)' -draw "circle 36,36 36,4" \
  -fill 'rgb(30,30,34)' -draw "circle 36,36 36,12" \
  -fill 'rgb(240,240,240)' -draw "polygon 19,22 36,56 53,22 45,22 36,41 27,22" \
  -fill 'rgb(60,140,230)' -draw "rectangle 8,64 64,68" \
  -type TrueColor -define bmp:format=bmp3 -compress None BMP3:about_logo.bmp

convert -size 136x54 xc:"$face" \
  -fill 'rgb(40,90,170)' -draw "polygon 8,46 26,8 44,46" \
  -fill 'rgb(90,160,230)' -draw "polygon 26,8 44,46 34,46" \
  -fill 'rgb(250,200,60)' -draw "line 2,30 24,30" \
  -fill 'rgb(40,40,50)' -font DejaVu-Sans-Bold -pointsize 13 -draw "text 50,24 'Mirandel'" \
  -fill 'rgb(40,90,170)' -font DejaVu-Sans -pointsize 12 -draw "text 50,42 'Labs'" \
  -type TrueColor -define bmp:format=bmp3 -compress None BMP3:about_sponsor.bmp
