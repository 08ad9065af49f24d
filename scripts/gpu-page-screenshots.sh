#!/usr/bin/env bash
# Pictures of the "GPU / CPU" page for a look by eye, as PNG files in
# build/<preset>/screenshots: Wine's own adapter, and the adapter posing as
# an NVIDIA and as an ATI/AMD one (vendor-library doubles), taken by the
# page's end-to-end tests on a session and Xvfb of this script's own.
# Usage: scripts/gpu-page-screenshots.sh [win32|win64]   (default win32)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-win32}
build=build/$preset
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target gpu_page_e2e_tests -j2 >/dev/null
session=$build/screenshot-session
unset DISPLAY
scripts/wine-session.sh start "$session" >/dev/null
trap 'scripts/wine-session.sh stop "$session" >/dev/null' EXIT
export ORVANTA_WINE_SESSION=$session
out=$build/screenshots
mkdir -p "$out"
rm -f "$build"/bin/screenshots/gpu_page_*.bmp
for filter in 'GpuPageWine.*' 'GpuPagePosing.NvidiaFields' 'GpuPagePosing.AtiFields'; do
  scripts/wine-run.sh "$build/bin/gpu_page_e2e_tests.exe" \
    --gtest_filter="$filter" >/dev/null || echo "$filter: test failed (pictures may be missing)"
done
for f in "$build"/bin/screenshots/gpu_page_*.bmp; do
  [[ -e $f ]] || continue
  convert "$f" -trim +repage "$out/$(basename "${f%.bmp}").png"
done
ls -1 "$out"/gpu_page_*.png
