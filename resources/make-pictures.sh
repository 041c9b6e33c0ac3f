#!/usr/bin/env bash
# Redraws every picture in resources/ from its source: make_pictures.py draws the
# bitmaps, the theory sheet and the banners; velmikocr.svg is the application icon.
set -euo pipefail
cd "$(dirname "$0")"
bash ../scripts/setup.sh art
/usr/bin/python3 -B make_pictures.py
