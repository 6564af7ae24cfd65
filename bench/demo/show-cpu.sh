#!/usr/bin/env bash
# While the show runs (SDL's dummy video driver, software rendering at the default window
# size, dummy audio): the CPU the process uses over 60 s from the first tick, read from
# /proc/PID/stat, and the frame clock over the same 60 s as vantre-bench-clock reports it.
# Passes when the CPU is under 3% of one core, the ticks are within 1 of 60 x the tick rate
# and a new frame was copied at every tick.
# Usage: bench/demo/show-cpu.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
cmake --build "$build" --target vantre-bench-clock data >/dev/null

work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null || true; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkfifo "$work/keys"
cd "$build/data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$build/vantre-bench-clock" <"$work/keys" >"$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/keys"  # the keyboard stays open until Esc is sent

wait_for() {  # a line on the bench's standard error
  for _ in $(seq 1 1000); do
    grep -q "$1" "$work/err" && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$work/out" "$work/err"; echo "the show ended early"; exit 1; }
    sleep 0.1
  done
  echo "timed out waiting for '$1'"; exit 1
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }  # utime + stime, all threads

wait_for "bench: first tick"
start_cpu=$(cpu_ticks); start_time=$(date +%s.%N)
wait_for "bench: in 60 s"
end_cpu=$(cpu_ticks); end_time=$(date +%s.%N)
printf '\033' >&3
exec 3>&-
status=0; wait "$pid" || status=$?
pid=

hz=$(getconf CLK_TCK)
report=$(grep "bench: in 60 s" "$work/err")
echo "$report"
echo "farewell: $(tail -n 1 "$work/out") (exit code $status)"
awk -v c0="$start_cpu" -v c1="$end_cpu" -v t0="$start_time" -v t1="$end_time" -v hz="$hz" \
    -v report="$report" 'BEGIN {
  cpu = 100 * (c1 - c0) / hz / (t1 - t0)
  match(report, /ticks [0-9]+/); ticks = substr(report, RSTART + 6, RLENGTH - 6)
  match(report, /rate x time [0-9.]+/); expected = substr(report, RSTART + 12, RLENGTH - 12)
  match(report, /frames copied [0-9]+/); frames = substr(report, RSTART + 14, RLENGTH - 14)
  match(report, /new frame [0-9]+/); missed = substr(report, RSTART + 10, RLENGTH - 10)
  printf "CPU: %.2f%% of one core over %.1f s\n", cpu, t1 - t0
  ok = cpu < 3 && ticks - expected <= 1 && expected - ticks <= 1 && missed == 0 && frames >= ticks - 1
  print ok ? "PASS" : "FAIL"
  exit ok ? 0 : 1
}'
