#!/usr/bin/env bash
# Line and branch coverage of the module, the platform and the stand-in host by the unit tests and the example
# scripts (the fault sweep left out: it forks a run per host call, and its children's counts are not its own).
# Builds with gcc's --coverage into build-coverage/ (or $LODRAVIX_COVERAGE_DIR) and prints a table per folder;
# build-coverage/coverage.txt keeps it. Fails where a folder's line or branch coverage fell below its floor in
# scripts/coverage-floors.txt (scripts/coverage-floors.py --update keeps new figures as the floors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh coverage
build=${LODRAVIX_COVERAGE_DIR:-build-coverage}
jobs=${LODRAVIX_JOBS:-$(bash scripts/cores.sh)}
launcher=$(command -v ccache || true)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O0 -g" \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g" -DCMAKE_C_FLAGS="--coverage -fprofile-update=atomic" -DCMAKE_CXX_FLAGS="--coverage -fprofile-update=atomic" \
  -DCMAKE_EXE_LINKER_FLAGS="--coverage" -DCMAKE_SHARED_LINKER_FLAGS="--coverage" -DLODRAVIX_TESTS=ON \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher} -DLODRAVIX_BENCH=OFF -DLODRAVIX_TEST_TIMEOUT=900 -DLODRAVIX_EXAMPLE_TIMEOUT=1800 >/dev/null
cmake --build "$build" -j "$jobs"
find "$build" -name '*.gcda' -delete
ctest --test-dir "$build" -E FaultSweep -j "$jobs" >"$build/coverage-tests.log" || {
  tail -n 30 "$build/coverage-tests.log"
  exit 1
}
# One gcov pass over every object (per folder it read all the counts again, and took minutes a folder), then one
# row per folder: the module's subsystems, the platform and the host. The counters are updated atomically, as the
# tests run threads; counts written by a build without that can wrap (gcov prints a negative branch count), and
# such a line is left out rather than ending the report.
gcovr -r . --object-directory "$build" --filter 'src/' --filter 'platform/' --filter 'host/' \
  --exclude-throw-branches --exclude-unreachable-branches --gcov-ignore-parse-errors \
  --json-summary "$build/coverage-summary.json" -j "$jobs"
python3 - "$build/coverage-summary.json" src/* platform host <<'PY' | tee "$build/coverage.txt"
import json, os, sys
files = json.load(open(sys.argv[1]))["files"]
pct = lambda c, t: 100.0 * c / t if t else 0.0
print("%-22s %8s %8s %7s %8s %8s %7s" % ("folder", "lines", "hit", "line%", "branches", "taken", "branch%"))
for folder in sys.argv[2:]:
    if not os.path.isdir(folder):
        continue
    mine = [f for f in files if f["filename"].startswith(folder + "/")]
    lt, lc = sum(f["line_total"] for f in mine), sum(f["line_covered"] for f in mine)
    bt, bc = sum(f["branch_total"] for f in mine), sum(f["branch_covered"] for f in mine)
    print("%-22s %8d %8d %6.1f%% %8d %8d %6.1f%%" % (folder, lt, lc, pct(lc, lt), bt, bc, pct(bc, bt)))
PY
python3 scripts/coverage-floors.py "$build/coverage.txt"
