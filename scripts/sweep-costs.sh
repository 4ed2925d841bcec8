#!/usr/bin/env bash
# Measures what each action of the named examples costs the fault sweep and writes the figures into
# tests/data/fault_sweep_costs.tsv as "<example>:<line>" lines, in place of that example's old ones:
#   bash scripts/sweep-costs.sh shapefile_terrain main_road_large ...
# Each example is swept whole in a process of its own, LODRAVIX_JOBS (3) at a time, with the table's seed; a line's
# figure is the CPU seconds of the parent and of the runs it waited for. CI deals its slices by these figures (an
# example without them has its whole cost spread over its lines): measure again when an example's actions change.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LODRAVIX_BUILD_DIR:-build}
jobs=${LODRAVIX_JOBS:-3}
table=tests/data/fault_sweep_costs.tsv
[ $# -gt 0 ] || { echo "usage: $0 <example>..." >&2; exit 2; }
cmake --build "$build" --target shell_tests -j "$jobs" >/dev/null
out=$(mktemp -d)
export build out
# shellcheck disable=SC2016
printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c '
    LD_BIND_NOW=1 LODRAVIX_SWEEP_SEED=20261209 LODRAVIX_SWEEP_ACTION_COSTS="$out/{}.tsv" \
        "$build/bin/shell_tests" --gtest_filter="Examples/FaultSweep.*/{}" >"$out/{}.log" 2>&1 ||
        echo "{}: the sweep failed (its figures are kept all the same; see its log)" >&2
    echo "{}: $(awk -F"\t" "{ s += \$2 } END { print s + 0 }" "$out/{}.tsv" 2>/dev/null) s over its actions"'
new=$(mktemp)
grep '^#' "$table" >"$new"
{
    grep -v '^#' "$table" | grep -v -E "^($(printf '%s|' "$@" | sed 's/|$//')):"
    cat "$out"/*.tsv 2>/dev/null
} | sort -V >>"$new"
mv "$new" "$table"
rm -rf "$out"
