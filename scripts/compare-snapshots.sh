#!/usr/bin/env bash
# Compares the --snapshot pictures of two builds of the program, pixel by pixel:
# every function at slice widths 1, 7, 50, 133 and 200, both tabs.
# usage: scripts/compare-snapshots.sh OLD_QUADRILO NEW_QUADRILO
# Prints each picture that differs with the number of differing pixels; exits 1
# when any differs, 0 when all are the same.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OLD_QUADRILO NEW_QUADRILO" >&2; exit 2; }
old="$1" new="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
differing=0
for function in 0 1 2 3 4; do
  for width in 1 7 50 133 200; do
    for tab in 1 2; do
      name="f${function}-w${width}-t${tab}.png"
      args=(--function "$function" --width "$width" --tab "$tab")
      QT_QPA_PLATFORM=offscreen "$old" --snapshot "$work/old-$name" "${args[@]}" 2>/dev/null
      QT_QPA_PLATFORM=offscreen "$new" --snapshot "$work/new-$name" "${args[@]}" 2>/dev/null
      pixels="$(python3 - "$work/old-$name" "$work/new-$name" <<'PY'
import sys, zlib, struct
def pixels(path):
    data = open(path, 'rb').read()
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR': header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT': chunks.append(body)
        pos += 12 + length
    width, height, depth, colour = header[:4]
    channels = {2: 3, 6: 4, 0: 1, 4: 2}[colour] * depth // 8
    raw, stride, rows, previous = zlib.decompress(b''.join(chunks)), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); previous = line
    return (width, height), [bytes(r[i:i + channels]) for r in rows for i in range(0, stride, channels)]
size_a, a = pixels(sys.argv[1]); size_b, b = pixels(sys.argv[2])
print(-1 if size_a != size_b else sum(1 for p, q in zip(a, b) if p != q))
PY
)"
      if [ "$pixels" != 0 ]; then
        echo "$name: $pixels pixels differ"
        differing=1
      fi
    done
  done
done
[ "$differing" -eq 0 ] && echo "all 50 pictures are the same"
exit "$differing"
