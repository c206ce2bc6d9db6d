#!/usr/bin/env bash
# Follows the user guide's section "The command line, for worksheets" word for
# word with the program installed as the package installs it: the commands are
# taken from the guide, run in a fresh folder, and their files checked against
# what the guide promises.
# usage: test-worksheet.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cmake --install "$build" --prefix "$work/usr" >/dev/null
export PATH="$work/usr/bin:$PATH"
fail() { echo "worksheet: $*" >&2; exit 1; }

mapfile -t steps < <(awk '/^## The command line, for worksheets/ { on = 1; next } /^## / { on = 0 } on' "$source/docs/user-guide.md" |
  awk '/^ *```sh/ { block = 1; next } /^ *```/ { block = 0; next } block' | sed -e 's/^ *//' -e 's/ *#.*$//')
[ "${#steps[@]}" -eq 5 ] || fail "the guide's worksheet section has ${#steps[@]} commands, not the five checked here"

mkdir "$work/sheet"
cd "$work/sheet"
for step in "${steps[@]}"; do
  bash -c "$step" || fail "\"$step\" ended with status $?"
done

# Width, height and dots per metre of each picture, one line each.
/usr/bin/python3 - sums.png errors.png about.png print.png >"$work/sizes" <<'PY' || fail "a picture is no PNG"
import struct, sys
for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(1)
    width, height = struct.unpack('>II', data[16:24])
    position, density = 8, 0
    while position < len(data):
        length, kind = struct.unpack('>I4s', data[position:position + 8])
        if kind == b'pHYs':
            density = struct.unpack('>I', data[position + 8:position + 12])[0]
        position += 12 + length
    print(width, height, density)
PY
read -r sums_w sums_h sums_dpm < <(sed -n 1p "$work/sizes")
read -r errors_w errors_h _ < <(sed -n 2p "$work/sizes")
read -r about_w about_h _ < <(sed -n 3p "$work/sizes")
read -r print_w print_h print_dpm < <(sed -n 4p "$work/sizes")
[ "$errors_w $errors_h" = "$sums_w $sums_h" ] || fail "the error chart's picture is not the window's size"
[ "$about_w" -lt "$sums_w" ] && [ "$about_h" -lt "$sums_h" ] || fail "the About box's picture is no smaller than the window"
cmp -s sums.png errors.png && fail "the two tabs gave the same picture"
[ "$print_w $print_h" = "$((3 * sums_w)) $((3 * sums_h))" ] ||
  fail "--scale 3 gave ${print_w}x${print_h}, not three times ${sums_w}x${sums_h}"
# 96 and 3 x 96 dots per inch, in dots per metre as PNG records them (rounded).
[ "$sums_dpm" = 3780 ] && [ "$print_dpm" -ge 11338 ] && [ "$print_dpm" -le 11340 ] ||
  fail "the pictures record $sums_dpm and $print_dpm dots per metre, not 96 and 288 dpi"

[ "$(wc -l < increasing.txt)" = 200 ] || fail "the table has $(wc -l < increasing.txt) lines, not 200"
awk -F '\t' 'NF != 3 || $1 != NR { exit 1 }' increasing.txt || fail "the table is not width, area and error per line"
[ "$(ls | sort | tr '\n' ' ')" = "about.png errors.png increasing.txt print.png sums.png " ] ||
  fail "the commands left $(ls | tr '\n' ' ')"
echo "worksheet: the guide's five commands did what it says"
