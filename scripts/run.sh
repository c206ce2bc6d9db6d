#!/usr/bin/env bash
# Sets up, builds and starts the program; the arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" >&2
exec "$build/app/quadrilo" "$@"
