#!/usr/bin/env bash
# Time of one refresh of every live value (tools/karvexinfo/refresh_all.h:
# temperatures with minima and maxima, performance levels, current clocks, fan,
# usage, video memory, main GPU temperature) of the simulated ATI/AMD GPUs, per
# GPU, beyond the ADL double's own calls. karvexinfo --bench-refresh times the
# same loop, but there Wine's adapter is the main one, so the ATI/AMD main
# temperature and the double's share are not measured.
#   bash scripts/bench-ati-refresh.sh [SCENARIO] [REFRESHES]   (needs the win64 build)
set -euo pipefail
cd "$(dirname "$0")/.."
scenario=${1:-ati-crossfire.ini}
refreshes=${2:-20000}
build=build/win64
session=$build/ati-bench-session
scripts/wine-session.sh start "$session" >/dev/null
trap 'scripts/wine-session.sh stop "$session" >/dev/null' EXIT
# shellcheck disable=SC1091
source "$session/env"
for run in 1 2 3; do
  echo "--- run $run"
  "$ORVANTA_WINE" "$build/tests-ati/ati_refresh_bench.exe" "$scenario" "$refreshes" 2>/dev/null | tr -d '\r'
done
