#!/usr/bin/env bash
# Fails when a C++ file of src/ host/ platform/ tests/ bench/ differs from what clang-format makes of it with the
# repository's .clang-format; prints the files that differ. `--fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || { echo "check-format: $format not found" >&2; exit 2; }
mapfile -t files < <(git ls-files -- src host platform tests bench | grep -E '\.(cpp|hpp|h|cc)$')
jobs=${LODRAVIX_JOBS:-$(bash scripts/cores.sh)}
if [[ ${1:-} == --fix ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$jobs" "$format" -i --style=file
  exit 0
fi
# A few processes over batches of files: one process per file spent most of the check starting clang-format.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$jobs" "$format" --dry-run --style=file >"$out" 2>&1 || status=$?
mapfile -t differ < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*-Wclang-format-violations.*/\1/p' "$out" | sort -u)
if ((status != 0)) && ((${#differ[@]} == 0)); then
  # Not a difference: clang-format itself could not run (a bad .clang-format, a file it cannot read).
  cat "$out" >&2
  exit 2
fi
if ((${#differ[@]} > 0)); then
  printf '%s\n' "${differ[@]}"
  echo "check-format: ${#differ[@]} of ${#files[@]} files differ from clang-format (scripts/check-format.sh --fix)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
