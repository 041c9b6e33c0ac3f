#!/usr/bin/env bash
# Installs what is missing (numpy for the system Python), builds optimised, and
# prints the reference, fast path and numpy timings of teaching one sample and
# recognising one glyph, with the ratios. Extra arguments: the number of runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench
bash scripts/build.sh
bench="${BUILD_DIR:-build}/bench/velmikocr-bench"
glyphs="$(mktemp)"
trap 'rm -f "$glyphs"' EXIT
"$bench" --write-glyphs "$glyphs"
# The system Python, where Debian's python3-numpy lives.
read -r numpy_teach numpy_recognise < <(/usr/bin/python3 bench/numpy_yardstick.py "$glyphs" "$@")
"$bench" "$@" --numpy "$numpy_teach" "$numpy_recognise"
