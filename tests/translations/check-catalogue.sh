#!/usr/bin/env bash
# Checks that the English catalogue holds every text the sources show, each
# translated: lupdate, run over the sources into a copy of the catalogue,
# must find nothing new and nothing left unfinished.
# Usage: check-catalogue.sh SOURCE_DIR LUPDATE
set -euo pipefail
src="$1" lupdate="$2"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp "$src/translations/velmikocr_en.ts" "$copy/"
"$lupdate" -silent -no-obsolete -locations none -source-language ru -target-language en \
    "$src/src" -ts "$copy/velmikocr_en.ts"
if grep -q 'type="unfinished"' "$copy/velmikocr_en.ts"; then
    echo "FAIL: texts without an English translation (bash scripts/update-translations.sh, then translate):" >&2
    grep -B2 'type="unfinished"' "$copy/velmikocr_en.ts" | grep '<source>' >&2
    exit 1
fi
echo "Every text of the sources has its English translation."
