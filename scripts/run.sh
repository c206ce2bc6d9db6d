#!/usr/bin/env bash
# Sets up, builds the program with its dictionary (nothing else: scripts/test.sh
# builds the tests, benchmarks and tools) and starts it; the arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" --target quadrilo >&2
exec "$build/app/quadrilo" "$@"
