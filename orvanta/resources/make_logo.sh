#!/usr/bin/env bash
# Draws the program's 256 x 256 logo (orvanta_logo.jpg) with ImageMagick: an
# orange ring around a white chevron on black. The demos draw it additively,
# so the black reads as transparent. Rerun after changing it and commit the
# output.
set -euo pipefail
cd "$(dirname "$0")"

convert -size 256x256 xc:black \
  -fill 'rgb(235,120,30)' -draw "circle 128,128 128,16" \
  -fill black -draw "circle 128,128 128,44" \
  -fill 'rgb(240,240,240)' -draw "polygon 70,80 128,196 186,80 158,80 128,146 98,80" \
  -fill 'rgb(60,140,230)' -draw "rectangle 24,226 232,240" \
  -strip -quality 85 orvanta_logo.jpg
