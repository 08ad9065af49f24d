#!/usr/bin/env bash
# A virtual X display without the GLX extension, for the test of orvanta's
# start-up failure when no OpenGL context can be made.
#   xvfb-noglx.sh start DIR   start it; DIR/display holds ":N"
#   xvfb-noglx.sh stop DIR
#   xvfb-noglx.sh run DIR program [args]   run a Windows program in the Wine
#                                          session of ORVANTA_WINE_SESSION on it
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?state directory}
mkdir -p "$dir"
case "$cmd" in
  start)
    # Xvfb picks a free display itself (-displayfd): no race with other displays.
    rm -f "$dir/display.fd"
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -extension GLX \
      3>"$dir/display.fd" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 1 100); do
      n=$(tr -dc '0-9' <"$dir/display.fd" 2>/dev/null || true)
      if [[ -n $n ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        # A window manager, as on the session's display: the prefix's windows
        # are managed, and Wine waits for its answers.
        DISPLAY=":$n" setsid openbox --sm-disable </dev/null >"$dir/wm.log" 2>&1 &
        echo $! >"$dir/wm.pid"
        for _ in $(seq 1 100); do
          DISPLAY=":$n" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
          sleep 0.1
        done
        echo ":$n" >"$dir/display"
        echo "xvfb-noglx: display :$n"
        exit 0
      fi
      sleep 0.1
    done
    echo "xvfb-noglx: Xvfb did not start (see $dir/xvfb.log)" >&2
    exit 1
    ;;
  stop)
    if [[ -f $dir/wm.pid ]]; then
      kill "$(cat "$dir/wm.pid")" 2>/dev/null || true
      rm -f "$dir/wm.pid"
    fi
    if [[ -f $dir/xvfb.pid ]]; then
      kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
      rm -f "$dir/xvfb.pid" "$dir/display"
    fi
    echo "xvfb-noglx: stopped"
    ;;
  run)
    shift 2
    ORVANTA_DISPLAY=$(cat "$dir/display")
    export ORVANTA_DISPLAY
    exec "$(dirname "$0")/wine-run.sh" "$@"
    ;;
  *)
    echo "usage: xvfb-noglx.sh start|stop|run DIR ..." >&2
    exit 2
    ;;
esac
