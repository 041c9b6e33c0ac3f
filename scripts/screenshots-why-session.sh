#!/usr/bin/env bash
# Runs inside a virtual screen: a network loaded from a file (or, without
# one, a pixel network taught 20 passes from the window), a "Ш" drawn by hand
# with xdotool and recognised, then "Вид" → "Почему эта буква?" and one
# "Шаг обучения" with "Ш" as the right answer, each grabbed with the screen.
# Usage: xvfb-run -a -s "-screen 0 1280x800x24" \
#            bash scripts/screenshots-why-session.sh OUT NAME [NETWORK.net]
set -euo pipefail
out="$1"
# The name the screens carry, and a network file to load instead of teaching.
kind="${2:-whole}"
net="${3:-}"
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
cellX() { echo $((21 + 9 * $1 + 4)); }
cellY() { echo $((menu + 293 + 9 * $1 + 4)); }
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

click 40 $((menu + 64 + 10))           # the "Распознование" tab
click 645 $((menu + 147))              # "Создать сеть"
if [ -n "$net" ]; then
    # A network taught 20 passes by velmikocr-cli; its file tells its kind.
    click 698 $((menu + 566))          # "Загрузить сеть"
    sleep 1
    xdotool type --delay 20 "$net"
    xdotool key Return
    sleep 1
else
    click 645 $((menu + 272))          # "Обучение выборкой", 20 passes
    # The run is over once the status bar has stood still for five seconds.
    still=0
    for _ in $(seq 900); do
        sleep 1
        import -window "$main" -crop 777x19+0+$((menu + 601)) +repage /tmp/velmik-why-status.png
        if cmp -s /tmp/velmik-why-status.png /tmp/velmik-why-status-last.png 2>/dev/null; then
            still=$((still + 1))
            [ "$still" -ge 5 ] && break
        else
            still=0
        fi
        cp /tmp/velmik-why-status.png /tmp/velmik-why-status-last.png
    done
    rm -f /tmp/velmik-why-status.png /tmp/velmik-why-status-last.png
fi

click 20 $((menu / 2)); xdotool key Down Return; sleep 0.3   # "Новый рисунок"
# A "Ш" in a hurry, with the pen of one point: three legs, and a base whose
# end flicks down one pixel.
stroke 5 8 5 15 5 22
stroke 13 10 12 15 13 21
stroke 24 9 23 16 24 23
stroke 5 22 13 21 24 23 25 24
# "Ш" as the right answer, for the step.
xdotool mousemove --window "$main" 245 $((menu + 230)) click --repeat 3 1
xdotool type --delay 50 'Ш'
click 417 $((menu + 260))              # "Распознать"
import -window "$main" "$out/why-$kind-drawn.png"

click 103 $((menu / 2))                # "Вид"
xdotool key Down Down Return           # "Почему эта буква?"
sleep 1.5
import -window root "$out/why-$kind.png"
# "Сравнить ответ с:" → "Ш": the views window stands at the screen's right edge.
view=$(xdotool search --onlyvisible --name '^Что видит сеть$' | head -1)
xdotool mousemove --window "$view" 200 124 click 1
sleep 0.5
xdotool type --delay 50 'Ш'
xdotool key Return
sleep 1
import -window root "$out/why-$kind-against-Ш.png"

click 63 $((menu / 2))                 # "Сеть"
# Past the two kinds, "Распознать", "Обучение выборкой" and "Стоп".
xdotool key Down Down Down Down Down Down Return   # "Шаг обучения"
sleep 1.5
import -window root "$out/why-$kind-step.png"
xdotool mousemove --window "$view" 37 58 click 1   # the page "Веса", with "Экспорт"
sleep 1
import -window "$view" "$out/why-$kind-weights-page.png"
echo "Screens in $out"
