#!/usr/bin/env bash
# Pictures of the monitor's report for a look by eye, as PNG files in
# build/win64/screenshots: the layouts drawn from fabricated NVIDIA and ATI
# slots by the paint tests, and the running program's window as the screen
# shows it (end-to-end tests). Needs the win64 build and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/win64/bin
out=build/win64/screenshots
session=build/win64/wine-session
# A session this script starts is stopped when it ends.
started=""
if ! scripts/wine-session.sh running "$session"; then
  scripts/wine-session.sh start "$session" >/dev/null
  started=1
fi
trap '[[ -z $started ]] || scripts/wine-session.sh stop "$session" >/dev/null' EXIT
# shellcheck disable=SC1091
source "$session/env"
mkdir -p "$out"
"$ORVANTA_WINE" "$bin/gpu_paint_tests.exe" >/dev/null
"$ORVANTA_WINE" "$bin/gpu_e2e_tests.exe" --gtest_filter='*Painted*:*Simulated*' >/dev/null || true
for f in "$bin"/gpu_layout_*.bmp "$bin"/gpu_screen_*.bmp; do
  [[ -e $f ]] || continue
  convert "$f" "$out/$(basename "${f%.bmp}").png"
done
# The whole virtual screen with an About box open.
"$ORVANTA_WINE" "$bin/gpu.exe" </dev/null >/dev/null 2>&1 &
pid=$!
sleep 4
import -window root -crop 640x480+0+0 "$out/gpu_screen_desktop.png" || true
kill "$pid" 2>/dev/null || true
ls -1 "$out"
