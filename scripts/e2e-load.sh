#!/usr/bin/env bash
# Runs the end-to-end suite several times in a row (10 unless told) under
# `ctest -j2` beside a CPU load of stress-ng on two workers, and prints one line
# a run with its count of passes (from ctest's JUnit report, kept as
# build/e2e-load/runN.xml) and of tests that warned; a run passes when every
# test passed and none warned. Installs stress-ng where it can
# (scripts/deps.sh) and builds the tests first, as scripts/test.sh does.
# A failing run's screenshots and program output are kept in
# build/e2e-load/artifactsN.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KALVORA_BUILD_DIR:-$here/build}"
runs="${1:-10}"
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [runs]" >&2; exit 2; }

bash "$here/scripts/deps.sh" stress-ng
command -v stress-ng >/dev/null || { echo "stress-ng is missing: it makes the CPU load" >&2; exit 1; }
bash "$here/scripts/build.sh"

out="$build/e2e-load"
rm -rf "$out"
mkdir -p "$out"
cd "$build"
stress-ng --cpu 2 --quiet >"$out/stress.log" 2>&1 &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT

failed=0
for i in $(seq 1 "$runs"); do
  rm -rf tests/e2e/e2e-artifacts
  start=$SECONDS
  status=0
  # The whole output of each test in the report, passed or not (ctest keeps
  # only its first kilobyte by default).
  ctest -L e2e -j2 --output-on-failure --output-junit "$out/run$i.xml" --test-output-size-passed 1000000 \
    --test-output-size-failed 1000000 >"$out/run$i.log" 2>&1 || status=$?
  # From ctest's JUnit report: the tests, those passed, and those whose
  # output (pytest's summary line) counts warnings.
  read -r total passed warned < <(python3 -c '
import re, sys
import xml.etree.ElementTree as tree
try:
    cases = list(tree.parse(sys.argv[1]).getroot().iter("testcase"))
except (OSError, tree.ParseError):
    cases = []
passed = [c for c in cases if c.get("status") == "run" and c.find("failure") is None and c.find("skipped") is None]
warned = [c for c in cases if re.search(r"\b\d+ warnings? in ", c.findtext("system-out") or "")]
print(len(cases), len(passed), len(warned))
' "$out/run$i.xml")
  echo "run $i: $passed/$total passed, $warned with warnings ($((SECONDS - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg))"
  if [ "$status" -ne 0 ] || [ "$total" -eq 0 ] || [ "$passed" -ne "$total" ] || [ "$warned" -ne 0 ]; then
    failed=$((failed + 1))
    [ ! -d tests/e2e/e2e-artifacts ] || cp -r tests/e2e/e2e-artifacts "$out/artifacts$i"
  fi
done
echo "$((runs - failed)) of $runs runs passed"
[ "$failed" -eq 0 ]
