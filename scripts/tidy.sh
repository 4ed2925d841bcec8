#!/usr/bin/env bash
# clang-tidy over the module's sources (src/) and the stand-in host's (host/, platform/) with the checks of .clang-tidy, from the build's compile commands
# (scripts/build.sh writes them). Any finding fails the run; the count is printed.
# A file whose key (scripts/tidy_keys.py: the file, the headers it includes, the flags, the checks and the tools'
# versions) is one recorded in scripts/tidy-clean.txt was found clean as it is and is not looked at again: on two
# cores a whole look takes seven minutes. A clean run records every file's key there (commit it with the change);
# LODRAVIX_TIDY_ALL=1 looks at every file.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LODRAVIX_BUILD_DIR:-build}
jobs=${LODRAVIX_JOBS:-$(bash scripts/cores.sh)}
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: no $build/compile_commands.json (run scripts/build.sh)" >&2; exit 2; }
record=scripts/tidy-clean.txt
log="$build/tidy.log"
keys=$(LODRAVIX_JOBS=$jobs python3 scripts/tidy_keys.py "$build")
# The record read once (a grep for each of some 330 files cost more than the keys themselves).
declare -A clean=()
if [ -f "$record" ]; then
  while IFS= read -r line; do clean["$line"]=1; done <"$record"
fi
todo=()
while read -r key path; do
  if [ "${LODRAVIX_TIDY_ALL:-0}" = 1 ] || [ "$key" = - ] || [ -z "${clean["$key  $path"]:-}" ]; then
    todo+=("^$(pwd)/${path//./\\.}$")
  fi
done <<<"$keys"
total=$(printf '%s\n' "$keys" | grep -c .)
status=0
: >"$log"
if [ ${#todo[@]} -gt 0 ]; then
  # clang-tidy reads a command for each source: a unity build's units (LODRAVIX_UNITY, CI) are given as theirs.
  python3 scripts/tidy_keys.py --commands "$build" "$build/tidy-commands"
  run-clang-tidy -p "$build/tidy-commands" -j "$jobs" -quiet "${todo[@]}" >"$log" 2>&1 || status=$?
fi
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): .*\[[a-z0-9.,-]+\]$' | sort -u || true)
count=$(printf '%s' "$findings" | grep -c . || true)
echo "clang-tidy: $count finding(s) in src/, host/ and platform/ (${#todo[@]} of $total files looked at, the others as recorded clean)"
if [ "$count" -gt 0 ] || [ "$status" -ne 0 ]; then
  printf '%s\n' "$findings"
  [ "$count" -gt 0 ] || tail -n 30 "$log"
  exit 1
fi
# Every file is clean as it is now: its key is recorded (a file with no key is looked at each time).
{
  echo "# The sources of src/, host/ and platform/ as clang-tidy last found them clean (scripts/tidy.sh writes this): key, path."
  printf '%s\n' "$keys" | grep -v '^- '
} >"$record.new"
if cmp -s "$record.new" "$record"; then rm -f "$record.new"; else mv "$record.new" "$record"; fi
