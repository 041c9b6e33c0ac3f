#!/usr/bin/env bash
# Renders the main window's two pages and the About window on a virtual screen
# (Xvfb) into PNG files: screenshots/theory.png, recognition.png, about.png and
# desktop.png (the whole screen with both windows).
# Usage: bash scripts/screenshots.sh [output-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-screenshots}")"
bash scripts/setup.sh screenshots
bash scripts/build.sh
mkdir -p "$out"
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/screenshots-session.sh "$out"
