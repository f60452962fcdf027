#!/usr/bin/env bash
# Runs one command under its own private X server with a window manager that
# frames its windows (openbox), as a user's desktop does: windows get a
# title bar and borders, are placed and maximised by the manager, and their
# size and position come back to the program only once they are mapped.
# The server itself comes from run-under-xvfb.sh.
set -u
if [ "$#" -lt 1 ]; then
  echo "usage: $0 command [args...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ORVEX_UNDER_WM_SERVER:-}" ]; then
  ORVEX_UNDER_WM_SERVER=1 exec "$here/run-under-xvfb.sh" "$here/run-under-xvfb-wm.sh" "$@"
fi
unset ORVEX_UNDER_WM_SERVER
if ! command -v openbox >/dev/null; then
  echo "openbox is not installed" >&2
  exit 1
fi
# A home of its own: the manager reads and writes its settings below it.
wm_home=$(mktemp -d)
HOME="$wm_home" openbox --sm-disable >"$wm_home/openbox.log" 2>&1 &
wm_pid=$!
cleanup() {
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
  rm -rf "$wm_home"
}
trap cleanup EXIT
# The manager is running once it has announced itself on the root window.
for _ in $(seq 1 200); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    break
  fi
  if ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "openbox did not start:" >&2
    cat "$wm_home/openbox.log" >&2
    exit 1
  fi
  sleep 0.05
done
"$@"
