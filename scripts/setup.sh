#!/usr/bin/env bash
# Installs the Debian packages a task needs, only when some are missing.
# Usage: scripts/setup.sh [build] [run] [test] [bench] [fuzz] [screenshots] [art]
set -euo pipefail

# qt6-charts-dev does not pull in libqt6opengl6-dev, whose CMake package Qt6Charts needs.
packages=(g++ make cmake pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev libjpeg-dev
          libgtest-dev fonts-dejavu-core fonts-liberation)
for task in "$@"; do
  case "$task" in
    build|run|test) ;;
    bench) packages+=(python3-numpy) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    screenshots) packages+=(xvfb xauth imagemagick x11-utils xdotool) ;;
    art) packages+=(python3-cairo python3-pil python3-numpy librsvg2-bin imagemagick
                    fonts-dejavu-extra fonts-freefont-ttf fonts-paratype) ;;
    *) echo "setup.sh: unknown task '$task'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
