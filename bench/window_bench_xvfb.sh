#!/bin/bash
# The window benchmark on a real X server: window_bench's windows drawn by Xvfb at 1366x768, as a
# user's desktop draws them (an offscreen window never sends its pixels anywhere).
# Usage: bench/window_bench_xvfb.sh BUILD_DIR DIR [ROUNDS]   (DIR is made afresh, as window_bench's)
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR DIR [ROUNDS]" >&2
  exit 2
fi
bench="$1/bench/window_bench"
[ -x "$bench" ] || { echo "$bench is not built" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }

# A display number no other X server uses.
display=
for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }

Xvfb ":$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
# The server is up once its socket is there (10 s at most).
for _ in $(seq 100); do
  [ -S "/tmp/.X11-unix/X$display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb :$display did not start" >&2; exit 1; }
  sleep 0.1
done
[ -S "/tmp/.X11-unix/X$display" ] || { echo "Xvfb :$display did not start within 10 s" >&2; exit 1; }

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$bench" "$2" "${3:-5}"
