#!/usr/bin/env bash
# Two documents of karvexinfo --json, the second with an OpenGL extension
# hidden by Mesa (MESA_EXTENSION_OVERRIDE, which has to be in Wine's
# environment from its start), must be valid against the schema and
# compare as exactly that change: "removed NAME" one way, "added NAME" the
# other, exit code 1; a document against itself: nothing, exit code 0.
#   report_json_override.sh <source dir> <karvexinfo.exe> <work folder>
set -uo pipefail
src=$1
info=$2
work=$3
session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
# shellcheck disable=SC1091
source "$session/env"
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "report_json_override: FAILED: $*"
  exit 1
}
# Standard output is the document; Wine's and the drivers' messages go to
# standard error.
wine "$info" --json --no-cpu-clock >"$work/before.json" 2>"$work/before.log" ||
  fail "karvexinfo --json exited with $?"
# An extension no flag of the library and no GL version depends on, that
# Mesa lets the override hide (it cannot hide those it always exposes).
hidden=$(python3 - "$work/before.json" <<'PY'
import json, sys
names = json.load(open(sys.argv[1], encoding="utf-8"))["opengl"]["extensions"]
for c in ("GL_EXT_texture_sRGB_decode", "GL_ATI_texture_mirror_once", "GL_EXT_texture_mirror_clamp"):
    if c in names:
        print(c)
        break
PY
)
[[ -n $hidden ]] || fail "none of the candidate extensions is exposed"
MESA_EXTENSION_OVERRIDE=-$hidden wine "$info" --json --no-cpu-clock >"$work/after.json" 2>"$work/after.log" ||
  fail "karvexinfo --json with the override exited with $?"
python3 "$src/tests/support/validate_report_json.py" "$src/docs/report.schema.json" \
  "$work/before.json" "$work/after.json" || fail "a document is not valid against the schema"

compare() {  # compare A B EXPECTED_CODE EXPECTED_OUTPUT
  local out rc
  out=$(wine "$info" --compare "$(winepath -w "$1")" "$(winepath -w "$2")" 2>/dev/null)
  rc=$?
  [[ $rc -eq $3 ]] || fail "--compare $(basename "$1") $(basename "$2"): exit code $rc, not $3; output: $out"
  [[ $out == "$4" ]] || fail "--compare $(basename "$1") $(basename "$2") printed:
$out
instead of:
$4"
}
compare "$work/before.json" "$work/after.json" 1 "OpenGL extensions
  opengl.extensions: removed $hidden"
compare "$work/after.json" "$work/before.json" 1 "OpenGL extensions
  opengl.extensions: added $hidden"
compare "$work/before.json" "$work/before.json" 0 ""
echo "report_json_override: hiding $hidden compares as exactly that change" \
  "($(stat -c %s "$work/before.json") and $(stat -c %s "$work/after.json") bytes)"
