#!/usr/bin/env bash
# Runs one command under its own private X server (Xvfb with Mesa's software
# renderer). The server picks a free display number itself (-displayfd), so
# many of these can run side by side, e.g. under ctest -j. It never resets
# (-noreset): by default the server resets when its last client leaves, and a
# client connecting in that moment (a window manager started while a first
# look at the screen disconnects, a program started again after the one
# before it quit) is refused. The screen is 1280 x 1024 unless
# ORVEX_XVFB_SCREEN gives another ("1600x1000x24").
set -u
if [ "$#" -lt 1 ]; then
  echo "usage: $0 command [args...]" >&2
  exit 2
fi
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
screen=${ORVEX_XVFB_SCREEN:-1280x1024x24}
unset ORVEX_XVFB_SCREEN
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset +extension GLX 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
xvfb_pid=$!
display=""
for _ in $(seq 1 200); do
  display=$(tr -d '[:space:]' <"$fifo_dir/display" 2>/dev/null)
  [ -n "$display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$fifo_dir/xvfb.log" >&2
  kill "$xvfb_pid" 2>/dev/null
  exit 1
fi
export DISPLAY=":$display"
export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=llvmpipe
export NO_AT_BRIDGE=1
"$@"
rc=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $rc
