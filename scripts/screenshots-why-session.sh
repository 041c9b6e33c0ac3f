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
source scripts/lib/xdo.sh
fresh_settings
start_program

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
    wait_for_still_status 5
fi

open_menu 20; xdotool key Down Return; sleep 0.3   # "Файл" → "Новый рисунок"
# A "Ш" in a hurry, with the pen of one point: three legs, and a base whose
# end flicks down one pixel.
stroke 5 8 5 15 5 22
stroke 13 10 12 15 13 21
stroke 24 9 23 16 24 23
stroke 5 22 13 21 24 23 25 24
# "Ш" as the right answer, for the step.
fill_field 245 $((menu + 230)) 'Ш'     # "Правильный ответ"
click 417 $((menu + 260))              # "Распознать"
grab "$main" "$out/why-$kind-drawn.png"

open_menu 154                          # "Вид"
xdotool key Down Down Return           # "Почему эта буква?"
sleep 1.5
grab root "$out/why-$kind.png"
# "Сравнить ответ с:" → "Ш": the views window stands at the screen's right edge.
view=$(window_named 'Что видит сеть')
click_on "$view" 200 124
xdotool type --delay 50 'Ш'
xdotool key Return
sleep 1
grab root "$out/why-$kind-against-Ш.png"

open_menu 117                          # "Сеть"
# Past the two kinds, "Распознать", "Обучение выборкой" and "Стоп".
xdotool key Down Down Down Down Down Down Return   # "Шаг обучения"
sleep 1.5
grab root "$out/why-$kind-step.png"
click_on "$view" 37 58                 # the page "Веса", with "Экспорт"
sleep 0.5
grab "$view" "$out/why-$kind-weights-page.png"
echo "Screens in $out"
