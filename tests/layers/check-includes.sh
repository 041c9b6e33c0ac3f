#!/usr/bin/env bash
# Checks that the code's includes run one way: no two folders of src/ include
# each other, however indirectly, and no two units (a .h with its .cpp) do
# either. Prints which folder includes which, each folder above all it uses.
# Usage: tests/layers/check-includes.sh [source-folder]
set -euo pipefail
src="${1:-$(dirname "$0")/../../src}"
cd "$src"

folder_of() {
    local d
    d=$(dirname "$1")
    [ "$d" = . ] && echo "(root)" || echo "$d"
}

# One "includer included" pair per line, for units and for folders.
units=$(mktemp)
folders=$(mktemp)
trap 'rm -f "$units" "$folders"' EXIT
grep -rHo --include='*.h' --include='*.cpp' --include='*.inl' '^#include "[^"]*"' . | sed 's|^\./||' |
while IFS= read -r line; do
    file=${line%%:#include*}
    inc=${line#*#include \"}
    inc=${inc%\"}
    # Quoted names are found beside the file first, then under src/.
    if [ -f "$(dirname "$file")/$inc" ] && [ "$(dirname "$file")" != . ]; then
        inc="$(dirname "$file")/$inc"
    fi
    [ -f "$inc" ] || continue # generated (ui_*.h) or from another project
    from=${file%.*}
    to=${inc%.*}
    [ "$from" = "$to" ] && continue
    echo "$from $to" >>"$units"
    a=$(folder_of "$file")
    b=$(folder_of "$inc")
    [ "$a" != "$b" ] && echo "$a $b" >>"$folders"
done

status=0
if ! tsort "$units" >/dev/null 2>/tmp/velmik-units.$$; then
    echo "Units that include each other (each loop after a '--'):" >&2
    sed -e 's/^tsort: .*input contains a loop:$/--/' -e 's/^tsort: /  /' /tmp/velmik-units.$$ >&2
    status=1
fi
rm -f /tmp/velmik-units.$$
if ! order=$(tsort "$folders" 2>/tmp/velmik-folders.$$); then
    echo "Folders that include each other (each loop after a '--'):" >&2
    sed -e 's/^tsort: .*input contains a loop:$/--/' -e 's/^tsort: /  /' /tmp/velmik-folders.$$ >&2
    status=1
fi
rm -f /tmp/velmik-folders.$$
if [ "$status" -eq 0 ]; then
    for f in $order; do
        uses=$(awk -v f="$f" '$1 == f { print $2 }' "$folders" | sort -u | tr '\n' ' ')
        printf '%-18s -> %s\n' "$f" "${uses:-(nothing)}"
    done
    echo "No two folders and no two units include each other."
fi
exit "$status"
