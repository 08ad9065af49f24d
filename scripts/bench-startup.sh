#!/usr/bin/env bash
# Start-up benchmark of orvanta against a program that only creates a WGL
# context and reads the extension lists, side by side, under Wine with no
# vendor library.   scripts/bench-startup.sh [rounds]
#
# Three measurements, rounds alternating the two programs:
#  1. cold: wall time from launching "wine program.exe" in the shell with no
#     wineserver running (as after a fresh login) to the minimal program's
#     exit, or to the first paint of orvanta's main dialog (seen by a watcher
#     inside Wine);
#  2. warm: the same with the session's wineserver already running; the
#     watcher is started first and runs through both programs of a round,
#     so both find Wine's desktop process running and neither shares the
#     processors with the watcher's own start (cold rounds cannot do that: a
#     watcher started first would start the wineserver);
#  3. from CreateProcess inside Wine (tools/startbench), which leaves out
#     Wine's own launcher.
# orvanta's figure is what its user waits for: its one-second CPU clock is
# measured on a worker beside start-up, so it is included; when the clock's
# result came (the "CPU clock:" line of the trace log) is printed beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target startbench -j2 >/dev/null
session=build/win64/bench-session
scripts/wine-session.sh start "$session" >/dev/null
trap 'scripts/wine-session.sh stop "$session" >/dev/null' EXIT
# shellcheck disable=SC1091
source "$session/env"
bin=$(pwd)/build/win64/bin
work=$(mktemp -d /tmp/orvanta-bench.XXXXXX)

ms_of_day() { date +%H:%M:%S.%N | awk -F'[:.]' '{ printf "%d\n", (($1*60+$2)*60+$3)*1000 + substr($4,1,3) }'; }
stamp_of() { tr -d "\r" <"$1" | grep -m1 -F "$2" | awk '{ split($2,t,"[:.]"); printf "%d\n", ((t[1]*60+t[2])*60+t[3])*1000+t[4] }'; }
# shellcheck source=scripts/bench-lib.sh
source scripts/bench-lib.sh

run_round() {  # $1 = cold or warm, $2 = round number
  [[ $1 == cold ]] && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
  local t0 m start painted o watcher=
  rm -f "$work/painted" "$work/painted.ready" "$work/Orvanta_trace.log"
  if [[ $1 == warm ]]; then
    "$ORVANTA_WINE" "$bin/startbench.exe" --watch "Z:${work//\//\\}\\painted" &
    watcher=$!
    for _ in $(seq 1 500); do [[ -f $work/painted.ready ]] && break; sleep 0.02; done
  fi
  t0=$(date +%s%N)
  "$ORVANTA_WINE" "$bin/startbench_wglmin.exe" >/dev/null
  m=$(( ($(date +%s%N) - t0) / 1000000 ))

  [[ $1 == cold ]] && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
  start=$(ms_of_day)
  (cd "$work" && "$ORVANTA_WINE" "$bin/orvanta.exe") &
  local program=$!
  if [[ -z $watcher ]]; then
    # Cold: the watcher starts while orvanta scans the hardware (well over a second).
    "$ORVANTA_WINE" "$bin/startbench.exe" --watch "Z:${work//\//\\}\\painted" &
    watcher=$!
  fi
  wait "$program" || true
  wait "$watcher" || true
  painted=$(tr -d "\r\n" <"$work/painted")
  # orvanta is closed at its first paint, usually before the clock's second
  # is over: then the log has no result line.
  local clock
  clock=$(stamp_of "$work/Orvanta_trace.log" "CPU clock:" || true)
  clock=${clock:+$((clock - start)) ms}
  o=$(( painted - start ))
  echo "round $2: minimal $m ms, orvanta first paint $o ms (CPU clock result: ${clock:-not before the window closed})"
  minimal+=("$m") orvanta+=("$o")
}

for mode in cold warm; do
  # Warm Wine's file caches once.
  "$ORVANTA_WINE" "$bin/startbench_wglmin.exe" >/dev/null
  echo "== $mode: wall time from the shell"
  minimal=() orvanta=()
  for r in $(seq 1 "$rounds"); do run_round "$mode" "$r"; done
  mm=$(printf '%s\n' "${minimal[@]}" | median)
  mo=$(printf '%s\n' "${orvanta[@]}" | median)
  echo "median minimal: $mm ms"
  echo "median orvanta first paint (CPU clock measured beside it): $mo ms"
  target=$([[ $mode == cold ]] && echo "target 1.25 or less" || echo "no target")
  awk -v o="$mo" -v m="$mm" -v t="$target" 'BEGIN { printf "ratio: %.2f (%s)\n", o/m, t }'
done

echo "== from CreateProcess inside Wine"
(cd "$bin" && "$ORVANTA_WINE" startbench.exe "$rounds" | grep -v extensions_chars)
rm -rf "$work"
