#!/usr/bin/env bash
# pc_scaling_bench of each build, whole pictures at 640x480, 1440x1080 and 2880x2160, the builds
# taking turns round by round on one core (taskset), so that a machine shared with other work
# slows each alike. Prints each case's median and fastest time per build and, per build, the
# medians over the rounds of sharp 1440x1080 / nearest 1440x1080 and sharp 2880x2160 / sharp
# 1440x1080 (each ratio taken within one run), and the memory's floor under the second: memset
# of a whole 2880x2160 picture's bytes against sharp 1440x1080.
# Usage: bench/viewer/scaling-side-by-side.sh CORE ROUNDS BUILD_DIR...
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 CORE ROUNDS BUILD_DIR..." >&2; exit 2; }
core=$1 rounds=$2
shift 2
for build in "$@"; do
  [ -x "$build/pc_scaling_bench" ] || { echo "$0: no $build/pc_scaling_bench" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for round in $(seq 1 "$rounds"); do
  for i in $(seq 1 $#); do
    build=${!i}
    taskset -c "$core" "$build/pc_scaling_bench" --benchmark_filter='/0$' \
      --benchmark_min_time=0.05 --benchmark_format=csv 2>/dev/null |
      grep -E '^"(scale|memset_floor)' | sed "s/^/$round,/" >>"$work/$i.csv"
  done
done
for i in $(seq 1 $#); do
  echo "${!i}"
  python3 - "$work/$i.csv" <<'EOF'
import collections, csv, statistics, sys
times = collections.defaultdict(list)  # case -> us per run
rounds = collections.defaultdict(dict)  # round -> case -> us
for row in csv.reader(open(sys.argv[1])):
    round_, case, us = row[0], row[1].split("/0")[0], float(row[4]) / 1000
    times[case].append(us)
    rounds[round_][case] = us
for case, runs in times.items():
    print(f"  {case:36} median {statistics.median(runs):8.1f} us, fastest {min(runs):8.1f} us")
sharp, nearest = "scale<SharpScaling>", "scale<NearestScaling>"
def ratio(a, b):
    return statistics.median(r[a] / r[b] for r in rounds.values())
print(f"  sharp / nearest at 1440x1080: {ratio(sharp + '/1440/1080', nearest + '/1440/1080'):.3f}")
print(f"  sharp 2880x2160 / 1440x1080:  {ratio(sharp + '/2880/2160', sharp + '/1440/1080'):.3f}")
print(f"  memset 2880x2160 / sharp 1440x1080: {ratio('memset_floor/2880/2160', sharp + '/1440/1080'):.3f}")
EOF
done
