#!/usr/bin/env bash
# The part of demo-whole.sh that runs inside the virtual screen.
set -euo pipefail
out="$1"
source scripts/lib/xdo.sh
# A first start: the kind and the pen as they are for a new user.
fresh_settings
start_program

click 40 $((menu + 64 + 10))           # the "Распознование" tab
open_menu 117                          # "Сеть", after "Файл" and "Правка"
xdotool key Down Down Return           # "Нейроны букв видят весь рисунок"
sleep 0.5
click 645 $((menu + 147))              # "Создать сеть"
start=$(date +%s.%N)
click 645 $((menu + 272))              # "Обучение выборкой", 20 passes
# The run ends when the status bar says so; until then the window keeps
# answering, so a grab shows the run under way.
sleep 2
grab "$main" "$out/whole-teaching.png"
# During the run the bar's text changes every frame; once it stands still,
# the run is over.
wait_for_still_status 1 600
end=$(date +%s.%N)
echo "teaching run: $(echo "$end - $start" | bc) s (including the last look)"
grab "$main" "$out/whole-taught.png"

open_menu 20                           # "Файл"
xdotool key Down Down Down Down Down Right Down Return   # "Толщина пера" -> "2 точки"
sleep 0.3
# "Новый рисунок", then a "Т" as a hand draws it: the bar, then the stem.
open_menu 20; xdotool key Down Return; sleep 0.3
stroke 5 6 12 5 20 6 26 6
stroke 15 6 15 14 16 22 15 27
click 417 $((menu + 260))              # "Распознать"
grab "$main" "$out/whole-drawn.png"
echo "Screens in $out"
