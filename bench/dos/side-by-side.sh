#!/usr/bin/env bash
# vantre beside DOSBox, case after case and round after round, so that the machine's load falls
# on both alike: the show headless (bench/demo/show-cpu.sh) and in a window or fullscreen
# (bench/demo/window-cpu.sh) for each build given, and DOSBox's redraw (dosbox-cpu.sh) at the
# same screen. vantre's largest resident set is read from /proc while its benchmark runs. Each
# measurement is printed as it comes, then the medians of the rounds and each build's ratio to
# DOSBox (side_by_side_table.py).
# Usage: bench/dos/side-by-side.sh ROUNDS BUILD_DIR...   (e.g. 3 build)
# To pin both sides to the same cores, run it under taskset: every process it starts inherits that.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -ge 2 ] || { echo "usage: $0 ROUNDS BUILD_DIR..." >&2; exit 2; }
rounds=$1; shift
builds=()
for b in "$@"; do builds+=("$(realpath "$b")"); done
records=$(mktemp --suffix=.tsv)
echo "records: $records (side_by_side_table.py makes the table again from them)"

# Each case: its name in the table, vantre's (show for show-cpu.sh, else window-cpu.sh's case),
# DOSBox's (dosbox-cpu.sh's case; the scaling modes at one size share DOSBox's figure).
cases=(
  "headless|show|headless"
  "640x480 window, sharp|window:640x480|window:640x480"
  "1080p fullscreen, sharp|fullscreen:1920x1080|fullscreen:1920x1080"
  "1080p fullscreen, pixel|fullscreen:1920x1080:pixel|"
  "1080p fullscreen, integer|fullscreen:1920x1080:integer|"
  "2160p fullscreen, sharp|fullscreen:3840x2160|fullscreen:3840x2160"
)

descendants() { local c; for c in $(ps -o pid= --ppid "$1"); do echo "$c"; descendants "$c"; done; }

# The largest VmHWM (kB) of the show's process below PID, printed once PID has ended.
watch_rss() {
  local hwm=0 p v
  while kill -0 "$1" 2>/dev/null; do
    for p in $(descendants "$1"); do
      [ "$(cat "/proc/$p/comm" 2>/dev/null)" = vantre-bench-cl ] || continue
      v=$(awk '/VmHWM/ { print $2 }' "/proc/$p/status" 2>/dev/null || true)
      [ -n "$v" ] && [ "$v" -gt "$hwm" ] && hwm=$v
    done
    sleep 1
  done
  echo "$hwm"
}

# record ROUND SIDE CASE OUTPUT RSS_KB: one line of records from a benchmark's output.
record() {
  local cpu xcpu
  cpu=$(grep -o -m 1 'CPU:\? [0-9.]*%' <<<"$4" | grep -o '[0-9.]*' || true)
  xcpu=$(grep -o -m 1 'Xvfb [0-9.]*%' <<<"$4" | grep -o '[0-9.]*' || echo 0)
  [ -n "$cpu" ] || { echo "$2 $3: no CPU figure in its output" >&2; return 0; }
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$cpu" "$xcpu" "$5" \
    "$(cut -d ' ' -f 1 /proc/loadavg)" >>"$records"
}

run_vantre() {  # run_vantre ROUND BUILD CASE VANTRE_CASE
  local out pid rss
  out=$(mktemp)
  if [ "$4" = show ]; then bench/demo/show-cpu.sh "$2" >"$out" 2>&1 &
  else bench/demo/window-cpu.sh "$2" "$4" >"$out" 2>&1 & fi
  pid=$!
  rss=$(watch_rss "$pid")
  wait "$pid" || true  # show-cpu.sh fails above its own 3% mark; its figure counts all the same
  echo "== round $1, $2, $3"; cat "$out"
  record "$1" "$2" "$3" "$(cat "$out")" "$rss"
  rm -f "$out"
}

run_dosbox() {  # run_dosbox ROUND CASE DOSBOX_CASE
  local out
  out=$(bench/dos/dosbox-cpu.sh "$3" 2>&1) || true
  echo "== round $1, DOSBox, $2"; echo "$out"
  record "$1" dosbox "$2" "$out" "$(grep -o -m 1 'max RSS [0-9.]*' <<<"$out" | awk '{ print $3 * 1024 }')"
}

for round in $(seq 1 "$rounds"); do
  for c in "${cases[@]}"; do
    IFS='|' read -r name vantre_case dosbox_case <<<"$c"
    [ -n "$dosbox_case" ] && run_dosbox "$round" "$name" "$dosbox_case"
    for b in "${builds[@]}"; do run_vantre "$round" "$b" "$name" "$vantre_case"; done
  done
done
python3 bench/dos/side_by_side_table.py "$records" "${builds[@]}"
