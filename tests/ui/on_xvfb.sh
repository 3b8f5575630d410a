#!/bin/sh
# Runs a command on a virtual X server of its own. The server picks a free
# display itself (-displayfd), so that several runs can go side by side.
#
#   tests/ui/on_xvfb.sh command [argument...]
set -eu

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/log" &
XVFB_PID=$!
# The server writes its display number, then a new line, once it takes clients.
for _ in $(seq 100); do
  grep -q '^[0-9][0-9]*$' "$WORK/display" 2>/dev/null && break
  kill -0 "$XVFB_PID" 2>/dev/null || { cat "$WORK/log" >&2; exit 1; }
  sleep 0.1
done
grep -q '^[0-9][0-9]*$' "$WORK/display" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY

status=0
"$@" || status=$?
exit "$status"
