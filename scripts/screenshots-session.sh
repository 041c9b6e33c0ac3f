#!/usr/bin/env bash
# The part of screenshots.sh that runs inside the virtual screen: starts the
# program, plays the user with xdotool and grabs the windows.
set -euo pipefail
out="$1"
source scripts/lib/xdo.sh
start_program

grab "$main" "$out/theory.png"
click 40 $((menu + 64 + 10))           # the "Распознование" tab
grab "$main" "$out/recognition.png"

open_menu 200                          # "Помощь", the last menu
xdotool key Down Down Return           # its second item, "О Программе..."
about=$(window_named 'О программе Velmik OCR')
sleep 0.5
grab "$about" "$out/about.png"
grab root "$out/desktop.png"

open_menu 20                           # "Файл"
xdotool key Up Return                  # its last item, "Выход"
code=0
program_ended || code=$?
if [ "$code" -ne 0 ]; then
    echo "screenshots: the program did not end well after Выход (exit code $code)" >&2
    exit 1
fi
echo "Screenshots in $out; the program ended with exit code 0 after Выход."
