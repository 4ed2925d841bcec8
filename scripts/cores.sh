#!/usr/bin/env bash
# Prints how many cores this process may use: nproc's count (the cores it may run on), or fewer where a CPU quota
# caps it. A container given two cores' time on a larger machine sees all of the machine's cores, and a job sized
# by them would start several times the work it can run at once. The quota is the least of those set on the
# process's control group and on the groups above it.
# LODRAVIX_CGROUP_ROOT and LODRAVIX_CGROUP_FILE point it at another tree and another /proc/self/cgroup (its test).
set -euo pipefail
root=${LODRAVIX_CGROUP_ROOT:-/sys/fs/cgroup}
own=${LODRAVIX_CGROUP_FILE:-/proc/self/cgroup}
cores=$(nproc)

cap() {  # quota and period in microseconds: a part of a core counts as one
  local q=$1 p=$2
  if [[ "$q" =~ ^[0-9]+$ && "$p" =~ ^[0-9]+$ ]] && [ "$q" -gt 0 ] && [ "$p" -gt 0 ]; then
    local allowed=$(((q + p - 1) / p))
    [ "$allowed" -lt "$cores" ] && cores=$allowed
  fi
  return 0
}

# Each group from the process's own up to the hierarchy's root: v2's cpu.max, or v1's quota over its period.
walk() {  # the hierarchy's folder, the group's path in it
  local base=$1 path=$2 q p
  while :; do
    local dir="$base${path%/}"
    if [ -r "$dir/cpu.max" ]; then
      read -r q p <"$dir/cpu.max" || true
      cap "${q:-}" "${p:-}"
    fi
    if [ -r "$dir/cpu.cfs_quota_us" ] && [ -r "$dir/cpu.cfs_period_us" ]; then
      cap "$(cat "$dir/cpu.cfs_quota_us")" "$(cat "$dir/cpu.cfs_period_us")"
    fi
    [ -z "$path" ] || [ "$path" = / ] && break
    path=${path%/*}
  done
}

v2="" v1=""
if [ -r "$own" ]; then
  while IFS=: read -r _ controllers path; do
    [ -z "$controllers" ] && v2=$path
    [[ ",$controllers," == *,cpu,* ]] && v1=$path
  done <"$own"
fi
walk "$root" "${v2:-/}"
for base in "$root/cpu" "$root/cpu,cpuacct"; do
  [ -d "$base" ] && { walk "$base" "${v1:-/}"; break; }
done
echo "$cores"
