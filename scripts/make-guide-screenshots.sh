#!/usr/bin/env bash
# Remakes the screenshots of docs/user-guide.md with the program's own --snapshot
# and --about-snapshot, so that the guide shows the current program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"
images="$root/docs/images"
bash "$root/scripts/build.sh" >/dev/null
program="$build/app/quadrilo"
german="$root/data/de/quadrilo.itl"
mkdir -p "$images"
"$program" --snapshot "$images/window.png" --function 4 --width 20
"$program" --snapshot "$images/error-chart.png" --function 3 --width 50 --tab 2
"$program" --snapshot "$images/window-de.png" --function 1 --width 50 --language-file "$german"
"$program" --about-snapshot "$images/about.png"
echo "screenshots written to $images"
