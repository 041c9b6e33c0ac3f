#!/usr/bin/env bash
# Plays a lesson with the whole-glyph network on a virtual screen (Xvfb): the
# kind chosen from the menu, a network created and taught 20 passes over the
# shipped samples, a "Т" drawn by hand on the magnified view and recognised.
# Screens go to screenshots/ (or the folder given): whole-taught.png,
# whole-drawn.png.
# Usage: bash scripts/demo-whole.sh [output-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-screenshots}")"
bash scripts/setup.sh screenshots
bash scripts/build.sh
mkdir -p "$out"
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/demo-whole-session.sh "$out"
