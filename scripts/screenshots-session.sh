#!/usr/bin/env bash
# The part of screenshots.sh that runs inside the virtual screen: starts the
# program, plays the user with xdotool and grabs the windows.
set -euo pipefail
out="$1"
build/app/velmikocr &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT

main=$(xdotool search --sync --onlyvisible --name '^Velmik OCR$' | head -1)
sleep 1
# Window-relative clicks: without a window manager there is no frame, so the
# menu bar starts at the window's top edge.
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; sleep 0.5; }

import -window "$main" "$out/theory.png"
menu=$(xdotool getwindowgeometry "$main" | awk '/Geometry/ {split($2, s, "x"); print s[2] - 620}')
click 40 $((menu + 64 + 10))           # the "Распознование" tab
import -window "$main" "$out/recognition.png"

click 200 $((menu / 2))                # "Помощь", the last menu
xdotool key Down Down Return           # its second item, "О Программе..."
about=$(xdotool search --sync --onlyvisible --name '^О программе Velmik OCR$' | head -1)
sleep 0.5
import -window "$about" "$out/about.png"
import -window root "$out/desktop.png"

click 20 $((menu / 2))                 # "Файл"
xdotool key Up Return                  # its last item, "Выход"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
    echo "screenshots: the program did not end after Выход" >&2
    exit 1
fi
trap - EXIT
wait "$app"
echo "Screenshots in $out; the program ended with exit code 0 after Выход."
