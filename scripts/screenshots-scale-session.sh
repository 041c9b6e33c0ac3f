#!/usr/bin/env bash
# The part of screenshots.sh that shows the real program at a scale chosen
# under "Вид" → "Масштаб": runs inside the virtual screen with a settings
# folder of its own holding that scale, opens "Что видит сеть" and grabs the
# whole screen.
# Usage: bash scripts/screenshots-scale-session.sh output-folder percent
set -euo pipefail
out="$1"
percent="$2"
source scripts/lib/xdo.sh
fresh_settings
mkdir -p "$XDG_CONFIG_HOME/VelmikOCR"
printf '[window]\nscale=%s\n' "$percent" > "$XDG_CONFIG_HOME/VelmikOCR/VelmikOCR.conf"
unset QT_SCALE_FACTOR
start_program

# "Вид", the fourth menu, about 154 by 9 pixels into the window at 100 %.
click $((154 * percent / 100)) $((9 * percent / 100))
xdotool key Down Return                # its first item, "Что видит сеть"
window_named 'Что видит сеть' >/dev/null
sleep 1
size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
grab root "$out/program-at-$percent-percent-$size.png"
