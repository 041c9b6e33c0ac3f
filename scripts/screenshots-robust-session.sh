#!/usr/bin/env bash
# Inside a virtual screen of 1280x800: loads a pixel network and a whole-glyph
# network in turn (network files taught beforehand), tries each on noise in
# "Испытание на искажениях…", so that the plot keeps both lines, then opens
# "Образцы…" with the whole-glyph network. Writes robustness-both-kinds.png,
# robustness-desktop.png and samples-after-teaching.png into the folder given.
# Usage: bash scripts/screenshots-robust-session.sh OUT PIXEL.net WHOLE.net
set -euo pipefail
out="$1" pixel="$2" whole="$3"
build/app/velmikocr &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT

main=$(xdotool search --sync --onlyvisible --name '^Velmik OCR$' | head -1)
sleep 1
# Window-relative clicks: without a window manager the menu bar starts at the
# window's top edge.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.6; }
load() {
    xdotool windowraise "$main"
    click "$main" 698 566                  # "Загрузить сеть"
    xdotool search --sync --onlyvisible --name '^Открыть$' >/dev/null
    xdotool type --delay 10 "$1"
    xdotool key Return
    sleep 1
}

click "$main" 40 94                        # the "Распознование" tab
click "$main" 65 8; click "$main" 162 48   # "Сеть" → the whole-glyph kind
click "$main" 646 166                      # "Создать сеть", which lets "Загрузить сеть" work
load "$pixel"
click "$main" 65 8; click "$main" 148 238  # "Сеть" → "Испытание на искажениях…"
rob=$(xdotool search --sync --onlyvisible --name '^Испытание на искажениях$' | head -1)
sleep 0.5
click "$rob" 51 136                        # "Испытать"
sleep 12                                   # a try runs on a thread of its own
load "$whole"
xdotool windowraise "$rob"
click "$rob" 51 136
sleep 12                                   # a try runs on a thread of its own
import -window "$rob" "$out/robustness-both-kinds.png"
import -window root "$out/robustness-desktop.png"

xdotool windowraise "$main"
click "$main" 65 8; click "$main" 148 258  # "Сеть" → "Образцы…"
samples=$(xdotool search --sync --onlyvisible --name '^Образцы$' | head -1)
sleep 8                                    # the samples are read on a thread of their own
# Without a window manager only an explicit raise brings a window forward.
xdotool windowunmap "$rob"
xdotool windowraise "$samples"
sleep 1
import -window "$samples" "$out/samples-after-teaching.png"
