#!/usr/bin/env bash
# Configures and builds into build/ (or $LODRAVIX_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LODRAVIX_BUILD_DIR:-build}
jobs=${LODRAVIX_JOBS:-$(bash scripts/cores.sh)}
# LODRAVIX_BENCH=OFF leaves the benchmarks out (.ci/run: no test runs them); LODRAVIX_LINE_TABLES=OFF builds without
# line tables (.ci/run: nothing there reads them); LODRAVIX_UNITY=ON compiles the sources of the module and the host
# several to a unit (.ci/run: one build without ccache).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLODRAVIX_TESTS=ON \
  -DLODRAVIX_BENCH="${LODRAVIX_BENCH:-ON}" -DLODRAVIX_LINE_TABLES="${LODRAVIX_LINE_TABLES:-ON}" \
  -DLODRAVIX_UNITY="${LODRAVIX_UNITY:-OFF}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
if [ "${LODRAVIX_UNITY:-OFF}" != ON ]; then
  cmake --build "$build" -j "$jobs"
  exit 0
fi
# A unit that no longer compiles (two of its files' private names meet) costs time, not the build: the sources are
# compiled one at a time, and the lists of files kept apart in src/ or host/CMakeLists.txt want mending.
if ! cmake --build "$build" -j "$jobs" 2>&1 | tee "$build/build.log"; then
  grep -q '^FAILED: .*/Unity/unity_' "$build/build.log" || exit 1
  echo "build.sh: a unity unit does not compile; the sources are built one at a time" >&2
  cmake -S . -B "$build" -DLODRAVIX_UNITY=OFF >/dev/null
  cmake --build "$build" -j "$jobs"
fi
