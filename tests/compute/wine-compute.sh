#!/usr/bin/env bash
# Runs a Windows test program of the compute information under the Wine
# session named by ORVANTA_WINE_SESSION (see scripts/wine-session.sh).
#   wine-compute.sh MODE PROGRAM [ARGS...]
# MODE: doubles  Wine loads a native OpenCL.dll found before its own
#                (WINEDLLOVERRIDES opencl=n,b; the program and every program
#                it starts, since Wine reads the variable from the Linux
#                environment only)
#       clinfo   clinfo's view of the machine (clinfo --raw) in a file named
#                by ORVANTA_CLINFO_RAW, to compare with
#       plain    nothing more
set -uo pipefail
mode=${1:?doubles, clinfo or plain}
shift
session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
if [[ ! -f $session/env ]]; then
  echo "wine-compute: no Wine session in $session (run wine-session.sh start first)" >&2
  exit 1
fi
# shellcheck disable=SC1091
source "$session/env"
case "$mode" in
  doubles)
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}opencl=n,b"
    ;;
  clinfo)
    raw=$(mktemp /tmp/orvanta-clinfo.XXXXXX)
    trap 'rm -f "$raw"' EXIT
    if ! clinfo --raw >"$raw" 2>/dev/null; then
      echo "wine-compute: clinfo failed" >&2
      exit 1
    fi
    export ORVANTA_CLINFO_RAW=$raw
    ;;
  plain) ;;
  *)
    echo "wine-compute: unknown mode $mode" >&2
    exit 2
    ;;
esac
"${ORVANTA_WINE:-wine}" "$@" 2>&1
