#!/usr/bin/env bash
# Sets up the machine, then configures and builds into build/ (or
# $QUADRILO_BUILD_DIR): everything, or only the targets named with --target
# (given before the CMake arguments). Other arguments go to the CMake configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"

targets=()
while [ $# -ge 2 ] && [ "$1" = --target ]; do
  targets+=(--target "$2")
  shift 2
done
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${QUADRILO_BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
