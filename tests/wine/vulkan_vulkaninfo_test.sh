#!/usr/bin/env bash
# The Vulkan probe against the host's own view of the same device: karvexinfo
# under Wine (winevulkan on the host's loader and lavapipe) must report what
# the native vulkaninfo --json reports.
#   vulkan_vulkaninfo_test.sh MODE KARVEXINFO_EXE
# MODE: compare    name, type, versions, IDs, every limit and feature, extensions
#       no-loader  vulkan-1 disabled by WINEDLLOVERRIDES: no device, a reason,
#                  and every other line as with the loader
# The Wine session is named by ORVANTA_WINE_SESSION (see scripts/wine-session.sh).
set -uo pipefail

mode=${1:?mode}
exe=${2:?karvexinfo.exe}
here=$(cd "$(dirname "$0")" && pwd)
session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
# shellcheck disable=SC1091
source "$session/env"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

probe() {  # out [VAR=value ...]
  local out=$1
  shift
  timeout 120 env "$@" "$ORVANTA_WINE" "$exe" --no-cpu-clock --no-directx 2>"$out.err" |
    tr -d '\r' >"$out"
  local rc=${PIPESTATUS[0]}
  [[ $rc -eq 0 ]] || fail "karvexinfo exited with $rc ($*)"
}
value() { awk -v l="$2: " 'index($0, l) == 1 { print substr($0, length(l) + 1); exit }' "$1"; }

case $mode in
  compare)
    mkdir -p "$work/xdg" && chmod 700 "$work/xdg"
    if ! XDG_RUNTIME_DIR=$work/xdg vulkaninfo --json -o "$work/native.json" >"$work/native.log" 2>&1 ||
       [[ ! -s $work/native.json ]]; then
      cat "$work/native.log"
      echo "FAIL: the native vulkaninfo gave no profile"
      exit 1
    fi
    probe "$work/karvexinfo.txt"
    python3 "$here/vulkan_vulkaninfo_compare.py" "$work/karvexinfo.txt" "$work/native.json" ||
      failures=$((failures + 1))
    count=$(value "$work/karvexinfo.txt" vulkan.device_count)
    [[ $count == 1 ]] || fail "device count $count, expected lavapipe alone"
    [[ -n $(value "$work/karvexinfo.txt" vulkan.instance_version) ]] || fail "no instance version"
    ;;
  no-loader)
    probe "$work/with.txt"
    probe "$work/without.txt" WINEDLLOVERRIDES=vulkan-1=d
    [[ $(value "$work/with.txt" vulkan.device_count) -ge 1 ]] || fail "no device with the loader"
    [[ $(value "$work/without.txt" vulkan.device_count) == 0 ]] || fail "a device without the loader"
    status=$(value "$work/without.txt" vulkan.status)
    [[ $status == "vulkan-1.dll not found" ]] || fail "status without the loader: '$status'"
    if grep -q '^vulkan\.device[0-9]' "$work/without.txt"; then fail "device lines without the loader"; fi
    # Everything else is the same with and without Vulkan.
    grep -v '^vulkan\.' "$work/with.txt" >"$work/with.rest"
    grep -v '^vulkan\.' "$work/without.txt" >"$work/without.rest"
    if ! diff "$work/with.rest" "$work/without.rest"; then fail "other lines changed without Vulkan"; fi
    [[ $(wc -l <"$work/with.rest") -gt 20 ]] || fail "too few other lines to compare"
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
[[ $failures -eq 0 ]] && echo "PASS" || echo "$failures failure(s)"
[[ $failures -eq 0 ]]
