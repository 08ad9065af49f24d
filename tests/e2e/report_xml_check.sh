#!/usr/bin/env bash
# Runs the full report's Wine test, then has libxml2's xmllint judge every
# XML file it exported (report_files/ beside the test program).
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
for name in dialog.xml cli.xml; do
  if [[ ! -s $dir/$name ]]; then
    echo "report_xml_check: FAILED: $dir/$name was not exported"
    status=1
  elif xmllint --noout "$dir/$name"; then
    echo "report_xml_check: $name is well-formed ($(stat -c %s "$dir/$name") bytes)"
  else
    echo "report_xml_check: FAILED: $name is not well-formed"
    status=1
  fi
done
exit "$status"
