#!/usr/bin/env bash
# Runs the JSON report's Wine test, then checks every document it kept
# (report_json_files/*.json beside the test program) against the published
# schema with python3-jsonschema; at least one must be there.
#   report_json_check.sh <source dir> <wine-run.sh> <test program> [test arguments...]
set -uo pipefail
src=$1
run=$2
exe=$3
shift 3
dir=$(dirname "$exe")/report_json_files
rm -rf "$dir"
"$run" "$exe" "$@"
rc=$?
[[ $rc -ne 0 ]] && exit "$rc"
shopt -s nullglob
files=("$dir"/*.json)
if [[ ${#files[@]} -eq 0 ]]; then
  echo "report_json_check: FAILED: no JSON document was written into $dir"
  exit 1
fi
status=0
for f in "${files[@]}"; do
  if python3 "$src/tests/support/validate_report_json.py" "$src/docs/report.schema.json" "$f"; then
    echo "report_json_check: $(basename "$f") is valid ($(stat -c %s "$f") bytes)"
  else
    echo "report_json_check: FAILED: $(basename "$f") is not valid against the schema"
    status=1
  fi
done
exit "$status"
