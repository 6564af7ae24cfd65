# Sourced by the window benchmarks: a fresh X server (Xvfb) with openbox as the window manager,
# and everything they started ended on the way out. The caller sets `work` to a temporary
# folder of its own.
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_display() {  # the first X display number without a lock file
  local n=90
  while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

# start_x WxH: an X server of that screen size and its window manager; sets display, xvfb, wm.
start_x() {
  display=$(free_display)
  Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!; pids+=("$xvfb")
  for _ in $(seq 1 50); do DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=":$display" openbox >/dev/null 2>&1 &
  wm=$!; pids+=("$wm")
  sleep 0.5
}

stop_x() {
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
}
