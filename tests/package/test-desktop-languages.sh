#!/usr/bin/env bash
# The menu entry and the software centre's summary speak every language that
# the program has a dictionary for, so a desktop in that language shows them
# translated like the program itself.
# usage: test-desktop-languages.sh SOURCE_DIR
set -euo pipefail
source="$1"
entry="$source/data/desktop/org.quadrilo.Quadrilo.desktop"
metainfo="$source/data/desktop/org.quadrilo.Quadrilo.metainfo.xml"
status=0
for dictionary in "$source"/data/*/quadrilo.itl; do
  language="$(basename "$(dirname "$dictionary")")"
  for key in GenericName Comment Keywords; do
    grep -q "^$key\[$language\]=." "$entry" || { echo "the desktop entry has no $key[$language]"; status=1; }
  done
  grep -q "<summary xml:lang=\"$language\">" "$metainfo" || { echo "the metadata has no summary in $language"; status=1; }
done
exit $status
