#!/usr/bin/env bash
# Pictures of the monitor (two simulated GPUs, both modes) and of orvanta's
# main dialog (every tab) on a 96-DPI and a 144-DPI display, for a look by eye, as PNG
# files in build/win64/screenshots/dpi. Runs on an Xvfb and prefix of its own
# (the display's DPI is prefix-wide); needs the win64 build and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/win64
session=$build/dpi-screenshot-session
out=$build/screenshots/dpi
unset DISPLAY
scripts/wine-session.sh start "$session" >/dev/null
trap 'scripts/wine-session.sh stop "$session" >/dev/null' EXIT
# shellcheck disable=SC1091
source "$session/env"
mkdir -p "$out"
scenario="Z:$PWD/tests/e2e/gpu-scenarios/gpu-two.ini"
shot() {  # name, program, arguments...
  local name=$1
  shift
  "$ORVANTA_WINE" "$@" </dev/null >/dev/null 2>&1 &
  local pid=$!
  sleep "${SHOT_WAIT:-6}"
  import -window root -crop 1280x1024+0+0 "$out/$name.png" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 1
}
for dpi in 96 144; do
  "$ORVANTA_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1
  ORVANTA_SCENARIO=$scenario shot "gpu_two_simplified_$dpi" "$build/tests-gpu/gpu.exe"
  ORVANTA_SCENARIO=$scenario shot "gpu_two_detailed_$dpi" "$build/tests-gpu/gpu.exe" /detailed_view
  "$ORVANTA_WINE" "$build/bin/orvanta_dialog_pictures.exe" "Z:$PWD/$out/orvanta_$dpi" \
    </dev/null >/dev/null 2>&1 || echo "orvanta at $dpi DPI: some pictures are missing"
done
for f in "$out"/orvanta_*_tab*.bmp; do
  [[ -e $f ]] || continue
  convert "$f" -trim +repage "${f%.bmp}.png" && rm -f "$f"
done
"$ORVANTA_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
  >/dev/null 2>&1
ls -1 "$out"
