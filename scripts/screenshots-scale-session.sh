#!/usr/bin/env bash
# The part of screenshots.sh that shows the real program at a scale chosen
# under "Вид" → "Масштаб": runs inside the virtual screen with a settings
# folder of its own holding that scale, opens "Что видит сеть" and grabs the
# whole screen.
# Usage: bash scripts/screenshots-scale-session.sh output-folder percent
set -euo pipefail
out="$1"
percent="$2"
export XDG_CONFIG_HOME="$(mktemp -d)"
mkdir -p "$XDG_CONFIG_HOME/VelmikOCR"
printf '[window]\nscale=%s\n' "$percent" > "$XDG_CONFIG_HOME/VelmikOCR/VelmikOCR.conf"
unset QT_SCALE_FACTOR
build/app/velmikocr &
app=$!
trap 'kill "$app" 2>/dev/null || true; rm -rf "$XDG_CONFIG_HOME"' EXIT

main=$(xdotool search --sync --onlyvisible --name '^Velmik OCR$' | head -1)
sleep 1
# "Вид", the fourth menu, about 154 by 9 pixels into the window at 100 %.
xdotool mousemove --window "$main" $((154 * percent / 100)) $((9 * percent / 100)) click 1
sleep 0.5
xdotool key Down Return                # its first item, "Что видит сеть"
xdotool search --sync --onlyvisible --name '^Что видит сеть$' >/dev/null
sleep 1
size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
import -window root "$out/program-at-$percent-percent-$size.png"
