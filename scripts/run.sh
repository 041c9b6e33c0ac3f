#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  bash scripts/setup.sh run screenshots
  bash scripts/build.sh
  echo "No display: starting VelmikOCR on a virtual screen (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1024x768x24" build/app/velmikocr
fi
bash scripts/setup.sh run
bash scripts/build.sh
exec build/app/velmikocr
