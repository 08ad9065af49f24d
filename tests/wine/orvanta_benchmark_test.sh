#!/usr/bin/env bash
# Benchmark mode end to end: orvanta.exe /benchmark=... under Wine.
#   orvanta_benchmark_test.sh ORVANTA_EXE
# - the triangle demo and an engine demo (the simple mesh), 2 runs of 300
#   frames after a warm-up, with /frametimes: exit 0, a result file whose
#   per-run figures agree with the run's per-frame CSV (frames, seconds,
#   median, P99, minimum, maximum, the average low), one CSV per run;
# - refusals exit 1 with a one-line reason and write no result: an entry the
#   driver cannot run (OpenGL overridden to 1.5, the fur demo needs 2.0), an
#   unknown entry, an OpenCL entry, a bad option value, an unwritable file.
# The Wine session is named by ORVANTA_WINE_SESSION (see scripts/wine-session.sh).
set -uo pipefail

exe=${1:?orvanta.exe}
session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
# shellcheck disable=SC1091
source "$session/env"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { echo "Z:${1//\//\\}"; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME [VAR=value ...] -- options: exit code in rc, error output in $work/NAME.err
run() {
  local name=$1
  shift
  local envs=()
  while [[ $# -gt 0 && $1 != -- ]]; do envs+=("$1"); shift; done
  [[ ${1:-} == -- ]] && shift
  (cd "$work" && timeout 240 env "${envs[@]}" "$ORVANTA_WINE" "$exe" "$@" >"$work/$name.out" 2>"$work/$name.err")
  rc=$?
}

# The result against the CSVs: python prints "ok: ..." or "FAIL: ..." lines.
check_result() {  # json folder frames runs
  python3 - "$@" <<'PY'
import csv, glob, json, math, sys
path, folder, frames, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
doc = json.load(open(path))
bad = 0
def check(what, ok):
    global bad
    print(("ok: " if ok else "FAIL: ") + what)
    bad += not ok
check("runs in the result", len(doc["runs"]) == runs)
for key in ("renderer", "driver", "os", "cpu"):
    check("system " + key + " present", bool(doc["system"][key]))
csvs = sorted(glob.glob(folder + "/*.csv"), key=lambda p: int(p.rsplit("_", 1)[1][:-4]))
check("one CSV per run", len(csvs) == runs)
for i, (stats, name) in enumerate(zip(doc["runs"], csvs)):
    rows = list(csv.DictReader(open(name, newline="")))
    ms = [float(r["MsBetweenPresents"]) for r in rows]
    tag = "run %d: " % (i + 1)
    check(tag + "frames %d = CSV rows %d = asked %d" % (stats["frames"], len(ms), frames),
          stats["frames"] == len(ms) == frames and stats["exact"])
    check(tag + "demo column", all(r["Demo"] == doc["demo"] for r in rows))
    total = sum(ms) / 1000
    check(tag + "seconds %.6f vs CSV %.6f" % (stats["seconds"], total),
          abs(stats["seconds"] - total) <= 0.0005 * len(ms) / 1000 + 1e-6)
    last = float(rows[-1]["TimeInSeconds"])
    check(tag + "TimeInSeconds ends at the run's seconds", abs(last - stats["seconds"]) < 2e-6)
    s = sorted(ms)
    n = len(s)
    rank = lambda q: s[max(1, math.ceil(n * q / 1000 - 1e-9)) - 1]
    median = s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2
    for key, value in (("medianMs", median), ("p99Ms", rank(990)), ("p90Ms", rank(900)),
                       ("minMs", s[0]), ("maxMs", s[-1])):
        check(tag + "%s %.3f vs CSV %.3f" % (key, stats[key], value), abs(stats[key] - value) <= 0.0011)
    slow = s[-max(1, math.ceil(n / 100)):]
    low = len(slow) * 1000 / sum(slow)
    check(tag + "1%% low (average) %.3f vs CSV %.3f" % (stats["low1Percent"]["averageFps"], low),
          abs(stats["low1Percent"]["averageFps"] - low) <= low * 1e-3)
    # The result writes fps with three decimals and seconds with six.
    fps = stats["frames"] / stats["seconds"]
    check(tag + "average fps %.3f = frames / seconds %.4f" % (stats["averageFps"], fps),
          abs(stats["averageFps"] - fps) <= 0.0005 + fps * 5e-7 / stats["seconds"] + 1e-9)
fps = sorted(r["averageFps"] for r in doc["runs"])
median = fps[len(fps) // 2] if len(fps) % 2 else (fps[len(fps) // 2 - 1] + fps[len(fps) // 2]) / 2
check("summary median %.3f" % doc["summary"]["medianAverageFps"], abs(doc["summary"]["medianAverageFps"] - median) < 0.002)
sys.exit(1 if bad else 0)
PY
}

for entry in 3 11; do
  out=$work/result_$entry.json
  folder=$work/frames_$entry
  mkdir -p "$folder"
  run bench_$entry -- "/benchmark=$entry" /benchmark_frames=300 /benchmark_runs=2 /benchmark_warmup=30 \
    "/benchmark_out=$(win "$out")" "/frametimes=$(win "$folder")" /benchmark_width=640 /benchmark_height=480
  if [[ $rc -ne 0 ]]; then
    fail "entry $entry: exit $rc: $(tr -d '\r' <"$work/bench_$entry.err")"
    continue
  fi
  echo "ok: entry $entry exits 0"
  check_result "$out" "$folder" 300 2 || fail "entry $entry: the result and its CSVs disagree"
  # Each run also writes its summary JSON beside its CSV.
  [[ $(find "$folder" -name '*.json' | wc -l) -eq 2 ]] || fail "entry $entry: no summary JSON per run"
done

# Refusals: exit 1, one line saying why, no result file.
refuse() {  # name expected-text [VAR=value ...] -- options
  local name=$1 expected=$2
  shift 2
  rm -f "$work/refused.json"
  run "$name" "$@"
  local err
  err=$(tr -d '\r' <"$work/$name.err" | grep -v '^$')
  if [[ $rc -ne 1 ]]; then fail "$name: exit $rc, expected 1"; fi
  if [[ $(printf '%s\n' "$err" | wc -l) -ne 1 || $err != *"$expected"* ]]; then
    fail "$name: error output '$err', expected one line with '$expected'"
  else
    echo "ok: $name: $err"
  fi
  [[ -e $work/refused.json ]] && fail "$name: a result file was written"
}
target="/benchmark_out=$(win "$work/refused.json")"
refuse driver_refuses "benchmark: This demo requires the support of OpenGL 2.0." MESA_GL_VERSION_OVERRIDE=1.5 -- \
  "/benchmark=GL 2.1 - Furry Cube" "$target"
refuse unknown_entry 'benchmark: no catalogue entry "No Such Demo".' -- "/benchmark=No Such Demo" "$target"
refuse opencl_entry "is an OpenCL entry" -- /benchmark=13 "$target"
refuse bad_runs "benchmark: /benchmark_runs= needs a whole number from 1 to 100." -- /benchmark=3 /benchmark_runs=0 "$target"
refuse unwritable "benchmark: cannot write" -- /benchmark=3 /benchmark_frames=10 "/benchmark_out=$(win "$work/missing/folder/r.json")"

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all benchmark checks passed"
