#!/usr/bin/env bash
# Builds the program and makes the Debian package quadrilo_<version>_<arch>.deb
# in build/ (or $QUADRILO_BUILD_DIR) with CPack. Extra arguments go to the
# CMake configure step (-DQUADRILO_LANGUAGE=de for a German default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" "$@" >&2
cd "$build"
cpack -G DEB >&2
ls "$build"/quadrilo_*.deb
