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
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset +extension GLX 3>"$fifo_dir/display" >"$fifo_dir/xvfb.log" 2>&1 </dev/null &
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

# Every process this script started, children before their parents.
descendants() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    descendants "$child"
    echo "$child"
  done
}

# What a process that does not end is doing: whether it spins or waits, and
# the stack of each of its threads (gdb, where installed).
report_process() {
  local pid=$1
  [ -r "/proc/$pid/cmdline" ] || return 0
  echo "--- process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
  grep -E '^(State|Threads):' "/proc/$pid/status" >&2 2>/dev/null
  echo "Kernel waits of its threads: $(cat /proc/"$pid"/task/*/wchan 2>/dev/null | tr '\0' ' ')" >&2
  echo "CPU time (clock ticks, user system): $(awk '{print $14, $15}' "/proc/$pid/stat" 2>/dev/null)" >&2
  if command -v gdb >/dev/null; then
    timeout 60 gdb -p "$pid" -batch -nx -ex "set pagination off" -ex "thread apply all bt 40" 2>&1 |
      grep -E '^(Thread|#)' >&2
  fi
}

# A run that goes on past the limit is reported before it is ended, so a
# hang shows where it waits rather than only that the test timed out (ctest
# ends a test after 600 s, without a word of why).
hang_limit=${ORVEX_HANG_SECONDS:-540}
unset ORVEX_HANG_SECONDS
"$@" <&0 &
cmd_pid=$!
sleep "$hang_limit" </dev/null >/dev/null 2>&1 &
sleep_pid=$!
done_pid=""
wait -n -p done_pid "$cmd_pid" "$sleep_pid"
rc=$?
if [ "$done_pid" != "$cmd_pid" ]; then
  echo "run-under-xvfb: $1 still runs after $hang_limit s; what it and its server are doing:" >&2
  for pid in $(descendants $$); do
    [ "$pid" = "$sleep_pid" ] || report_process "$pid"
  done
  for pid in $(descendants "$cmd_pid") "$cmd_pid"; do
    kill -KILL "$pid" 2>/dev/null
  done
  wait "$cmd_pid" 2>/dev/null
  rc=124
else
  kill "$sleep_pid" 2>/dev/null
  wait "$sleep_pid" 2>/dev/null
fi

# The server ends on TERM at once; one that does not is reported, and killed.
kill "$xvfb_pid" 2>/dev/null
for _ in $(seq 1 200); do
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$xvfb_pid" 2>/dev/null; then
  echo "run-under-xvfb: Xvfb did not end 10 s after TERM" >&2
  report_process "$xvfb_pid"
  kill -KILL "$xvfb_pid" 2>/dev/null
  [ "$rc" -eq 0 ] && rc=1
fi
wait "$xvfb_pid" 2>/dev/null

# A process the command started that outlives it and still holds this
# script's output (standard output or error) keeps ctest reading until the
# test times out, long after the test itself has ended. Such a process is
# named, and ended.
patterns=()
for output in $(readlink "/proc/$$/fd/1" "/proc/$$/fd/2" | sort -u); do
  if [[ "$output" == pipe:* ]]; then
    pattern=${output//[/\\[}
    [ "${#patterns[@]}" -gt 0 ] && patterns+=(-o)
    patterns+=(-lname "${pattern//]/\\]}")
  fi
done
if [ "${#patterns[@]}" -gt 0 ]; then
  ancestors=" "
  pid=$$
  while [ -n "$pid" ] && [ "$pid" != 0 ]; do
    ancestors+="$pid "
    pid=$(awk '{sub(/.*\) /, ""); print $2}' "/proc/$pid/stat" 2>/dev/null)
  done
  holders=()
  for _ in $(seq 1 100); do
    holders=()
    for fd in $(find /proc/[0-9]*/fd -maxdepth 1 \( "${patterns[@]}" \) 2>/dev/null); do
      pid=${fd#/proc/}
      pid=${pid%%/*}
      [[ "$ancestors" == *" $pid "* || " ${holders[*]} " == *" $pid "* ]] && continue
      # Only a writing end keeps the reader waiting (flags in octal, 1 = O_WRONLY).
      flags=$(awk '/^flags:/ {print $2}' "/proc/$pid/fdinfo/${fd##*/}" 2>/dev/null)
      [ -n "$flags" ] && [ $((8#$flags & 3)) -eq 1 ] && holders+=("$pid")
    done
    [ "${#holders[@]}" -eq 0 ] && break
    sleep 0.05
  done
  if [ "${#holders[@]}" -gt 0 ]; then
    echo "run-under-xvfb: processes started by $1 still hold its output after it ended:" >&2
    for pid in "${holders[@]}"; do
      report_process "$pid"
      kill -KILL "$pid" 2>/dev/null
    done
    [ "$rc" -eq 0 ] && rc=1
  fi
fi
exit $rc
