#!/usr/bin/env bash
# Pictures of the CUDA page, the OpenCL page and the "OpenCL detailed
# information" dialog for a look by eye, as PNG files in build/win64/screenshots:
# orvanta.exe with PoCL and with the OpenCL and CUDA test doubles, taken by
# the end-to-end tests on an Xvfb of this script's own (no other window lies
# over them). Needs the win64 build and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/win64
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target compute_pages_e2e_tests -j2 >/dev/null
session=$build/screenshot-session
unset DISPLAY
scripts/wine-session.sh start "$session" >/dev/null
trap 'scripts/wine-session.sh stop "$session" >/dev/null' EXIT
export ORVANTA_WINE_SESSION=$session
out=$build/screenshots
mkdir -p "$out"
rm -f "$build"/bin/screenshots/*_page_*.bmp "$build"/bin/screenshots/opencl_details_*.bmp
bash tests/compute/wine-compute.sh clinfo "$build/bin/compute_pages_e2e_tests.exe" \
  --gtest_filter='PagesPocl.*' >/dev/null || echo "PoCL pages: test failed (pictures may be missing)"
bash tests/compute/wine-compute.sh doubles "$build/bin/compute_pages_e2e_tests.exe" \
  --gtest_filter='PagesDoubles.TwoPlatforms*' >/dev/null || echo "double pages: test failed"
for f in "$build"/bin/screenshots/*_page_*.bmp "$build"/bin/screenshots/opencl_details_*.bmp; do
  [[ -e $f ]] || continue
  convert "$f" "$out/$(basename "${f%.bmp}").png"
done
ls -1 "$out"
