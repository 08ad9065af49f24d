#!/usr/bin/env bash
# Checks of a release package made by CPack (cmake/Packaging.cmake). Each mode
# unpacks the zip into a fresh folder under /tmp, outside the build tree.
#
#   package_test.sh contents ZIP SOURCE_DIR EXE...
#       the zip is newer than the programs it packs (EXE...: the build's own),
#       holds exactly the three programs, README.txt and the files of the
#       source tree's media/ (byte for byte), and no packed file names the
#       source or build tree
#   package_test.sh imports ZIP OBJDUMP
#       the three programs import Windows' own DLLs only (the list below)
#   package_test.sh run ZIP RUNNER_EXE WINE_RUN
#       from the unpacked folder, under the Wine session named by
#       ORVANTA_WINE_SESSION: karvexinfo runs and reports, and RUNNER_EXE
#       (package_run_test.cpp) starts the monitor there and closes it
set -uo pipefail

mode=${1:?mode: contents, imports or run}
zip=${2:?zip}
shift 2

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
finish() {
  if [[ $failures -eq 0 ]]; then echo "package $mode: ok"; exit 0; fi
  echo "package $mode: $failures failure(s)"
  exit 1
}

name=$(basename "$zip" .zip)
programs=(orvanta.exe gpu.exe karvexinfo.exe)

if [[ ! -f $zip ]]; then
  echo "FAIL: no $zip: make it after building (cpack --preset win32|win64, or cpack -G ZIP in the build folder)"
  exit 1
fi

work=$(mktemp -d /tmp/orvanta-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && cmake -E tar xf "$zip"); then
  echo "FAIL: $zip does not unpack"
  exit 1
fi
top=$work/$name
echo "unpacked into $top"

case "$mode" in
  contents)
    source_dir=${1:?source folder}
    shift
    for exe in "$@"; do
      [[ $zip -nt $exe ]] || fail "$zip is older than $exe: make the package again"
    done
    expected=$work/expected.txt
    actual=$work/actual.txt
    {
      for f in README.txt "${programs[@]}"; do echo "$name/$f"; done
      (cd "$source_dir/media" && find . -type f | sed "s|^\./|$name/media/|")
    } | LC_ALL=C sort >"$expected"
    cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort >"$actual"
    if diff -u "$expected" "$actual"; then
      echo "ok: $(wc -l <"$actual") files, exactly the expected ones"
    else
      fail "the zip's files differ from the expected set (- expected, + packed)"
    fi
    cmp -s "$source_dir/packaging/README.txt" "$top/README.txt" || fail "README.txt is not packaging/README.txt"
    while IFS= read -r f; do
      cmp -s "$source_dir/media/$f" "$top/media/$f" || fail "media/$f differs from the source tree's"
    done < <(cd "$source_dir/media" && find . -type f | sed 's|^\./||')
    # A program that names the source or build tree would look for something
    # there on the user's machine.
    if hits=$(grep -rlaF -e "$source_dir" "$top"); then
      fail "packed files name the source tree $source_dir: ${hits//$'\n'/ }"
    else
      echo "ok: no packed file names $source_dir"
    fi
    ;;

  imports)
    objdump=${1:?objdump}
    # Windows' own DLLs (lower case). Anything else (libstdc++-6.dll,
    # libgcc_s_*.dll, libwinpthread-1.dll, glew32.dll, a vendor library) would
    # be missing on a user's machine.
    allowed=(advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll
             oleaut32.dll opengl32.dll shell32.dll user32.dll version.dll ws2_32.dll)
    for p in "${programs[@]}"; do
      dlls=$("$objdump" -p "$top/$p" | awk '/^\tDLL Name: / { print tolower($3) }' | sort -u)
      if [[ -z $dlls ]]; then
        fail "$p: objdump shows no imported DLL"
        continue
      fi
      echo "$p imports: $(tr '\n' ' ' <<<"$dlls")"
      for d in $dlls; do
        [[ " ${allowed[*]} " == *" $d "* ]] || fail "$p imports $d, which is not a Windows DLL"
      done
    done
    ;;

  run)
    runner=${1:?runner exe}
    wine_run=${2:?wine-run.sh}
    session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
    [[ -f $session/env ]] || { echo "FAIL: no Wine session in $session"; exit 1; }
    # Nothing but Windows' folders on the programs' search path.
    unset WINEPATH

    out=$work/karvexinfo.txt
    (cd "$top" && timeout 120 "$wine_run" karvexinfo.exe --no-cpu-clock --no-directx) | tr -d '\r' >"$out"
    rc=${PIPESTATUS[0]}
    if [[ $rc -ne 0 ]]; then
      fail "karvexinfo.exe from the package exited with $rc:"
      head -n 20 "$out"
    fi
    grep -qx 'karvex.initialize: ok' "$out" && echo "ok: karvexinfo.exe: karvex.initialize: ok" ||
      fail "karvexinfo.exe did not report 'karvex.initialize: ok'"
    grep -q '^os.name: Windows ' "$out" && echo "ok: karvexinfo.exe: $(grep -m1 '^os.name: ' "$out")" ||
      fail "karvexinfo.exe did not name the system"

    # The monitor, started and closed by the runner in the package's folder.
    windows_top="Z:${top//\//\\}"
    (cd "$top" && ORVANTA_PACKAGE_DIR=$windows_top timeout 150 "$wine_run" "$runner") ||
      fail "the monitor did not run from the package (see above)"
    ;;

  *)
    echo "usage: package_test.sh contents|imports|run ZIP ..." >&2
    exit 2
    ;;
esac
finish
