#!/usr/bin/env bash
# Installs the Debian packages a task needs, only when some are missing.
# Usage: scripts/setup.sh [build] [run] [test] [package] [bench] [fuzz] [screenshots] [art]
set -euo pipefail

# qt6-charts-dev does not pull in libqt6opengl6-dev, whose CMake package Qt6Charts needs.
packages=(g++ make cmake pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev libjpeg-dev
          libgtest-dev fonts-dejavu-core fonts-liberation qt6-translations-l10n qt6-l10n-tools qt6-image-formats-plugins)
for task in "$@"; do
  case "$task" in
    build|run) ;;
    # The validators of the installed tree (tests/install/check-install.sh), and the
    # virtual screen of the test that watches the window during a teaching run.
    test) packages+=(desktop-file-utils appstream man-db lintian xvfb xauth) ;;
    package) packages+=(dpkg-dev file gzip desktop-file-utils appstream man-db lintian) ;;
    bench) packages+=(python3-numpy) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    screenshots) packages+=(xvfb xauth imagemagick x11-utils xdotool openbox) ;;
    art) packages+=(python3-cairo python3-pil python3-numpy librsvg2-bin imagemagick
                    fonts-dejavu-extra fonts-freefont-ttf fonts-paratype fonts-cmu
                    fonts-oldstandard fonts-ebgaramond fonts-stix fonts-sil-doulos
                    fonts-crosextra-carlito fonts-noto-mono fonts-cantarell fonts-jura
                    fonts-yanone-kaffeesatz fonts-go fonts-hack fonts-jetbrains-mono
                    fonts-mononoki fonts-anonymous-pro fonts-sil-andika fonts-sjfonts
                    fonts-open-sans fonts-linuxlibertine fonts-sil-charis fonts-firacode
                    fonts-comfortaa fonts-roboto-unhinted) ;;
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
