#!/usr/bin/env bash
# Runs a Windows program under the Wine session named by ORVANTA_WINE_SESSION
# (see wine-session.sh); extra environment comes from the caller, and
# ORVANTA_DISPLAY, when set, is the X display to use instead of the session's.
#
# Standard error is merged into standard output. When Wine exits with an error
# having printed nothing at all, the program never started (every test program
# prints before it does anything else): that launch is reported and tried once
# more, with Wine's error channel on, so a real failure still fails and shows why.
set -uo pipefail
session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
if [[ ! -f $session/env ]]; then
  echo "wine-run: no Wine session in $session (run wine-session.sh start first)" >&2
  exit 1
fi
# shellcheck disable=SC1091
source "$session/env"
if [[ -n ${ORVANTA_DISPLAY:-} ]]; then export DISPLAY=$ORVANTA_DISPLAY; fi
wine=${ORVANTA_WINE:-wine}

out=$(mktemp)
trap 'rm -f "$out"' EXIT

run_once() {
  local start=$EPOCHREALTIME
  "$wine" "$@" 2>&1 | tee "$out"
  local rc=${PIPESTATUS[0]}
  elapsed_ms=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
  return "$rc"
}

run_once "$@"
rc=$?
if [[ $rc -ne 0 && ! -s $out ]]; then
  echo "wine-run: $wine exited with status $rc after ${elapsed_ms} ms without starting $1; trying once more"
  export WINEDEBUG=err+all
  run_once "$@"
  rc=$?
  [[ $rc -ne 0 ]] && echo "wine-run: status $rc again after ${elapsed_ms} ms"
fi
exit "$rc"
