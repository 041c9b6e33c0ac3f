#!/usr/bin/env bash
# The part of demo-whole.sh that runs inside the virtual screen.
set -euo pipefail
out="$1"
# A first start: the kind and the pen as they are for a new user.
export XDG_CONFIG_HOME="$(mktemp -d)"
build/app/velmikocr &
app=$!
trap 'kill "$app" 2>/dev/null || true; rm -rf "$XDG_CONFIG_HOME"' EXIT

main=$(xdotool search --sync --onlyvisible --name '^Velmik OCR$' | head -1)
sleep 1
# Window-relative places; without a window manager the menu bar starts at the
# window's top edge.
menu=$(xdotool getwindowgeometry "$main" | awk '/Geometry/ {split($2, s, "x"); print s[2] - 620}')
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; sleep 0.5; }
# The magnified view's cell (x, y) of the glyph.
cellX() { echo $((21 + 9 * $1 + 4)); }
cellY() { echo $((menu + 293 + 9 * $1 + 4)); }

click 40 $((menu + 64 + 10))           # the "Распознование" tab
click 117 $((menu / 2))                # "Сеть", after "Файл" and "Правка"
xdotool key Down Down Return           # "Нейроны букв видят весь рисунок"
sleep 0.5
click 645 $((menu + 147))              # "Создать сеть"
start=$(date +%s.%N)
click 645 $((menu + 272))              # "Обучение выборкой", 20 passes
# The run ends when the status bar says so; until then the window keeps
# answering, so a grab shows the run under way.
sleep 2
import -window "$main" "$out/whole-teaching.png"
for _ in $(seq 600); do
    sleep 1
    import -window "$main" -crop 777x19+0+$((menu + 601)) +repage /tmp/velmik-status.png
    # During the run the bar's text changes every frame; once it stands
    # still, the run is over.
    if cmp -s /tmp/velmik-status.png /tmp/velmik-status-last.png 2>/dev/null; then break; fi
    cp /tmp/velmik-status.png /tmp/velmik-status-last.png
done
end=$(date +%s.%N)
echo "teaching run: $(echo "$end - $start" | bc) s (including the last look)"
import -window "$main" "$out/whole-taught.png"

click 20 $((menu / 2))                 # "Файл"
xdotool key Down Down Down Down Down Right Down Return   # "Толщина пера" -> "2 точки"
sleep 0.3
# "Новый рисунок", then a "Т" as a hand draws it: the bar, then the stem.
click 20 $((menu / 2)); xdotool key Down Return; sleep 0.3
stroke() {
    xdotool mousemove --window "$main" "$(cellX "$1")" "$(cellY "$2")" mousedown 1
    shift 2
    while [ $# -gt 0 ]; do
        xdotool mousemove --window "$main" "$(cellX "$1")" "$(cellY "$2")"
        sleep 0.05
        shift 2
    done
    xdotool mouseup 1
    sleep 0.3
}
stroke 5 6 12 5 20 6 26 6
stroke 15 6 15 14 16 22 15 27
click 417 $((menu + 260))              # "Распознать"
import -window "$main" "$out/whole-drawn.png"
echo "Screens in $out"
