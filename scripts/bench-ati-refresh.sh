#!/usr/bin/env bash
# Time of one refresh of every live value (temperatures with minima and maxima,
# performance levels, current clocks, fan, main GPU temperature) of the
# simulated ATI/AMD GPUs, per GPU, beyond the ADL double's own calls.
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
