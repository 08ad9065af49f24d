#!/usr/bin/env bash
# Sets up the machine, builds the programs and starts them under Wine, on a
# virtual display when the machine has none.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [[ $(id -u) -eq 0 ]]; then bash scripts/setup.sh; else sudo bash scripts/setup.sh; fi

# The product is the 32-bit build; a machine that cannot run 32-bit programs
# (the same check as the win32 build's tests) gets the 64-bit one.
if why=$(bash scripts/wine-runs-32bit.sh); then preset=win32; else
  preset=win64
  echo "run: this machine cannot run 32-bit programs ($why); building and starting the 64-bit build"
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
build=build/$preset

# Absolute paths: the program runs from its own folder, and the session is
# stopped (its X server, window manager and wineserver) from there.
session=$root/$build/run-session
"$root/scripts/wine-session.sh" start "$session" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$session" >/dev/null' EXIT
export ORVANTA_WINE_SESSION=$session
# shellcheck disable=SC1091
source "$session/env"
echo "run: display $DISPLAY"
program=${1:-orvanta.exe}
shift || true
cd "$build/bin"
"$ORVANTA_WINE" "$program" "$@"
