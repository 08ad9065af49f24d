#!/usr/bin/env bash
# Runs a Windows test program of the Wine session on a display of its own
# without GLX, where no OpenGL context can be made: the monitor's library
# initialisation then fails. Sets BRONTIDE_E2E_NO_GLX=1 for the test.
set -euo pipefail
session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
# shellcheck disable=SC1091
source "$session/env"
n=120
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
setsid Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp -extension GLX </dev/null >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=":$n" BRONTIDE_E2E_NO_GLX=1
"${ORVANTA_WINE:-wine}" "$@"
