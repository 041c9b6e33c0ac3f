#!/usr/bin/env bash
# Installs what is missing, builds optimised, and prints the benchmark figures.
# Extra arguments go to velmikocr-bench (the number of runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench
bash scripts/build.sh
exec "${BUILD_DIR:-build}/bench/velmikocr-bench" "$@"
