#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what lands there: exactly
# the expected files with their modes, a desktop entry and AppStream metadata
# that the validators pass, and manual pages that man renders without warnings.
# Usage: check-install.sh SOURCE_DIR BUILD_DIR VERSION "MANUAL..."
# Exits 77 (skipped) when a validator is not installed.
set -euo pipefail
src="$1" build="$2" version="$3" manuals="$4"
app_id=org.velmikocr.VelmikOCR

for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash scripts/setup.sh test installs it)"
        exit 77
    fi
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

# The files, from the sample folder and a fixed list, and nothing else.
expected="$root/expected" actual="$root/actual"
{
    echo usr/bin/velmikocr
    # Each program has its manual page.
    for page in $manuals; do [ "$page" = velmikocr.1 ] || echo "usr/bin/${page%.1}"; done
    echo usr/share/applications/$app_id.desktop
    echo usr/share/metainfo/$app_id.metainfo.xml
    echo usr/share/icons/hicolor/scalable/apps/$app_id.svg
    for size in 16 22 24 32 48 64 128 256; do
        echo usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    done
    for page in $manuals; do echo "usr/share/man/man1/$page.gz"; done
    echo usr/share/doc/velmikocr/copyright
    echo usr/share/doc/velmikocr/changelog.gz
    # The English interface; the guide in both languages is built into the program.
    echo usr/share/velmikocr/translations/velmikocr_en.qm
    (cd "$src/Images" && find . -type f | sed 's|^\./|usr/share/velmikocr/Images/|')
} | LC_ALL=C sort > "$expected"
(cd "$root" && find usr -type f) | LC_ALL=C sort > "$actual"
diff -u "$expected" "$actual" >&2 || fail "the installed files differ from the expected list (- expected, + installed)"

odd_modes="$(cd "$root" && find usr \( -type d ! -perm 755 \) -o \( -path 'usr/bin/*' ! -perm 755 \) \
                             -o \( -type f ! -path 'usr/bin/*' ! -perm 644 \))"
[ -z "$odd_modes" ] || fail "wrong modes (folders and programs 755, other files 644): $odd_modes"
cmp -s "$src/Images/$(cd "$src/Images" && find . -type f | head -1)" \
       "$root/usr/share/velmikocr/Images/$(cd "$src/Images" && find . -type f | head -1)" \
    || fail "a sample's bytes changed on the way"

desktop="$root/usr/share/applications/$app_id.desktop"
report="$(desktop-file-validate "$desktop" 2>&1 || true)"
if grep -Eq 'error|warning' <<<"$report"; then fail "desktop-file-validate: $report"; fi
grep -qx 'Categories=Education;Science;ArtificialIntelligence;' "$desktop" || fail "the menu categories changed"

metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli validate rejects the metainfo"
appstreamcli validate-tree --no-net "$root/usr" >&2 || fail "appstreamcli validate-tree rejects the installed tree"
grep -q "<release version=\"$version\"" "$metainfo" \
    || fail "the metainfo lists no release $version (the project's version): add one"
zcat "$root/usr/share/doc/velmikocr/changelog.gz" | head -1 | grep -q "^velmikocr ($version)" \
    || fail "packaging/changelog does not start with version $version"

for page in $manuals; do
    file="$root/usr/share/man/man1/$page.gz"
    zcat "$file" | grep -q "\"VelmikOCR $version\"" || fail "$page does not carry version $version"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$file" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
done

if [ -x "$root/usr/bin/velmikocr-cli" ]; then
    help="$("$root/usr/bin/velmikocr-cli" --help)" || fail "the installed velmikocr-cli --help fails"
    # The manual keeps up with the program: every option it offers is described.
    page="$(zcat "$root/usr/share/man/man1/velmikocr-cli.1.gz" | sed 's/\\-/-/g')"
    for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
        grep -q -- "$option" <<<"$page" || fail "velmikocr-cli.1 does not describe $option"
    done
fi
echo "install tree: $(wc -l < "$actual") files, validators passed"
