#!/usr/bin/env bash
# OpenGL probe benchmark: runs karvexinfo (library initialisation with the
# OpenGL probe, no CPU clock) and wglminimal (one window, one WGL context and
# the extension lists) side by side under Wine, several times, and prints the
# medians and their ratio. The probe's target: at most 1.5 times the minimal
# program.
#   scripts/opengl-benchmark.sh [RUNS]        (default 11)
# The machine should be otherwise idle: Wine and llvmpipe times follow the load.
# Uses the Wine session named by ORVANTA_WINE_SESSION, else the win64 build's
# session (started here, and stopped again, when it is not running).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-11}
bin=build/win64/bin
for exe in karvexinfo.exe wglminimal.exe; do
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
stop_session() { [[ -n $started ]] && scripts/wine-session.sh stop "$session" >/dev/null; true; }
trap stop_session EXIT

work=$(mktemp -d)
trap 'rm -rf "$work"; stop_session' EXIT

value() { awk -v l="$2: " 'index($0, l) == 1 { print substr($0, length(l) + 1); exit }' "$1"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# shellcheck source=scripts/bench-lib.sh
source scripts/bench-lib.sh

# One warm-up run of each, so that the first run's disk reads count for neither.
"$ORVANTA_WINE" "$bin/wglminimal.exe" >/dev/null 2>&1 || true
"$ORVANTA_WINE" "$bin/karvexinfo.exe" --no-cpu-clock >/dev/null 2>&1 || true

for i in $(seq 1 "$runs"); do
  t0=$(now_ms)
  "$ORVANTA_WINE" "$bin/karvexinfo.exe" --no-cpu-clock --timings | tr -d '\r' >"$work/probe"
  t1=$(now_ms)
  "$ORVANTA_WINE" "$bin/wglminimal.exe" | tr -d '\r' >"$work/minimal"
  t2=$(now_ms)
  [[ $(value "$work/probe" karvex.initialize) == ok ]] || { echo "karvexinfo failed" >&2; exit 1; }
  [[ $(value "$work/minimal" minimal.context) == ok ]] || { echo "wglminimal failed" >&2; exit 1; }
  for key in initialize_ms detection_ms msaa_probe_ms context_ms caps_ms probe_ms rest_ms; do
    value "$work/probe" "timing.$key" >>"$work/$key"
  done
  value "$work/minimal" minimal.total_ms >>"$work/minimal_ms"
  awk -v a="$(value "$work/probe" timing.initialize_ms)" -v b="$(value "$work/minimal" minimal.total_ms)" \
    'BEGIN { printf "%.3f\n", (b > 0 ? a / b : 0) }' >>"$work/pair_ratio"
  echo $((t1 - t0)) >>"$work/probe_wall"
  echo $((t2 - t1)) >>"$work/minimal_wall"
  printf 'run %d: initialize %s ms (probe %s), minimal %s ms; processes %s / %s ms\n' "$i" \
    "$(value "$work/probe" timing.initialize_ms)" "$(value "$work/probe" timing.probe_ms)" \
    "$(value "$work/minimal" minimal.total_ms)" "$((t1 - t0))" "$((t2 - t1))"
done

m() { median <"$work/$1"; }
echo
echo "medians of $runs runs (ms):"
printf '  karvex initialize        %8s\n' "$(m initialize_ms)"
printf '    hardware detection     %8s\n' "$(m detection_ms)"
printf '    multisample probe      %8s\n' "$(m msaa_probe_ms)"
printf '    context creation       %8s\n' "$(m context_ms)"
printf '    capability reading     %8s\n' "$(m caps_ms)"
printf '    rest (hidden window)   %8s\n' "$(m rest_ms)"
printf '  minimal WGL program      %8s\n' "$(m minimal_ms)"
printf '  karvexinfo process       %8s\n' "$(m probe_wall)"
printf '  wglminimal process       %8s\n' "$(m minimal_wall)"
ratio=$(awk -v a="$(m initialize_ms)" -v b="$(m minimal_ms)" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
wall=$(awk -v a="$(m probe_wall)" -v b="$(m minimal_wall)" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
echo "ratio initialize / minimal: $ratio (target at most 1.5)"
echo "median of the per-run ratios: $(m pair_ratio)"
echo "ratio of the whole processes: $wall"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' && echo "target met: yes" || echo "target met: no"
