#!/usr/bin/env bash
# The CPU of the show in a real X window: for each case, a fresh Xvfb (with openbox as the
# window manager), the show at that window size, and the CPU the process and the X server use
# over the 60 s from the first tick, read from /proc/PID/stat. The cases run one after another,
# each alone. The renderer is the one the program picks unless SDL_RENDER_DRIVER says otherwise.
# Usage: bench/demo/window-cpu.sh [BUILD_DIR] [CASE...]
#   CASE: window:WxH (a WxH window on a 1920x1080 screen) or fullscreen:WxH (a WxH screen),
#   then :MODE for a scaling mode other than sharp, then :osd to keep a message on the screen
#   (F10 once a second: "volume 100%") or :help to show the key help (F1) throughout;
#   default: window:640x480 fullscreen:1920x1080 fullscreen:3840x2160
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
shift || true
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(window:640x480 fullscreen:1920x1080 fullscreen:3840x2160)
cmake --build "$build" --target vantre-bench-clock data >/dev/null

work=$(mktemp -d)
source bench/demo/x-session.sh

# The keys that keep the on-screen display showing, typed into the show's window.
start_overlay() {
  local n=$1 overlay=$2 pid=$3
  [ "$overlay" = none ] && return 0
  DISPLAY=":$n" xdotool search --sync --name "VANTRE DEMO" windowactivate --sync >/dev/null 2>&1 || true
  if [ "$overlay" = help ]; then DISPLAY=":$n" xdotool key F1; return 0; fi
  (while kill -0 "$pid" 2>/dev/null; do DISPLAY=":$n" xdotool key F10; sleep 1; done) &
  pids+=("$!")
}

run_case() {
  local kind=${1%%:*} rest=${1#*:} screen window
  local size=${rest%%:*} scaling=sharp overlay=none
  [ "$rest" != "$size" ] && scaling=${rest#*:}
  case "$scaling" in *:*) overlay=${scaling#*:}; scaling=${scaling%%:*} ;; osd|help) overlay=$scaling; scaling=sharp ;; esac
  if [ "$kind" = fullscreen ]; then screen=$size; window=fullscreen; else screen=1920x1080; window=$size; fi
  start_x "$screen"
  rm -f "$work/keys"; mkfifo "$work/keys"
  (cd "$build/data" && DISPLAY=":$display" SDL_AUDIODRIVER=dummy BENCH_WINDOW=$window BENCH_SCALING=$scaling \
    exec "$build/vantre-bench-clock" <"$work/keys" >"$work/out" 2>"$work/err") &
  local pid=$!; pids+=("$pid")
  exec 3>"$work/keys"
  local start_cpu="" start_time="" start_x_cpu=""
  for _ in $(seq 1 1000); do
    grep -q "bench: in 60 s" "$work/err" && break
    if [ -z "$start_cpu" ] && grep -q "bench: first tick" "$work/err"; then
      start_cpu=$(awk '{ print $14 + $15 }' "/proc/$pid/stat"); start_time=$(date +%s.%N)
      start_x_cpu=$(awk '{ print $14 + $15 }' "/proc/$xvfb/stat")
      start_overlay "$display" "$overlay" "$pid"
    fi
    kill -0 "$pid" 2>/dev/null || { cat "$work/out" "$work/err"; echo "the show ended early"; return 1; }
    sleep 0.1
  done
  if [ -z "$start_cpu" ] || ! grep -q "bench: in 60 s" "$work/err"; then
    cat "$work/out" "$work/err"; echo "$1: the show's clock report did not come"; return 1
  fi
  local end_cpu end_time end_x_cpu
  end_cpu=$(awk '{ print $14 + $15 }' "/proc/$pid/stat"); end_time=$(date +%s.%N)
  end_x_cpu=$(awk '{ print $14 + $15 }' "/proc/$xvfb/stat")
  printf '\033' >&3; exec 3>&-
  wait "$pid" || true
  stop_x
  awk -v c0="$start_cpu" -v c1="$end_cpu" -v x0="$start_x_cpu" -v x1="$end_x_cpu" \
      -v t0="$start_time" -v t1="$end_time" \
      -v hz="$(getconf CLK_TCK)" -v what="$1" -v renderer="$(grep -o 'renderer [a-z0-9-]*' "$work/err" | head -n 1)" \
      'BEGIN { printf "%-22s %-20s CPU %.2f%% of one core over %.1f s, Xvfb %.2f%%\n", what, renderer,
               100 * (c1 - c0) / hz / (t1 - t0), t1 - t0, 100 * (x1 - x0) / hz / (t1 - t0) }'
  grep "bench: in 60 s" "$work/err" | sed 's/^/    /'
}

for c in "${cases[@]}"; do run_case "$c"; done
