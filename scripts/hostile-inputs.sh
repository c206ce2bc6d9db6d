#!/usr/bin/env bash
# Runs the program against hostile dictionaries and explanation texts (the
# HostileInputTest cases of tests/app), each in a process of its own under a
# 2 GB limit of virtual memory, and prints each one's time and peak memory.
# Fails when a case does not end with its status and picture, or takes more
# than SECONDS (default 5) or more than MEGABYTES of memory (default 300).
# usage: scripts/hostile-inputs.sh [SECONDS [MEGABYTES]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" >/dev/null
uptime
QUADRILO_HOSTILE_LIMITS="${1:-5} ${2:-300}" QT_QPA_PLATFORM=offscreen \
  "$build/tests/app/app_tests" --gtest_filter='HostileInputTest.*' | grep -v '^\[ *\(RUN\|OK\) '
