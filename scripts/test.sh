#!/usr/bin/env bash
# Sets up, builds and runs every test. Fails when the build or any test fails.
# Extra arguments go to the CMake configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" "$@"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
