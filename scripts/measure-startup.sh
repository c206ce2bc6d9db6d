#!/usr/bin/env bash
# Measures the program's start to its first painted window (a --snapshot run, which
# draws the window once and exits) and its peak memory, over several runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"
runs="${1:-10}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

bash "$root/scripts/build.sh" >/dev/null
for i in $(seq "$runs"); do
  /usr/bin/time -f "%e %M" -o "$out/time.$i" "$build/app/quadrilo" --snapshot "$out/window.png" 2>/dev/null
done
cat "$out"/time.* | sort -n | awk -v runs="$runs" '
  { seconds[NR] = $1; if ($2 > peak) peak = $2 }
  END { printf "start to first painted window: median %.3f s over %d runs; peak memory %.1f MB\n",
               seconds[int((NR + 1) / 2)], runs, peak / 1024 }'
