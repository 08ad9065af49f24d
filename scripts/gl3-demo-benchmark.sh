#!/usr/bin/env bash
# Frame rates of the kit's OpenGL 3/4 demos under Wine on llvmpipe, with the
# triangle demo side by side with gl32triangle (a minimal OpenGL 3.2 program
# drawing the same triangle with swap interval 0): the two run alternately,
# RUNS times each, for SECONDS each, at 640 x 480; the medians and their
# ratio are printed (target: demo >= 1.0 x minimal). The torus and
# tessellation demos run once each after that. Each run also reports the
# process's processor time per frame (all threads): on a busy machine that
# figure moves far less than the frame rate. A third program in each round is
# the triangle demo with the stopwatch pinning the thread to processor 0 for
# each reading as it does before Windows Vista (gl3demobench's "pin"): what
# those affinity changes (two wineserver round trips per frame under Wine)
# would cost.
#   scripts/gl3-demo-benchmark.sh [RUNS] [SECONDS]      (default 5 runs of 5 s)
# The machine should be otherwise idle: llvmpipe's rate follows the load.
# Uses the Wine session named by ORVANTA_WINE_SESSION, else the win64 build's
# session (started here, and stopped again, when it is not running).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
seconds=${2:-5}
bin=build/win64/bin
for exe in gl32triangle.exe gl3demobench.exe; do
  [[ -f $bin/$exe ]] || { echo "build the win64 preset first ($bin/$exe missing)" >&2; exit 1; }
done

session=${ORVANTA_WINE_SESSION:-build/win64/wine-session}
started=
if ! scripts/wine-session.sh running "$session"; then
  scripts/wine-session.sh start "$session" >/dev/null
  started=1
fi
# shellcheck disable=SC1091
source "$session/env"
work=$(mktemp -d)
cleanup() { rm -rf "$work"; [[ -n $started ]] && scripts/wine-session.sh stop "$session" >/dev/null; true; }
trap cleanup EXIT

value() { tr -d '\r' <"$1" | awk -v l="$2: " 'index($0, l) == 1 { print substr($0, length(l) + 1); exit }'; }
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for i in $(seq 1 "$runs"); do
  "$ORVANTA_WINE" "$bin/gl32triangle.exe" "$seconds" 640 480 >"$work/minimal" 2>/dev/null
  "$ORVANTA_WINE" "$bin/gl3demobench.exe" 2 "$seconds" 640 480 >"$work/demo" 2>/dev/null
  "$ORVANTA_WINE" "$bin/gl3demobench.exe" 2 "$seconds" 640 480 pin >"$work/pin" 2>/dev/null
  m=$(value "$work/minimal" fps)
  d=$(value "$work/demo" fps)
  n=$(value "$work/pin" fps)
  [[ -n $m && -n $d && -n $n ]] || {
    echo "a run failed" >&2; cat "$work/minimal" "$work/demo" "$work/pin" >&2; exit 1; }
  echo "$m" >>"$work/minimal_fps"
  echo "$d" >>"$work/demo_fps"
  echo "$n" >>"$work/pin_fps"
  value "$work/minimal" cpu_us_per_frame >>"$work/minimal_cpu"
  value "$work/demo" cpu_us_per_frame >>"$work/demo_cpu"
  printf 'run %d: minimal %s fps, %s us/frame (%s), triangle demo %s fps, %s us/frame, with the pre-Vista stopwatch pin %s fps, %s us/frame\n' \
    "$i" "$m" "$(value "$work/minimal" cpu_us_per_frame)" "$(value "$work/minimal" version)" "$d" \
    "$(value "$work/demo" cpu_us_per_frame)" "$n" "$(value "$work/pin" cpu_us_per_frame)"
done
printf 'demo title: %s\n' "$(value "$work/demo" title)"
mm=$(median "$work/minimal_fps")
dm=$(median "$work/demo_fps")
awk -v d="$dm" -v m="$mm" 'BEGIN { printf "median: minimal %.1f fps, triangle demo %.1f fps, ratio %.3f (target >= 1.0)\n", m, d, (m > 0 ? d / m : 0) }'
nm=$(median "$work/pin_fps")
awk -v d="$nm" -v m="$mm" 'BEGIN { printf "median: triangle demo with the pre-Vista stopwatch pin %.1f fps, ratio %.3f\n", d, (m > 0 ? d / m : 0) }'
mc=$(median "$work/minimal_cpu")
dc=$(median "$work/demo_cpu")
awk -v d="$dc" -v m="$mc" 'BEGIN { printf "median processor time per frame: minimal %.1f us, triangle demo %.1f us, ratio %.3f (minimal / demo)\n", m, d, (d > 0 ? m / d : 0) }'

for entry in 1 0; do
  "$ORVANTA_WINE" "$bin/gl3demobench.exe" "$entry" "$seconds" 640 480 >"$work/other" 2>/dev/null
  printf 'entry %d: %s fps (%s)\n' "$entry" "$(value "$work/other" fps)" "$(value "$work/other" title)"
done
