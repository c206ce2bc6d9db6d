#!/usr/bin/env bash
# Builds and runs every benchmark in bench/; extra arguments go to each benchmark.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" >&2
for program in "$build"/bench/*_bench; do
  echo "== $(basename "$program")"
  QT_QPA_PLATFORM=offscreen "$program" "$@"
done
