#!/usr/bin/env bash
# Start-up benchmark: orvanta's time to the first paint of its main dialog
# (less the one-second CPU clock measurement) against a program that only
# creates a WGL context and reads the extension lists, side by side, under
# Wine with no vendor library.   scripts/bench-startup.sh [rounds]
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
# One unmeasured start of each program warms Wine's caches.
(cd build/win64/bin && "$ORVANTA_WINE" startbench.exe 1 >/dev/null)
(cd build/win64/bin && "$ORVANTA_WINE" startbench.exe "$rounds")
