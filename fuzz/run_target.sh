#!/usr/bin/env bash
# Runs one fuzz target over a fresh work corpus seeded from the committed one:
#   run_target.sh BINARY SEED_DIR WORK_DIR [libFuzzer options...]
# The seed folder is only read; new inputs go to WORK_DIR/corpus and crash,
# leak or timeout inputs to WORK_DIR/artifacts. Exit status is libFuzzer's
# (non-zero on any crash or sanitizer report).
set -euo pipefail
binary=$1 seeds=$2 work=$3
shift 3
[[ -d $seeds ]] || { echo "no seed folder $seeds" >&2; exit 2; }
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
exec "$binary" -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@" "$work/corpus" "$seeds"
