#!/usr/bin/env bash
# Renders the deep network's views beside the other two kinds on a projector's
# 1280x800 virtual screen (Xvfb), in Russian and in English, into PNG files
# ending in -ru and -en: the filters and feature maps of a drawn Д
# (deep-filters-and-feature-maps-*.png, deep-drawn-de-desktop-*.png), its
# approximate "why" beside the whole-glyph network's exact one
# (deep-why-beside-whole-why-*.png), the hidden units' strongest glyphs
# (deep-hidden-units-*.png), the three kinds on one robustness plot
# (robustness-three-kinds-*.png) and the three kinds' learning curves compared
# (curves-three-kinds-*.png, curves-three-kinds-export-*.png). The networks
# are taught first, 20 passes of each kind over the shipped samples.
# Usage: bash scripts/screenshots-deep.sh [output-folder] (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-screenshots}")"
build="${BUILD_DIR:-build}"
nets="$(mktemp -d)"
trap 'rm -rf "$nets"' EXIT
mkdir -p "$out"
for kind in pixel whole deep; do
    "$build/app/velmikocr-cli" teach --kind "$kind" --passes 20 --samples Images --out "$nets/$kind.net" >/dev/null
done
for language in ru en; do
    translations=""
    [ "$language" = en ] && translations="$PWD/$build/app/translations"
    VELMIK_SHOTS="$out" VELMIK_TRANSLATIONS="$translations" VELMIK_PIXEL_NET="$nets/pixel.net" \
        VELMIK_WHOLE_NET="$nets/whole.net" VELMIK_DEEP_NET="$nets/deep.net" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/velmikocr-xvfb-tests" --gtest_filter='XvfbDeepShots.*'
done
