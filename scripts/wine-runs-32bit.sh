#!/usr/bin/env bash
# Exits 0 when this machine runs 32-bit Windows programs under Wine, 1 when it
# does not (with the reason on standard output).
#
# Some kernels cannot run 32-bit code at all (ia32 emulation off: Wine's 32-bit
# loader does not even start), and on others the loader starts but a 32-bit
# program still cannot run (no LDT for its segments, a broken 32-bit Wine).
# `wine --version` only shows the first, so this builds a small i686 console
# program and runs it in a throwaway 32-bit prefix: only its own output counts.
# About 5 s. Used by the CMake configuration of the win32 build and by run.sh.
set -uo pipefail

loader=/usr/lib/wine/wine
compiler=${ORVANTA_I686_CC:-i686-w64-mingw32-gcc-posix}

if ! "$loader" --version >/dev/null 2>&1; then
  echo "Wine's 32-bit loader does not start"
  exit 1
fi
if ! command -v "$compiler" >/dev/null; then
  echo "no $compiler to build the probe"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-run32.XXXXXX")
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1
  WINEPREFIX=$work/prefix wineserver -w >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/probe.c" <<'C'
#include <stdio.h>
int main(void) {
  printf("32-bit probe: pointer %u bytes\n", (unsigned)sizeof(void*));
  return 0;
}
C
if ! "$compiler" -O1 -s -o "$work/probe.exe" "$work/probe.c" >"$work/cc.log" 2>&1; then
  echo "the probe does not compile: $(head -n 1 "$work/cc.log")"
  exit 1
fi

# No display is needed for a console program; no Mono or Gecko installers.
out=$(env -u DISPLAY WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree=;mshtml=" timeout 120 "$loader" "$work/probe.exe" 2>/dev/null | tr -d '\r')
if [[ $out == "32-bit probe: pointer 4 bytes" ]]; then
  exit 0
fi
echo "a 32-bit program does not run under Wine (it printed: '${out:0:200}')"
exit 1
