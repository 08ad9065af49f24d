#!/usr/bin/env bash
# Starts or stops the Wine session of a test run: a prefix inside the build
# tree, a persistent wineserver and, when no display is reachable, an Xvfb
# with a window manager (openbox), as every user's desktop has one.
#   wine-session.sh start DIR   create DIR/prefix if needed, give it back the
#                               registry it had when it was made, write DIR/env
#   wine-session.sh stop DIR    stop the wineserver, and the Xvfb and window
#                               manager started here
#   wine-session.sh running DIR true when DIR's session is up (its display answers)
set -euo pipefail

cmd=${1:?start, stop or running}
dir=${2:?session directory}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
prefix=$dir/prefix
envfile=$dir/env
# The registry of the freshly made prefix, and the Wine version that made it.
pristine=$dir/pristine-registry
registry_files=(system.reg user.reg userdef.reg)

display_works() {
  [[ -n "${1:-}" ]] && DISPLAY=$1 xdpyinfo >/dev/null 2>&1
}

# Xvfb picks a free display itself (-displayfd), so sessions started at the
# same moment never race for one.
start_xvfb() {
  local n=""
  rm -f "$dir/xvfb.display"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" \
    3>"$dir/xvfb.display" </dev/null >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 1 100); do
    n=$(tr -dc '0-9' <"$dir/xvfb.display" 2>/dev/null || true)
    if [[ -n $n ]] && display_works ":$n"; then
      echo ":$n"
      return 0
    fi
    sleep 0.1
  done
  echo "wine-session: Xvfb did not start (see $dir/xvfb.log)" >&2
  return 1
}

# True when a window manager runs on display $1: it names its check window
# on the root window (EWMH), and that window exists.
wm_runs() {
  local check
  check=$(DISPLAY=$1 xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
    grep -o '0x[0-9a-f]*' | head -n 1) || return 1
  [[ -n $check ]] && DISPLAY=$1 xprop -id "$check" -notype _NET_WM_NAME >/dev/null 2>&1
}

# Starts openbox on the session's own display and waits until it manages it.
# Wine then gets the window manager's answers it waits for when a managed
# window is shown, hidden or destroyed. No session manager, no autostart.
start_wm() {
  local display=$1
  wm_runs "$display" && return 0
  DISPLAY=$display setsid openbox --sm-disable </dev/null >"$dir/wm.log" 2>&1 &
  echo $! >"$dir/wm.pid"
  for _ in $(seq 1 100); do
    wm_runs "$display" && return 0
    sleep 0.1
  done
  # The tests still run without one (Wine then waits for answers that do not
  # come, which makes them slower): a warning, not a failed session.
  echo "wine-session: warning: no window manager answers on $display after 10 s (see $dir/wm.log)" >&2
  return 0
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

prefix_settings="managed windows"

session_display() {
  [[ -f $envfile ]] && (source "$envfile" && display_works "$DISPLAY" && echo "$DISPLAY")
}

case "$cmd" in
  running)
    session_display >/dev/null
    ;;
  start)
    own_display=""
    if display_works "${DISPLAY:-}"; then
      display=$DISPLAY
    elif display=$(session_display); then
      # This session's own Xvfb is still up (started by an earlier run): reuse it.
      [[ -f $dir/xvfb.pid ]] && own_display=1
    else
      display=$(start_xvfb)
      own_display=1
    fi
    # The session's own Xvfb gets its window manager (again, when it has
    # stopped); a display that was given is left as it is.
    [[ -n $own_display ]] && start_wm "$display"
    export DISPLAY=$display WINEPREFIX=$prefix WINEDEBUG=-all
    # No Mono or Gecko installers: the programs need neither, and there is no network.
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    # Whatever still runs in the prefix (a server and programs left by a run
    # that was cut short) ends first: it holds the registry in memory.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    # The Wine version and the prefix's own settings: a prefix made by another
    # Wine, or with other settings, is made again.
    wine_version="$("$wine_cmd" --version 2>/dev/null || true); $prefix_settings"
    if [[ ! -f $prefix/system.reg || ! -f $pristine/wine-version ||
          $(cat "$pristine/wine-version" 2>/dev/null) != "$wine_version" ]]; then
      # A new prefix (also when one from before a Wine update, or one without
      # a saved registry, is found): its registry is saved as made.
      rm -rf "$prefix" "$pristine"
      WINEARCH=win64 "$wine_cmd" wineboot -i >"$dir/wineboot.log" 2>&1
      wineserver -w
      # Every program's windows are managed by the display's window manager,
      # as on a desktop (Wine's default, written out so the prefix says so).
      "$wine_cmd" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d Y /f \
        >>"$dir/wineboot.log" 2>&1
      wineserver -w
      mkdir -p "$pristine"
      for f in "${registry_files[@]}"; do cp "$prefix/$f" "$pristine/$f"; done
      echo "$wine_version" >"$pristine/wine-version"
    else
      # Tests change the registry (the display adapter's identity, the PhysX
      # key, driver keys, Windows versions per program) and undo it when they
      # end; one that crashed or timed out did not. Every session starts from
      # the registry the prefix was made with.
      for f in "${registry_files[@]}"; do cp "$pristine/$f" "$prefix/$f"; done
    fi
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
    if [[ -f $dir/wm.pid ]]; then
      kill "$(cat "$dir/wm.pid")" 2>/dev/null || true
      rm -f "$dir/wm.pid"
    fi
    if [[ -f $dir/xvfb.pid ]]; then
      kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
      rm -f "$dir/xvfb.pid"
    fi
    rm -f "$envfile"
    echo "wine-session: stopped"
    ;;
  *)
    echo "usage: wine-session.sh start|stop|running DIR" >&2
    exit 2
    ;;
esac
