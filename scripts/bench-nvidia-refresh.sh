#!/usr/bin/env bash
# Times one refresh of every live value of two simulated NVIDIA GPUs (the SLI
# scenario) through karvexinfo --bench-refresh, in the win64 build.
# Usage: scripts/bench-nvidia-refresh.sh [rounds]   (build win64 first)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-2000}
dir=build/win64/tests-nvidia
session=build/win64/bench-nvidia-session
[[ -f $dir/karvexinfo.exe ]] || { echo "build the win64 preset first" >&2; exit 1; }
scripts/wine-session.sh start "$session" >/dev/null
trap 'scripts/wine-session.sh stop "$session" >/dev/null' EXIT
ORVANTA_SCENARIO="Z:$PWD/tests/doubles/scenarios/nvidia-sli.ini" \
  ORVANTA_WINE_SESSION=$session scripts/wine-run.sh "$dir/karvexinfo.exe" --bench-refresh="$rounds" |
  grep '^bench\.' | tr -d '\r'
