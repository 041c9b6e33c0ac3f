#!/usr/bin/env bash
# The part of demo-round.sh that runs inside the virtual screen.
set -euo pipefail
demo="$1"
out="$2"
# A first start with the whole-glyph network, no variations, a pen of two pixels.
export XDG_CONFIG_HOME="$demo/config"
mkdir -p "$XDG_CONFIG_HOME/VelmikOCR"
printf '[drawing]\npen=2\n\n[network]\nkind=whole\nvariations=0\n' >"$XDG_CONFIG_HOME/VelmikOCR/VelmikOCR.conf"
source scripts/lib/xdo.sh
# Started in the scratch folder: nothing it might write lands in the repository.
start_program bash -c 'cd "$1" && exec "$1/app/velmikocr"' session "$demo"
click 40 $((menu + 64 + 10))           # the "Распознование" tab

# One round of the hand with seed $1 for pupil $2; shoots the round's window
# mid-round and at its end when $3 is given.
round() {
    open_menu 20                       # "Файл"
    xdotool key Down Down Down Down Return   # "Собрать образцы…"
    sleep 1
    xdotool type --delay 80 "$2"
    xdotool key Return                 # "Начать", in the alphabet's order
    sleep 1
    local letter=0
    while read -r strokes; do
        letter=$((letter + 1))
        # shellcheck disable=SC2086
        xdotool ${strokes//WIN/$main}
        sleep 0.2
        if [ -n "${3:-}" ] && [ "$letter" = 12 ]; then
            grab root "$out/round-mid.png"
        fi
        xdotool key Return             # "Дальше", Enter on the main window
        sleep 0.3
    done < <(python3 scripts/hand.py "$1" 21 $((menu + 293)))
    sleep 0.5
    if [ -n "${3:-}" ]; then
        grab root "$out/round-end.png"
    fi
    # "Закрыть", the last of the buttons along the round window's foot.
    local round_window size
    round_window=$(window_named 'Сбор образцов' prefix)
    size=$(xdotool getwindowgeometry "$round_window" | awk '/Geometry/ {print $2}')
    click_on "$round_window" $((${size%x*} - 40)) $((${size#*x} - 20))
}

round 1 "Рука" shoot
round 2 "Рука"

# One pass, no variations: a run short enough to watch, whose end in the
# status bar counts the class's own samples.
click 645 $((menu + 147))              # "Создать сеть"
fill_field 645 $((menu + 379)) 1        # "Обучить раз"
sleep 0.5
# The words the status bar begins with: none until the run starts; then it
# changes with every sample until the run is over, which a run of one pass
# may be before the first look.
words() { import -window "$main" -crop 90x17+56+$((menu + 602)) +repage "rgb:$1"; }
words "$demo/none.rgb"
click 645 $((menu + 282))              # "Обучение выборкой"
for _ in $(seq 600); do
    sleep 1
    words "$demo/running.rgb"
    cmp -s "$demo/none.rgb" "$demo/running.rgb" || break
done
wait_for_still_status 3
grab root "$out/round-taught-status.png"

# The third round, of the same hand, becomes a test folder of its own.
round 3 "Проверка"
mkdir -p "$demo/third"
mv "$demo"/app/OwnImages/*_Проверка_* "$demo/third/"
