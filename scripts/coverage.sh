#!/usr/bin/env bash
# Line and branch coverage of the module, the platform and the stand-in host by the unit tests and the example
# scripts (the fault sweep left out: it forks a run per host call, and its children's counts are not its own).
# Builds with gcc's --coverage into build-coverage/ (or $LODRAVIX_COVERAGE_DIR) and prints a table per folder;
# build-coverage/coverage.txt keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh coverage
build=${LODRAVIX_COVERAGE_DIR:-build-coverage}
jobs=${LODRAVIX_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O0 -g" \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g" -DCMAKE_C_FLAGS="--coverage" -DCMAKE_CXX_FLAGS="--coverage" \
  -DCMAKE_EXE_LINKER_FLAGS="--coverage" -DCMAKE_SHARED_LINKER_FLAGS="--coverage" -DLODRAVIX_TESTS=ON \
  -DLODRAVIX_BENCH=OFF -DLODRAVIX_TEST_TIMEOUT=900 -DLODRAVIX_EXAMPLE_TIMEOUT=1800 >/dev/null
cmake --build "$build" -j "$jobs"
find "$build" -name '*.gcda' -delete
ctest --test-dir "$build" -E FaultSweep -j "$jobs" >"$build/coverage-tests.log" || {
  tail -n 30 "$build/coverage-tests.log"
  exit 1
}
# One table per folder: the module's subsystems, the platform and the host.
{
  printf '%-22s %8s %8s %7s %8s %8s %7s\n' folder lines hit line% branches taken branch%
  for dir in src/* platform host; do
    [ -d "$dir" ] || continue
    gcovr -r . --object-directory "$build" --filter "$dir/" --exclude-throw-branches --exclude-unreachable-branches \
      --json-summary - -j "$jobs" 2>/dev/null |
      python3 -c 'import json,sys
d=json.load(sys.stdin); n=sys.argv[1]
lt,lc,bt,bc=d["line_total"],d["line_covered"],d["branch_total"],d["branch_covered"]
pct=lambda c,t: 100.0*c/t if t else 0.0
print("%-22s %8d %8d %6.1f%% %8d %8d %6.1f%%"%(n,lt,lc,pct(lc,lt),bt,bc,pct(bc,bt)))' "$dir"
  done
} | tee "$build/coverage.txt"
