#!/usr/bin/env bash
# Replays the deliberate faults kept in tests/mutants/: each patch in turn on a
# scratch copy of the sources, an incremental build of the test programs that
# its pattern selects, and those tests. A mutant survives when all of them
# pass; every survivor is printed. Takes long, so it is not part of .ci/run.
#
# usage: scripts/mutants.sh [PATCH...]     (default: every tests/mutants/*.patch)
#
# A patch starts with the lines "Breaks: <what the fault breaks>" and
# "Tests: <ctest -R pattern>", then the diff (patch -p1, small context).
# The scratch copy and its build stay in $QUADRILO_MUTANT_DIR (default under
# /tmp, one per checkout), so later runs rebuild only what changed.
# Exits 0 when every mutant was killed, 1 when one survived or did not apply,
# 2 when the unchanged tests already fail or the build does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scratch="${QUADRILO_MUTANT_DIR:-${TMPDIR:-/tmp}/quadrilo-mutants-$(printf '%s' "$root" | md5sum | cut -c1-8)}"
src="$scratch/src" build="$scratch/build"
jobs="${QUADRILO_MUTANT_JOBS:-2}"

if [ $# -gt 0 ]; then patches=("$@"); else patches=("$root"/tests/mutants/*.patch); fi

field() { sed -n "s/^$2: //p" "$1" | head -n 1; }

# The scratch copy: a file is copied only when its content changed, so that an
# unchanged file keeps its time and is not built again.
sync_sources() {
  mkdir -p "$src"
  (cd "$root" && git ls-files -co --exclude-standard -z) | while IFS= read -r -d '' file; do
    [ -f "$root/$file" ] || continue
    if ! cmp -s "$root/$file" "$src/$file"; then
      mkdir -p "$src/$(dirname "$file")"
      cp "$root/$file" "$src/$file"
    fi
  done
}

# The test programs whose tests the pattern selects; "all" for a test that runs
# a script (bash, python), which may use any program of the build.
targets_of() {
  (cd "$build" && ctest -N -V -R "$1" 2>/dev/null) |
    sed -n 's/^.*Test command: \([^ ]*\).*$/\1/p' | while read -r command; do
      case "$command" in "$build"/*) basename "$command" ;; *) echo all ;; esac
    done | sort -u
}

bash "$root/scripts/setup.sh"
sync_sources
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUADRILO_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" >"$scratch/build.log" 2>&1 || { echo "mutants: the unchanged build fails, see $scratch/build.log" >&2; exit 2; }

# Every pattern's tests must pass without a fault, or a kill would mean nothing.
all=()
for p in "${patches[@]}"; do all+=("($(field "$p" Tests))"); done
baseline="$(IFS='|'; echo "${all[*]}")"
if ! (cd "$build" && ctest -R "$baseline" -j"$jobs" --timeout 300 >"$scratch/baseline.log" 2>&1); then
  echo "mutants: the unchanged tests fail, see $scratch/baseline.log" >&2
  exit 2
fi

survivors=0 broken=0
for p in "${patches[@]}"; do
  name="$(basename "$p" .patch)" pattern="$(field "$p" Tests)" breaks="$(field "$p" Breaks)"
  # No fuzz: a patch whose lines moved must not land somewhere else and pass as killed.
  if [ -z "$pattern" ] || ! patch -p1 -s -F0 -d "$src" --dry-run <"$p" >/dev/null 2>&1; then
    echo "DOES NOT APPLY  $name"
    broken=$((broken + 1))
    continue
  fi
  patch -p1 -s -F0 -d "$src" --no-backup-if-mismatch <"$p"
  mapfile -t programs < <(targets_of "$pattern")
  verdict=""
  if [ ${#programs[@]} -eq 0 ]; then
    verdict="NO TESTS MATCH"
  elif ! cmake --build "$build" -j"$jobs" --target "${programs[@]}" >"$scratch/$name.log" 2>&1; then
    verdict="DOES NOT BUILD"
  elif (cd "$build" && ctest -R "$pattern" -j"$jobs" --timeout 300 >>"$scratch/$name.log" 2>&1); then
    verdict="SURVIVED"
  fi
  # The originals come back from the checkout, never from a reverse patch, which
  # could undo the change in the wrong place and spoil every later mutant.
  for file in $(sed -n 's|^+++ b/||p' "$p"); do cp "$root/$file" "$src/$file"; done
  case "$verdict" in
    "") echo "killed          $name" ;;
    SURVIVED) echo "SURVIVED        $name: $breaks"; survivors=$((survivors + 1)) ;;
    *) echo "$verdict  $name (see $scratch/$name.log)"; broken=$((broken + 1)) ;;
  esac
done
echo "mutants: ${#patches[@]} replayed, $survivors survived, $broken broken"
[ $survivors -eq 0 ] && [ $broken -eq 0 ]
