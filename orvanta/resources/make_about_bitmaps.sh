#!/usr/bin/env bash
# Draws the About page's sponsor logo with ImageMagick (about_sponsor.bmp,
# 136 x 54: "Mirandel Labs" beside a blue prism). The page's other bitmap,
# the program's logo (about_logo.bmp), is the program's one logo picture and
# is made with it by tools/media/generate_media.py. Rerun after changing it
# and commit the output (24-bit BMP, as the resource compiler takes it).
set -euo pipefail
cd "$(dirname "$0")"

face='rgb(240,240,240)'

convert -size 136x54 xc:"$face" \
  -fill 'rgb(40,90,170)' -draw "polygon 8,46 26,8 44,46" \
  -fill 'rgb(90,160,230)' -draw "polygon 26,8 44,46 34,46" \
  -fill 'rgb(250,200,60)' -draw "line 2,30 24,30" \
  -fill 'rgb(40,40,50)' -font DejaVu-Sans-Bold -pointsize 13 -draw "text 50,24 'Mirandel'" \
  -fill 'rgb(40,90,170)' -font DejaVu-Sans -pointsize 12 -draw "text 50,42 'Labs'" \
  -type TrueColor -define bmp:format=bmp3 -compress None BMP3:about_sponsor.bmp
