#!/usr/bin/env bash
# Brings translations/velmikocr_en.ts up to date with the strings of the
# sources and forms (Russian, the program's own language): new strings are
# added unfinished, strings gone are marked obsolete and dropped. Translate the
# unfinished ones (Qt Linguist, or by hand) before committing.
# Usage: scripts/update-translations.sh
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate-qt6 || command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -silent -no-obsolete -locations none -source-language ru -target-language en \
    src -ts translations/velmikocr_en.ts
