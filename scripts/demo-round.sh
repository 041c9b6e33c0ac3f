#!/usr/bin/env bash
# Collects a class's handwriting on a virtual screen (Xvfb) and shows what it
# is worth: a scripted "hand" (scripts/hand.py: the 33 letters slanted,
# resized and wobbly, drawn with real mouse events on the magnified view)
# does two collection rounds into a fresh own folder and a one-pass run counts
# them in the status bar; a third round of the same hand is moved to a folder
# of its own. Then the window (offscreen, build/tests/velmikocr-xvfb-tests)
# teaches a whole-glyph network 20 passes with the own samples, the command
# line one without them, and both read the third round. Runs in a scratch copy of the build folder, so that neither the
# repository nor the shipped Images/ get a file.
# Screens go to the folder given (screenshots/ by default):
# round-mid.png, round-end.png, round-taught-status.png.
# Usage: bash scripts/demo-round.sh [output-folder]   (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-screenshots}")"
build="${VELMIK_BUILD:-build}"
mkdir -p "$out"
demo="$(mktemp -d)"
trap 'rm -rf "$demo"' EXIT
mkdir -p "$demo/app"
cp "$build/app/velmikocr" "$build/app/velmikocr-cli" "$demo/app/"
cp -r "$build/app/Images" "$demo/app/Images"

xvfb-run -a -s "-screen 0 1280x800x24" bash scripts/demo-round-session.sh "$demo" "$out"

cli="$demo/app/velmikocr-cli"
mkdir -p "$demo/nets"
VELMIK_APP_DIR="$demo/app" VELMIK_NETS="$demo/nets" QT_QPA_PLATFORM=offscreen "$build/tests/velmikocr-xvfb-tests" \
    --gtest_filter='*WindowRunFromABuildFolder*' >/dev/null
cp "$demo/nets/window-whole.net" "$demo/with.net"
"$cli" teach --kind whole --passes 20 --samples "$demo/app/Images" --out "$demo/without.net" >/dev/null
# The share of the third round's glyphs whose letter the network reads.
accuracy() {
    "$cli" recognise --net "$1" "$demo"/third/*.bmp | python3 -c '
import os, sys
rows = [line.rstrip("\n").split("\t") for line in sys.stdin]
right = sum(os.path.basename(path)[0] == answer for path, answer in rows)
print(f"{right}/{len(rows)} ({100 * right / len(rows):.1f}%)")'
}
echo "own samples taught: $(ls "$demo/app/OwnImages" | wc -l); third round: $(ls "$demo/third" | wc -l)"
echo "without the class's hand: $(accuracy "$demo/without.net")"
echo "with the class's hand:    $(accuracy "$demo/with.net")"
echo "Screens in $out"
