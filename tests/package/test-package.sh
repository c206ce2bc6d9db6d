#!/usr/bin/env bash
# Makes the Debian package of the build, unpacks it into a temporary folder and
# checks that the unpacked program runs and is translated: its snapshot equals
# the build's own (which reads the dictionary beside it) and differs from one
# made without any dictionary text.
# usage: test-package.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
package="$(ls "$work"/package/quadrilo_*.deb)"
dpkg-deb -x "$package" "$work/root"
for file in usr/bin/quadrilo usr/bin/talvera-host usr/share/quadrilo/quadrilo.itl usr/share/quadrilo/de/quadrilo.itl \
            usr/share/applications/org.quadrilo.Quadrilo.desktop usr/share/metainfo/org.quadrilo.Quadrilo.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/org.quadrilo.Quadrilo.svg usr/share/man/man1/quadrilo.1; do
  [ -e "$work/root/$file" ] || { echo "the package lacks $file"; exit 1; }
done
"$work/root/usr/bin/quadrilo" --snapshot "$work/unpacked.png"
"$build/app/quadrilo" --snapshot "$work/built.png"
: > "$work/empty.itl"
"$work/root/usr/bin/quadrilo" --snapshot "$work/untranslated.png" --language-file "$work/empty.itl"
cmp -s "$work/unpacked.png" "$work/built.png" || { echo "the unpacked program draws another picture"; exit 1; }
if cmp -s "$work/unpacked.png" "$work/untranslated.png"; then
  echo "the unpacked program is not translated"
  exit 1
fi
echo "package $(basename "$package") unpacks and runs, translated"
