#!/usr/bin/env bash
# clang-tidy over the module's sources (src/) with the checks of .clang-tidy, from the build's compile commands
# (scripts/build.sh writes them). Any finding fails the run; the count is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LODRAVIX_BUILD_DIR:-build}
jobs=${LODRAVIX_JOBS:-$(bash scripts/cores.sh)}
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: no $build/compile_commands.json (run scripts/build.sh)" >&2; exit 2; }
log="$build/tidy.log"
status=0
run-clang-tidy -p "$build" -j "$jobs" -quiet "^$(pwd)/src/.*\.cpp$" >"$log" 2>&1 || status=$?
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): .*\[[a-z0-9.,-]+\]$' | sort -u || true)
count=$(printf '%s' "$findings" | grep -c . || true)
echo "clang-tidy: $count finding(s) in src/ ($(grep -c '^clang-tidy' "$log" || true) files)"
if [ "$count" -gt 0 ] || [ "$status" -ne 0 ]; then
  printf '%s\n' "$findings"
  [ "$count" -gt 0 ] || tail -n 30 "$log"
  exit 1
fi
