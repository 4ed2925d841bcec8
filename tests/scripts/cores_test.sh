#!/usr/bin/env bash
# scripts/cores.sh over made-up control-group trees: a quota of any size, on cgroup v2 or v1, on the process's group,
# its parent or the root, caps nproc's count at its cores' time rounded up; no quota, or a garbled one, leaves it.
set -euo pipefail
cores=${1:?scripts/cores.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
n=$(nproc)
fail=0
check() {  # expected, then what the tree holds
  local got
  got=$(LODRAVIX_CGROUP_ROOT="$tree/fs" LODRAVIX_CGROUP_FILE="$tree/self" bash "$cores")
  [ "$got" = "$1" ] || { echo "cores.sh: $2: $got, not $1" >&2; fail=1; }
}
quota() {  # v2 or v1, the group it is set on (own, parent, root), quota, period
  rm -rf "$tree/fs" && mkdir -p "$tree/fs/ci/job" "$tree/fs/cpu,cpuacct/ci/job"
  local base="$tree/fs" dir
  if [ "$1" = v2 ]; then echo "0::/ci/job" >"$tree/self"; else printf '5:memory:/\n3:cpu,cpuacct:/ci/job\n' >"$tree/self"; base="$tree/fs/cpu,cpuacct"; fi
  case $2 in own) dir="$base/ci/job" ;; parent) dir="$base/ci" ;; *) dir="$base" ;; esac
  if [ "$1" = v2 ]; then echo "$3 $4" >"$dir/cpu.max"; else echo "$3" >"$dir/cpu.cfs_quota_us"; echo "$4" >"$dir/cpu.cfs_period_us"; fi
}
check "$n" "no tree"
for v in v2 v1; do
  for at in own parent root; do
    for tenths in 1 5 10 11 15 20 29 30 $((10 * n)) $((10 * n + 5)); do
      period=$((100000 + 7919 * tenths))
      want=$(((tenths + 9) / 10))
      [ "$want" -gt "$n" ] && want=$n
      quota $v $at $((period * tenths / 10)) $period
      check "$want" "$v, $tenths tenths of a core's time on the $at group"
    done
  done
  quota $v own max 100000; check "$n" "$v without quota"
  quota $v own -1 100000; check "$n" "$v, quota -1"
  quota $v own garbled 100000; check "$n" "$v, garbled"
  quota $v own 200000 0; check "$n" "$v, no period"
done
exit $fail
