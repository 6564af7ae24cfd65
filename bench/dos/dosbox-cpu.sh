#!/usr/bin/env bash
# DOSBox's CPU for a mode-13h full-screen redraw at every retrace (redraw.asm, assembled here
# with nasm), measured as bench/demo/window-cpu.sh measures the show so the figures stand side
# by side: for each case a fresh Xvfb with openbox (none headless), DOSBox with a generated
# dosbox.conf, and over the 60 s from 1 s after the program starts the CPU of the DOSBox process
# and of the X server, read from /proc/PID/stat, and the process's largest resident set (VmHWM).
# DOSBox runs with output=surface, aspect correction on (320x200 shown as 4:3), frameskip 0,
# cycles=$DOSBOX_CYCLES (default "fixed 3000", what cycles=auto gives a real-mode program) and
# no sound devices (nosound, no Sound Blaster, GUS, PC speaker or Tandy); DOSBOX_SOUND=on keeps
# the mixer running into SDL's dummy audio driver, with an idle Sound Blaster 16.
# Usage: bench/dos/dosbox-cpu.sh [CASE...]
#   CASE: headless (SDL's dummy video driver), window:WxH (a window of the picture scaled by
#   W / 320 with normalNx: 320x240, 640x480 or 960x720, on a 1920x1080 screen) or fullscreen:WxH
#   (fullscreen on a WxH screen, fullresolution=desktop, with normal3x: DOSBox 0.74 shows at
#   most 960x720 there with output=surface), then :SCALER for another of DOSBox's scalers;
#   default: headless window:640x480 fullscreen:1920x1080 fullscreen:3840x2160
set -euo pipefail
cd "$(dirname "$0")/../.."
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(headless window:640x480 fullscreen:1920x1080 fullscreen:3840x2160)
cycles=${DOSBOX_CYCLES:-fixed 3000}
case "${DOSBOX_SOUND:-off}" in
  off) nosound=true; sbtype=none ;;
  on) nosound=false; sbtype=sb16 ;;
  *) echo "DOSBOX_SOUND is on or off" >&2; exit 2 ;;
esac
for tool in dosbox nasm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages/tests.txt lists it)" >&2; exit 1; }
done

work=$(mktemp -d)
source bench/demo/x-session.sh
nasm -f bin -o "$work/REDRAW.COM" bench/dos/redraw.asm
seconds=64  # the program's own run: the 60 s measured, the second before it and some to spare

write_conf() {  # write_conf FULLSCREEN SCALER
  cat >"$work/dosbox.conf" <<CONF
[sdl]
fullscreen=$1
fullresolution=desktop
windowresolution=original
output=surface
autolock=false
[dosbox]
machine=svga_s3
memsize=16
[render]
frameskip=0
aspect=true
scaler=$2
[cpu]
core=normal
cycles=$cycles
[mixer]
nosound=$nosound
[sblaster]
sbtype=$sbtype
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[autoexec]
mount c "$work"
c:
echo started > STARTED.TXT
REDRAW $seconds
exit
CONF
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # utime + stime, all threads

run_case() {
  local kind=${1%%:*} rest=${1#*:} size scaler screen fullscreen=false
  size=${rest%%:*}
  case "$kind" in
    headless) scaler=normal2x ;;  # what the window would have
    window)
      case "$size" in 320x240|640x480|960x720) ;; *) echo "$1: DOSBox's windows are 320x240, 640x480 or 960x720" >&2; return 1 ;; esac
      scaler=normal$(( ${size%x*} / 320 ))x; screen=1920x1080 ;;
    fullscreen) scaler=normal3x; screen=$size; fullscreen=true ;;
    *) echo "$1: not a case (headless, window:WxH, fullscreen:WxH)" >&2; return 1 ;;
  esac
  [ "$rest" != "$size" ] && scaler=${rest#*:}
  write_conf "$fullscreen" "$scaler"
  rm -f "$work/STARTED.TXT" "$work/FRAMES.TXT"
  local env=(HOME="$work" SDL_AUDIODRIVER=dummy) xpid=""
  if [ "$kind" = headless ]; then
    env+=(SDL_VIDEODRIVER=dummy)
  else
    start_x "$screen"; env+=(DISPLAY=":$display"); xpid=$xvfb
  fi
  env "${env[@]}" dosbox -conf "$work/dosbox.conf" >"$work/out" 2>&1 &
  local pid=$!; pids+=("$pid")
  for _ in $(seq 1 100); do
    [ -e "$work/STARTED.TXT" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -e "$work/STARTED.TXT" ] || { cat "$work/out"; echo "$1: the program did not start"; return 1; }
  sleep 1
  local c0 t0 x0=0 c1 t1 x1=0 hwm
  c0=$(cpu_ticks "$pid"); t0=$(date +%s.%N); [ -n "$xpid" ] && x0=$(cpu_ticks "$xpid")
  sleep 60
  kill -0 "$pid" 2>/dev/null || { cat "$work/out"; echo "$1: DOSBox ended early"; return 1; }
  c1=$(cpu_ticks "$pid"); t1=$(date +%s.%N); [ -n "$xpid" ] && x1=$(cpu_ticks "$xpid")
  hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$kind" = headless ] || stop_x
  [ -e "$work/FRAMES.TXT" ] || { cat "$work/out"; echo "$1: the program wrote no report"; return 1; }
  awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" -v hwm="$hwm" \
      -v hz="$(getconf CLK_TCK)" -v what="$1" -v scaler="$scaler" -v report="$(tr -d '\r' <"$work/FRAMES.TXT")" \
      'BEGIN { printf "%-22s %-20s CPU %.2f%% of one core over %.1f s, Xvfb %.2f%%, max RSS %.1f MB\n",
               what, "dosbox " scaler, 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0,
               100 * (x1 - x0) / hz / (t1 - t0), hwm / 1024
               split(report, f, " ")
               printf "    %s: %.2f frames a second (70.09 when every retrace gets one)\n",
                      report, f[2] / (f[4] * 65536 / 1193182) }'
}

echo "$(dosbox -version 2>&1 | grep -o -m 1 'version [^,]*'), cycles=$cycles, sound ${DOSBOX_SOUND:-off}"
for c in "${cases[@]}"; do run_case "$c"; done
