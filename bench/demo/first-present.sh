#!/usr/bin/env bash
# Launch to the first present in a real X window, and what the show holds once it runs: for
# each run, a fresh Xvfb (with openbox), the program started with the window size given, the
# time from just before its start to its first picture's present (and to the black of a window
# opened ahead of the mode set, where one was), then after 10 s of show its largest
# resident set (VmHWM), the window's own pixels (width x height x 4 bytes, which the X server's
# shared memory needs) and its threads by name. The renderer is the one the program picks unless
# SDL_RENDER_DRIVER says otherwise. The case `full` is fullscreen on the X server's 3840x2160.
# Usage: bench/demo/first-present.sh [BUILD_DIR] [RUNS] [WxH|full...]   (default: build 5 640x480)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
runs=${2:-5}
shift 2 || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480)
cmake --build "$build" --target vantre-bench-first-present data >/dev/null

work=$(mktemp -d)
source bench/demo/x-session.sh

run_once() {
  local label=$1 size=$1 window=(--window "$1")
  if [ "$1" = full ]; then size=3840x2160; window=(--fullscreen); label="$size full"; fi
  start_x 3840x2160
  rm -rf "$work/keys" "$work/config" "$work/state"; mkfifo "$work/keys"
  local start; start=$(date +%s.%N)
  # Settings and remembered state of the run's own: each run starts as a first one, and none
  # changes the developer's.
  (cd "$build/data" && DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
    exec "$build/vantre-bench-first-present" "${window[@]}" <"$work/keys" >"$work/out" 2>"$work/err") &
  local pid=$!; pids+=("$pid")
  exec 3>"$work/keys"
  for _ in $(seq 1 100); do grep -q "bench: first present" "$work/err" && break; sleep 0.1; done
  if ! grep -q "bench: first present" "$work/err"; then
    cat "$work/out" "$work/err"; echo "$label: no present came"; return 1
  fi
  sleep 10
  local hwm threads
  hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  threads=$(cat /proc/"$pid"/task/*/comm | sort | uniq -c | awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }')
  printf '\033' >&3; exec 3>&-
  wait "$pid" || true
  stop_x
  awk -v start="$start" -v size="$size" -v label="$label" -v hwm="$hwm" -v threads="$threads" \
      -v line="$(grep "bench: first present" "$work/err")" \
      -v black="$(grep "bench: window shown" "$work/err" || true)" 'BEGIN {
    split(line, f, " "); split(size, wh, "x")
    shown = "  -  "
    if (split(black, b, " ") >= 5) shown = sprintf("%5.1f", 1000 * (b[5] - start))
    printf "%-14s first present %6.1f ms (black %s ms)  %-16s max RSS %5.1f MB (window pixels %4.1f MB)  threads: %s\n",
           label, 1000 * (f[5] - start), shown, f[7], hwm / 1024, wh[1] * wh[2] * 4 / 1048576, threads
  }'
}

for size in "${sizes[@]}"; do
  for _ in $(seq 1 "$runs"); do run_once "$size"; done
done
