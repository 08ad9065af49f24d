#!/usr/bin/env bash
# Runs the full report's Wine test, then has libxml2's xmllint judge every
# XML file it exported (report_files/ beside the test program); at least one
# must be there.
#   report_xml_check.sh <wine-run.sh> <test program> [test arguments...]
set -uo pipefail
run=$1
exe=$2
shift 2
dir=$(dirname "$exe")/report_files
rm -rf "$dir"
"$run" "$exe" "$@"
rc=$?
[[ $rc -ne 0 ]] && exit "$rc"
status=0
shopt -s nullglob
files=("$dir"/*.xml)
if [[ ${#files[@]} -eq 0 ]]; then
  echo "report_xml_check: FAILED: no XML file was exported into $dir"
  exit 1
fi
for f in "${files[@]}"; do
  if [[ ! -s $f ]]; then
    echo "report_xml_check: FAILED: $(basename "$f") is empty"
    status=1
  elif xmllint --noout "$f"; then
    echo "report_xml_check: $(basename "$f") is well-formed ($(stat -c %s "$f") bytes)"
  else
    echo "report_xml_check: FAILED: $(basename "$f") is not well-formed"
    status=1
  fi
done
exit "$status"
