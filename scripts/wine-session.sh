#!/usr/bin/env bash
# Starts or stops the Wine session of a test run: a prefix inside the build
# tree, a persistent wineserver and, when no display is reachable, an Xvfb.
#   wine-session.sh start DIR   create DIR/prefix if needed, write DIR/env
#   wine-session.sh stop DIR    stop the wineserver and the Xvfb started here
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?session directory}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
prefix=$dir/prefix
envfile=$dir/env

display_works() {
  [[ -n "${1:-}" ]] && DISPLAY=$1 xdpyinfo >/dev/null 2>&1
}

# First free display number from 90 up.
free_display() {
  local n=90
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  echo $n
}

start_xvfb() {
  local n
  n=$(free_display)
  setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp "$@" </dev/null >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 1 100); do
    if display_works ":$n"; then
      echo ":$n"
      return 0
    fi
    sleep 0.1
  done
  echo "wine-session: Xvfb :$n did not start" >&2
  return 1
}

# Debian's "wine" starts the 32-bit loader first; on a kernel without 32-bit
# support only the 64-bit loader can run (it still runs 64-bit programs).
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  wine_cmd=wine
  loader_env=""
else
  wine_cmd=/usr/lib/wine/wine64
  loader_env="export WINELOADER=/usr/lib/wine/wine64"
  export WINELOADER=/usr/lib/wine/wine64
fi

case "$cmd" in
  start)
    if display_works "${DISPLAY:-}"; then
      display=$DISPLAY
    else
      display=$(start_xvfb)
    fi
    export DISPLAY=$display WINEPREFIX=$prefix WINEDEBUG=-all
    # No Mono or Gecko installers: the programs need neither, and there is no network.
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    if [[ ! -f $prefix/system.reg ]]; then
      WINEARCH=win64 "$wine_cmd" wineboot -i >"$dir/wineboot.log" 2>&1
      wineserver -w
    fi
    # A server left from a previous run of this prefix may still be running
    # (or shutting down): reuse it rather than fail.
    setsid wineserver -p </dev/null >/dev/null 2>&1 || true
    # Start Wine's own services now, detached from any test's output: a
    # service started by a test would hold the test runner's pipe open.
    setsid "$wine_cmd" wineboot </dev/null >>"$dir/wineboot.log" 2>&1
    cat >"$envfile" <<ENV
export DISPLAY=$display
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
export ORVANTA_WINE=$wine_cmd
$loader_env
ENV
    echo "wine-session: prefix $prefix, display $display"
    ;;
  stop)
    if [[ -f $envfile ]]; then
      # shellcheck disable=SC1090
      source "$envfile"
      wineserver -k 2>/dev/null || true
      wineserver -w 2>/dev/null || true
    fi
    if [[ -f $dir/xvfb.pid ]]; then
      kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
      rm -f "$dir/xvfb.pid"
    fi
    echo "wine-session: stopped"
    ;;
  *)
    echo "usage: wine-session.sh start|stop DIR" >&2
    exit 2
    ;;
esac
