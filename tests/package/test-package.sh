#!/usr/bin/env bash
# Makes the Debian package of the build, unpacks it into a temporary folder and
# checks that the unpacked program runs and is translated: its snapshot equals
# the build's own (which reads the dictionary beside it) and differs from one
# made without any dictionary text. Then the desktop's language chooses the
# installed dictionary, and one beside the program still wins.
# usage: test-package.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The untranslated locale, whatever the machine's: the installed default dictionary.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
package="$(ls "$work"/package/quadrilo_*.deb)"
dpkg-deb -x "$package" "$work/root"
for file in usr/bin/quadrilo usr/bin/talvera-host usr/share/quadrilo/quadrilo.itl usr/share/quadrilo/{en,de,fr,es,it}/quadrilo.itl \
            usr/share/applications/org.quadrilo.Quadrilo.desktop usr/share/metainfo/org.quadrilo.Quadrilo.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/org.quadrilo.Quadrilo.svg usr/share/man/man1/quadrilo.1 \
            usr/share/doc/quadrilo/copyright usr/share/doc/quadrilo/hostlink.md usr/share/doc/quadrilo/user-guide.md; do
  [ -e "$work/root/$file" ] || { echo "the package lacks $file"; exit 1; }
done
# Every document lies under the package's own name, where the manual pages point.
[ "$(ls "$work/root/usr/share/doc")" = quadrilo ] || { echo "documents outside usr/share/doc/quadrilo"; exit 1; }
grep -ho '/usr/share/doc/[^ ]*[a-z]' "$work"/root/usr/share/man/man1/*.1 | while read -r path; do
  [ -e "$work/root$path" ] || { echo "a manual page points to $path, which the package lacks"; exit 1; }
done
# Every picture and page that an installed document links to lies beside it.
for document in "$work"/root/usr/share/doc/quadrilo/*.md; do
  { grep -o '](<*[^)> ]*' "$document" || true; } | sed 's/^](<*//' | while read -r target; do
    case "$target" in *:*|'#'*) continue ;; esac
    [ -e "$(dirname "$document")/${target%%#*}" ] || { echo "$(basename "$document") links to $target, which the package lacks"; exit 1; }
  done
done
# The copyright file in the Debian format: the format line, then paragraphs
# with Files, Copyright and License, and a text for every licence named.
awk -v RS= '
  NR == 1 { if ($0 !~ /^Format: https:\/\/www\.debian\.org\/doc\/packaging-manuals\/copyright-format\/1\.0\//) bad = "no Format line" ; next }
  /^Files:/ { if ($0 !~ /\nCopyright: / || $0 !~ /\nLicense: [^\n]+\n /) bad = "a Files paragraph without Copyright or a licence text: " $0 }
  END { if (NR < 2) bad = "no Files paragraph"; if (bad) { print "copyright: " bad; exit 1 } }
' "$work/root/usr/share/doc/quadrilo/copyright"
"$work/root/usr/bin/quadrilo" --snapshot "$work/unpacked.png"
"$build/app/quadrilo" --snapshot "$work/built.png"
: > "$work/empty.itl"
"$work/root/usr/bin/quadrilo" --snapshot "$work/untranslated.png" --language-file "$work/empty.itl"
cmp -s "$work/unpacked.png" "$work/built.png" || { echo "the unpacked program draws another picture"; exit 1; }
if cmp -s "$work/unpacked.png" "$work/untranslated.png"; then
  echo "the unpacked program is not translated"
  exit 1
fi

installed="$work/root/usr/bin/quadrilo"
dictionaries="$work/root/usr/share/quadrilo"
# The picture that a dictionary gives.
"$installed" --snapshot "$work/english.png"
for language in de fr es it; do
  "$installed" --snapshot "$work/$language.png" --language-file "$dictionaries/$language/quadrilo.itl"
  if cmp -s "$work/$language.png" "$work/english.png"; then
    echo "the $language dictionary draws the English picture"
    exit 1
  fi
done
cp "$work/english.png" "$work/en.png"
# Environment, then the picture it must give.
while read -r line; do
  environment="${line% *}" expected="${line##* }"
  env $environment "$installed" --snapshot "$work/chosen.png"
  cmp -s "$work/chosen.png" "$work/$expected.png" || { echo "$environment does not give the $expected dictionary"; exit 1; }
done <<'CASES'
LANG=fr_FR.UTF-8 fr
LANG=de_DE.UTF-8 de
LANG=es_ES.UTF-8 es
LANG=it_IT.UTF-8 it
LANG=en_GB.UTF-8 en
LANG=ja_JP.UTF-8 en
LANG=fr_FR.UTF-8 LC_MESSAGES=es_ES.UTF-8 es
LANG=fr_FR.UTF-8 LC_ALL=de_DE.UTF-8 de
LANG=fr_FR.UTF-8 LANGUAGE=ja:it:de it
LANG=C LANGUAGE=it en
CASES
# A dictionary beside the program wins over the desktop's language.
cp "$dictionaries/de/quadrilo.itl" "$work/root/usr/bin/quadrilo.itl"
env LANG=fr_FR.UTF-8 "$installed" --snapshot "$work/chosen.png"
cmp -s "$work/chosen.png" "$work/de.png" || { echo "the dictionary beside the program does not win"; exit 1; }
echo "package $(basename "$package") unpacks and runs, translated, in the desktop's language"
