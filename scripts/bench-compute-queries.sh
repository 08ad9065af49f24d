#!/usr/bin/env bash
# Start-up time the OpenCL and CUDA queries add to orvanta, under Wine with
# no CUDA driver: each round is a fresh process that runs QueryOpenCl and
# QueryCuda once (tests/compute/compute_query_bench.cpp), as orvanta does.
#   bash scripts/bench-compute-queries.sh [rounds]
# Cases: 64-bit with PoCL (Wine's OpenCL.dll reaching it), 64-bit with no
# OpenCL.dll at all (Wine's own switched off), and, where 32-bit programs
# run, 32-bit (OpenCL.dll loads, clGetPlatformIDs finds no platform).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}
# shellcheck source=scripts/bench-lib.sh
source scripts/bench-lib.sh
presets=(win64)
/usr/lib/wine/wine --version >/dev/null 2>&1 && presets+=(win32)
for p in "${presets[@]}"; do
  cmake --preset "$p" >/dev/null
  cmake --build --preset "$p" --target compute_query_bench -j2 >/dev/null
done
session=build/win64/bench-compute-session
scripts/wine-session.sh start "$session" >/dev/null
trap 'scripts/wine-session.sh stop "$session" >/dev/null' EXIT
# shellcheck disable=SC1091
source "$session/env"
base_overrides=$WINEDLLOVERRIDES

value() { tr -d '\r' | awk -v l="$1: " 'index($0, l) == 1 { print substr($0, length(l) + 1) }'; }

run_case() {  # label preset overrides
  local label=$1 preset=$2 overrides=$3 out cl=() cu=() platforms=
  WINEDLLOVERRIDES=$overrides "$ORVANTA_WINE" "build/$preset/bin/compute_query_bench.exe" >/dev/null 2>&1 || true
  for _ in $(seq 1 "$rounds"); do
    out=$(WINEDLLOVERRIDES=$overrides "$ORVANTA_WINE" "build/$preset/bin/compute_query_bench.exe" 2>/dev/null)
    cl+=("$(value opencl_ms <<<"$out")")
    cu+=("$(value cuda_ms <<<"$out")")
    platforms=$(value opencl_platforms <<<"$out")/$(value opencl_devices <<<"$out")
  done
  printf '%-34s OpenCL query: median %6s ms   CUDA query: median %5s ms   (platforms/devices %s)\n' \
    "$label" "$(printf '%s\n' "${cl[@]}" | median)" "$(printf '%s\n' "${cu[@]}" | median)" "$platforms"
  echo "    OpenCL rounds: ${cl[*]}"
}

run_case "64-bit, PoCL" win64 "$base_overrides"
run_case "64-bit, no OpenCL.dll" win64 "$base_overrides;opencl="
if [[ " ${presets[*]} " == *" win32 "* ]]; then
  run_case "32-bit, OpenCL.dll without platform" win32 "$base_overrides"
fi
