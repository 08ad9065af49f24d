#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target for a while:
#   bash scripts/fuzz.sh [seconds] [target...]
# seconds: per target (default 60); targets: names as in fuzz/ (pci_identifier,
# mesh_3ds, ...), default all. Each target keeps a work corpus in
# build/fuzz/long-runs/<name>/corpus, seeded from fuzz/corpus/<name> (only
# read), so a later run goes on from what earlier ones found; crash inputs go
# to build/fuzz/long-runs/<name>/artifacts and the whole output to .../log.
# Prints per target the executions, exec/s and coverage (cov/ft of libFuzzer's
# last status line) and any crash; exits non-zero when a target crashed.
# ORVANTA_FUZZ_OPTIONS adds libFuzzer options (e.g. "-runs=10000000" to stop
# after that many executions, whichever comes first).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "usage: $0 [seconds] [target...]" >&2; exit 2; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${ORVANTA_FUZZ_BUILD_JOBS:-2}" >/dev/null

bin=build/fuzz/fuzz
if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  for f in fuzz/*_fuzz.cpp; do
    n=${f#fuzz/}
    targets+=("${n%_fuzz.cpp}")
  done
fi

status=0
printf '%-16s %12s %9s %7s %8s  %s\n' target executions exec/s cov ft result
for name in "${targets[@]}"; do
  [[ -x $bin/${name}_fuzz && -d fuzz/corpus/$name ]] || { echo "no fuzz target $name" >&2; status=2; continue; }
  work=build/fuzz/long-runs/$name
  mkdir -p "$work/corpus" "$work/artifacts"
  rc=0
  # shellcheck disable=SC2086 # the options are words
  "$bin/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    ${ORVANTA_FUZZ_OPTIONS:-} "$work/corpus" "fuzz/corpus/$name" >"$work/log" 2>&1 || rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -n 1)
  last=$(grep -E '^#[0-9]+.*cov: ' "$work/log" | tail -n 1 || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  if [[ $rc -eq 0 ]]; then
    result=ok
  else
    status=1
    crash=$(sed -n 's/.*Test unit written to //p' "$work/log" | tail -n 1)
    why=$(grep -m1 -E 'check failed|runtime error|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)' "$work/log" || true)
    result="CRASH ${why:-exit $rc} -> ${crash:-see $work/log}"
  fi
  printf '%-16s %12s %9s %7s %8s  %s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
