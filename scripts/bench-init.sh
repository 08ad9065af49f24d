#!/usr/bin/env bash
# Time of the library's initialize + shutdown (without the CPU clock) beyond
# Wine's own process start: karvexinfo --no-cpu-clock against a program that
# does nothing, alternately, RUNS times each, in one Wine session.
#   bash scripts/bench-init.sh [RUNS]     (needs the win64 build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=build/win64
session=$build/bench-session
scripts/wine-session.sh start "$session" >/dev/null
trap 'scripts/wine-session.sh stop "$session" >/dev/null' EXIT
# shellcheck disable=SC1091
source "$session/env"

time_ms() {
  local start end
  start=$(date +%s%N)
  "$ORVANTA_WINE" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# Warm-up: first starts fill caches.
time_ms "$build/bin/empty_program.exe" >/dev/null
time_ms "$build/bin/karvexinfo.exe" --no-cpu-clock --no-directx >/dev/null
empty=()
info=()
for _ in $(seq 1 "$runs"); do
  empty+=("$(time_ms "$build/bin/empty_program.exe")")
  info+=("$(time_ms "$build/bin/karvexinfo.exe" --no-cpu-clock --no-directx)")
done
# shellcheck source=scripts/bench-lib.sh
source scripts/bench-lib.sh
me=$(printf '%s\n' "${empty[@]}" | median)
mi=$(printf '%s\n' "${info[@]}" | median)
echo "empty program:            median ${me} ms  (${empty[*]})"
echo "karvexinfo --no-cpu-clock: median ${mi} ms  (${info[*]})"
echo "initialize + shutdown beyond process start: $(awk -v a="$mi" -v b="$me" 'BEGIN { print a - b }') ms"
