#!/usr/bin/env bash
# Benchmark of the GPU monitor under Wine (win64 build): CPU time per second
# over a measuring window, and memory, handle and thread counts over a soak run.
#
#   scripts/gpu-benchmark.sh [--cpu-seconds N] [--soak-seconds N] [--interval N]
#                            [--scenario FILE] [--detailed] [--log] [--alert-temp C]
#
# --scenario runs the copy of the monitor that sits next to the vendor-library
# test doubles (build/win64/tests-gpu) with ORVANTA_SCENARIO set to FILE, for
# example tests/e2e/gpu-scenarios/gpu-two.ini (two simulated GPUs); without it
# the monitor in bin/ sees this machine (no supported GPU).
# --log makes the monitor write its sensor log (/log_csv) to
# build/win64/gpu-benchmark-log.csv (made anew); the rows written are counted
# at the end. Compare a run with and without it for the cost of logging:
#   scripts/gpu-benchmark.sh --scenario tests/e2e/gpu-scenarios/gpu-two.ini --soak-seconds 0 --log
# --alert-temp C turns the temperature alert on (/alert_temp=C).
# Uses the Wine session of the win64 build (build/win64/wine-session), starting
# it when needed. Not part of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."

cpu_seconds=60
soak_seconds=600
interval=30
scenario=""
log=""
args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --cpu-seconds) cpu_seconds=$2; shift 2 ;;
    --soak-seconds) soak_seconds=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    --scenario) scenario=$(realpath "$2"); shift 2 ;;
    --detailed) args+=(/detailed_view); shift ;;
    --log) log=build/win64/gpu-benchmark-log.csv; shift ;;
    --alert-temp) args+=("/alert_temp=$2"); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

bin=build/win64/bin
[[ -x $bin/gpu.exe && -x $bin/gpu_bench_sampler.exe ]] || {
  echo "build the win64 preset first (cmake --build --preset win64)" >&2; exit 1; }
session=build/win64/wine-session
# A session this script starts is stopped when it ends; one already running
# (a test run's) is left running.
started=""
if ! scripts/wine-session.sh running "$session"; then
  scripts/wine-session.sh start "$session" >/dev/null
  started=1
fi
stop_session() { [[ -n $started ]] && scripts/wine-session.sh stop "$session" >/dev/null; true; }
trap stop_session EXIT
# shellcheck disable=SC1091
source "$session/env"
exe=$bin/gpu.exe
if [[ -n $log ]]; then
  rm -f "$log"
  args+=("/log_csv=Z:$(realpath -m "$log")")
fi
if [[ -n $scenario ]]; then
  export ORVANTA_SCENARIO="Z:$scenario"
  exe=build/win64/tests-gpu/gpu.exe
fi

ticks=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks (fields after the command name).
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
status_field() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# The wineserver of this prefix does part of the monitor's work (messages, timers).
wineserver_pid() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/exe" 2>/dev/null) == */wineserver* ]] || continue
    if tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      basename "$p"; return 0
    fi
  done
  return 1
}

# Wine starts a program given by a Linux path through start.exe, which runs
# the program as another process: the monitor is the gpu.exe process of this
# prefix started after the launcher.
monitor_pid() {
  local p
  for p in /proc/[0-9]*; do
    [[ ${p#/proc/} -ge $1 ]] || continue
    [[ $(readlink "$p/exe" 2>/dev/null) == */wine* ]] || continue
    tr '\0' '\n' <"$p/cmdline" 2>/dev/null | head -n 1 | grep -qi 'gpu\.exe$' || continue
    if tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      basename "$p"; return 0
    fi
  done
  return 1
}

"$ORVANTA_WINE" "$exe" "${args[@]}" </dev/null >/dev/null 2>&1 &
launcher=$!
pid=$launcher
trap 'kill "$pid" "$launcher" 2>/dev/null || true; stop_session' EXIT
sleep 10  # start-up and the first passes are not measured
pid=$(monitor_pid "$launcher") || { echo "no gpu.exe process found" >&2; exit 1; }
server=$(wineserver_pid || true)

echo "== CPU over ${cpu_seconds} s (monitor pid $pid${scenario:+, scenario $scenario}${log:+, logging to $log})"
c0=$(cpu_ticks "$pid"); s0=${server:+$(cpu_ticks "$server")}; t0=$(date +%s.%N)
sleep "$cpu_seconds"
c1=$(cpu_ticks "$pid"); s1=${server:+$(cpu_ticks "$server")}; t1=$(date +%s.%N)
awk -v a="$c0" -v b="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
  'BEGIN { ms = (b - a) * 1000 / hz; s = t1 - t0;
           printf "monitor: %.0f ms CPU in %.1f s = %.2f ms/s (%.3f%% of one core)\n", ms, s, ms / s, ms / s / 10 }'
if [[ -n $server ]]; then
  awk -v a="$s0" -v b="$s1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
    'BEGIN { ms = (b - a) * 1000 / hz; s = t1 - t0;
             printf "wineserver: %.0f ms CPU in %.1f s = %.2f ms/s\n", ms, s, ms / s }'
fi

if [[ -n $log ]]; then
  # Header and one row per GPU and pass so far.
  echo "sensor log: $(($(wc -l <"$log") - 1)) rows, $(wc -c <"$log") bytes"
fi

if [[ $soak_seconds -gt 0 ]]; then
  echo "== soak over ${soak_seconds} s, every ${interval} s"
  inspector=""
  [[ -f $bin/gpu_window_reader.dll ]] && inspector=$bin/gpu_window_reader.dll
  "$ORVANTA_WINE" "$bin/gpu_bench_sampler.exe" "$soak_seconds" "$interval" $inspector | tr -d '\r' &
  sampler=$!
  for ((t = 0; t <= soak_seconds; t += interval)); do
    echo "t: $t linux_rss_kb: $(status_field "$pid" VmRSS) threads: $(status_field "$pid" Threads) fds: $(ls "/proc/$pid/fd" | wc -l) cpu_ticks: $(cpu_ticks "$pid")"
    [[ $t -lt $soak_seconds ]] && sleep "$interval"
  done
  wait "$sampler" || true
fi
