#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and the sanitizers into
# build-fuzz/ (or $QUADRILO_FUZZ_DIR) and runs each for SECONDS (default 60),
# starting from its seed corpus in fuzz/corpus/NAME. New inputs the fuzzer finds
# are kept in build-fuzz/corpus/NAME. An input that crashes, takes longer than
# QUADRILO_FUZZ_TIMEOUT seconds (default 15; the sanitizers make everything a
# few times slower) or makes the process grow beyond QUADRILO_FUZZ_RSS_MB
# megabytes (default 1024) is a finding: libFuzzer stops and leaves it in
# build-fuzz/ as crash-*, timeout-* or oom-*.
# usage: scripts/fuzz.sh [SECONDS] [NAME ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUADRILO_FUZZ_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
timeout="${QUADRILO_FUZZ_TIMEOUT:-15}"
rss_mb="${QUADRILO_FUZZ_RSS_MB:-1024}"
shift || true

bash "$root/scripts/setup.sh"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: installing clang"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADRILO_FUZZ=ON \
  -DQUADRILO_SANITIZE=ON -DQUADRILO_TESTS=OFF -DQUADRILO_BENCH=OFF >/dev/null
# Font configuration that system libraries never free is no finding.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do names+=("$(basename "$dir")"); done
fi
for name in "${names[@]}"; do
  cmake --build "$build" -j"$(nproc)" --target "fuzz_$name" >/dev/null
  mkdir -p "$build/corpus/$name"
  echo "== fuzz_$name for $seconds s"
  (cd "$build" && "./fuzz/fuzz_$name" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss_mb" \
    -print_final_stats=1 \
    "corpus/$name" "$root/fuzz/corpus/$name")
done
