#!/usr/bin/env bash
# scripts/cores.sh over made-up control-group trees: the least quota on the process's group or a group above it caps
# nproc's count (a part of a core counts as one); no quota, or a garbled one, leaves it.
set -euo pipefail
cores=${1:?scripts/cores.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
n=$(nproc)
fail=0
check() {  # expected, then what the tree holds
  local want=$1 got
  got=$(LODRAVIX_CGROUP_ROOT="$tree/fs" LODRAVIX_CGROUP_FILE="$tree/self" bash "$cores")
  [ "$got" = "$want" ] || { echo "cores.sh: $2: $got, not $want" >&2; fail=1; }
}
min() { [ "$1" -lt "$2" ] && echo "$1" || echo "$2"; }
mkdir -p "$tree/fs"
check "$n" "no tree"
# cgroup v2, the process in /ci/job
echo "0::/ci/job" >"$tree/self"
echo "cpu" >"$tree/fs/cgroup.controllers"
mkdir -p "$tree/fs/ci/job"
echo "max 100000" >"$tree/fs/ci/job/cpu.max"; check "$n" "v2 without quota"
echo "200000 100000" >"$tree/fs/ci/job/cpu.max"; check "$(min 2 "$n")" "v2, two cores' time"
echo "150000 100000" >"$tree/fs/ci/job/cpu.max"; check "$(min 2 "$n")" "v2, one and a half cores' time"
echo "50000 100000" >"$tree/fs/ci/job/cpu.max"; check 1 "v2, half a core's time"
echo "garbled" >"$tree/fs/ci/job/cpu.max"; check "$n" "v2, garbled"
echo "300000 100000" >"$tree/fs/ci/cpu.max"; check "$(min 3 "$n")" "v2, three cores' time on the parent"
echo "100000 100000" >"$tree/fs/cpu.max"; check 1 "v2, one core's time at the root"
echo "0::/" >"$tree/self"; check 1 "v2, the process at the root"
rm -rf "$tree/fs" && mkdir -p "$tree/fs/cpu,cpuacct/ci"
# cgroup v1, the process in /ci
printf '5:memory:/ci\n3:cpu,cpuacct:/ci\n' >"$tree/self"
echo -1 >"$tree/fs/cpu,cpuacct/ci/cpu.cfs_quota_us"; echo 100000 >"$tree/fs/cpu,cpuacct/ci/cpu.cfs_period_us"
check "$n" "v1 without quota"
echo 300000 >"$tree/fs/cpu,cpuacct/ci/cpu.cfs_quota_us"; check "$(min 3 "$n")" "v1, three cores' time"
echo 0 >"$tree/fs/cpu,cpuacct/ci/cpu.cfs_period_us"; check "$n" "v1, no period"
exit $fail
