#!/usr/bin/env bash
# The show's CPU thread by thread: for each case, the show (vantre, dummy audio) in a
# 640x480-style window on a fresh Xvfb with openbox, or headless under SDL's dummy video
# driver; from 3 s after its start, `perf stat --per-thread` counts each thread's CPU time and
# context switches for SECONDS; then Esc ends it. One line per case and thread, in ms of CPU
# and switches per second (the main thread is the machine's; the audio thread is SDL's; the
# other threads are named by their id: the timer is one, awake only for the ticks that the
# main thread is not waiting for in the frame waiter, and absent where it slept throughout).
# Needs perf (Debian's linux-perf) and the right to count another process's events.
# Usage: bench/demo/thread-cpu.sh [BUILD_DIR] [SECONDS] [CASE...]
#   CASE: window:WxH (a WxH window on a 1920x1080 screen) or headless; default: window:640x480
#   headless; SECONDS default 20
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
seconds=${2:-20}
shift 2 || shift $# || true
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(window:640x480 headless)
command -v perf >/dev/null || { echo "thread-cpu.sh needs perf (linux-perf)"; exit 1; }
cmake --build "$build" --target vantre data >/dev/null

work=$(mktemp -d)
source bench/demo/x-session.sh

run_case() {
  local what=$1 pid
  rm -f "$work/keys"; mkfifo "$work/keys"
  if [ "$what" = headless ]; then
    (cd "$build/data" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
      exec "$build/vantre" --no-config <"$work/keys" >"$work/out" 2>"$work/err") &
  else
    start_x 1920x1080
    (cd "$build/data" && DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
      exec "$build/vantre" --no-config --window "${what#window:}" <"$work/keys" >"$work/out" 2>"$work/err") &
  fi
  pid=$!; pids+=("$pid")
  exec 3>"$work/keys"
  sleep 3
  kill -0 "$pid" 2>/dev/null || { cat "$work/out" "$work/err"; echo "$what: the show ended early"; return 1; }
  perf stat --per-thread -e task-clock,context-switches -p "$pid" -x, -o "$work/stat" -- sleep "$seconds"
  printf '\033' >&3; exec 3>&-
  wait "$pid" || true
  [ "$what" = headless ] || stop_x
  # perf's CSV lines: THREAD-TID,count,unit,event,...
  awk -F, -v pid="$pid" -v s="$seconds" -v what="$what" '
    $4 == "task-clock" || $4 ~ /^context-switches/ {
      n = split($1, part, "-"); tid = part[n]; name = substr($1, 1, length($1) - length(tid) - 1)
      if (!(tid in seen)) { seen[tid] = 1; order[++count] = tid }
      label[tid] = tid == pid ? "main" : (name ~ /^SDLAudio/ ? "audio" : name "-" tid)
      if ($4 == "task-clock") cpu[tid] = $2; else switches[tid] = $2
    }
    END {
      for (i = 1; i <= count; i++) {
        t = order[i]
        if (cpu[t] == "" || cpu[t] == "<not counted>") continue
        printf "%-16s %-14s %6.2f ms/s  %5.1f switches/s\n", what, label[t], cpu[t] / s, switches[t] / s
      }
    }' "$work/stat"
}

for c in "${cases[@]}"; do run_case "$c"; done
