#!/bin/sh
# Runs the game under a virtual X server, plays the start of a game with
# xdotool and saves a picture of the window to docs/screenshot.png.
#
#   scripts/screenshot.sh [path/to/tileblock] [output.png]
#
# Needs xvfb, xdotool and imagemagick (import). Build the program first:
#   cmake -S . -B build && cmake --build build --target tileblock
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
PROGRAM=${1:-$ROOT/build/ui/tileblock}
OUTPUT=${2:-$ROOT/docs/screenshot.png}
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM (build the tileblock target first)" >&2; exit 1; }

# A display number that no X server uses yet.
DISPLAY_NUMBER=90
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
  DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
export DISPLAY=":$DISPLAY_NUMBER"

XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break
  sleep 0.1
done

unset QT_QPA_PLATFORM
"$PROGRAM" >"${TILEBLOCK_LOG:-/dev/null}" 2>&1 &
GAME_PID=$!
WINDOW=$(xdotool search --sync --onlyvisible --name "TILEBLOCK VERSION 2.0" | head -n 1)
sleep 0.5

# The controls lie in the client area below the menu line; the window is
# that area plus the menu.
HEIGHT=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
MENU=$((HEIGHT - 455))

click() {  # x y in the client area
  xdotool mousemove --window "$WINDOW" "$1" $(($2 + MENU)) click 1
  sleep 0.4
}
cell() {  # row column on the 5 x 5 board: the middle of the cell in the picture
  click $((24 + 1 + 80 * $2 + 40)) $((8 + 1 + 80 * $1 + 40))
}

click 468 404          # Play (you move first)
cell 0 1; cell 1 1     # your domino on cells 1 and 6; the computer replies
cell 2 3; cell 3 3     # cells 13 and 18; the computer replies
cell 2 1               # pick the first cell of the next move: the yellow square
xdotool mousemove --window "$WINDOW" 700 $((440 + MENU))
sleep 0.5

mkdir -p "$(dirname "$OUTPUT")"
import -window "$WINDOW" "$OUTPUT"
echo "wrote $OUTPUT"

click 636 404          # End closes the program
for _ in $(seq 50); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$GAME_PID" 2>/dev/null; then
  echo "the program did not end after End" >&2
  exit 1
fi
wait "$GAME_PID" || { echo "the program ended with status $?" >&2; exit 1; }
GAME_PID=""
