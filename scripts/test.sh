#!/usr/bin/env bash
# Sets up the machine, builds the three builds, the fuzz targets and the
# release packages of the two Windows builds, and runs every test (the fuzz
# build's entries are short fixed runs of each target over its corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

if [[ $(id -u) -eq 0 ]]; then bash scripts/setup.sh; else sudo bash scripts/setup.sh; fi

jobs=${ORVANTA_TEST_JOBS:-$(nproc)}
passed=0
failed=0
status=0
for preset in host fuzz win32 win64; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [[ $preset == win* ]]; then
    echo "=== $preset: release package"
    cpack --preset "$preset" >build/$preset/cpack.log
    ls -l build/$preset/orvanta-*-$preset.zip
  fi
  echo "=== $preset: tests"
  log=build/$preset/ctest-summary.log
  # A test that fails is run once more before it counts as failed: the Wine
  # tests share one display and one wineserver per build, and a few of them
  # (pictures, focus, timings) have failed under a fully loaded machine and
  # passed alone. Every test that needed the second run is named below, so a
  # flaky test stays visible.
  if ! ctest --preset "$preset" -j "$jobs" --no-tests=ignore --repeat until-pass:2 2>&1 | tee "$log"; then
    status=1
  fi
  retried=$(grep -E 'Test +#[0-9]+: [^ ]+ \.+\*\*\*' "$log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/' | sort -u || true)
  for name in $retried; do
    if grep -qE "Test +#[0-9]+: $name \.+ +Passed" "$log"; then
      echo "=== $preset: $name passed only on its second run"
    fi
  done
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [[ -n $line ]]; then
    f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + t - f))
    failed=$((failed + f))
  fi
done
elapsed=$((SECONDS - started))
echo "tests: $passed passed, $failed failed ($((elapsed / 60)) min $((elapsed % 60)) s)"
exit $status
