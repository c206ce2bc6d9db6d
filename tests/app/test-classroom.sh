#!/usr/bin/env bash
# Follows the user guide's section "Running it with a host" word for word, with
# the programs installed as the package installs them: its commands are taken
# from the guide itself, run in its order, and checked against what it promises.
# The guests run on the offscreen platform.
# usage: test-classroom.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen TALVERA_REGISTRY="$work/registry"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cmake --install "$build" --prefix "$work/usr" >/dev/null
export PATH="$work/usr/bin:$PATH"
log="$work/host.log"

fail() {
  echo "classroom: $*" >&2
  [ -f "$log" ] && sed 's/^/  host log: /' "$log" >&2
  exit 1
}
# Waits up to 10 s for a line of the host's log that matches.
wait_for_log() {
  for _ in $(seq 200); do grep -Eq "$1" "$log" 2>/dev/null && return 0; sleep 0.05; done
  fail "the host's log never showed /$1/"
}
# A background program must end within 10 s with status 0.
expect_end() {
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$1" 2>/dev/null && fail "$2 did not end"
  local status=0
  wait "$1" || status=$?
  [ "$status" = 0 ] || fail "$2 ended with status $status"
}
guest_windows() {
  grep -l "ThisIsTheMentanoClientComponentWindowClass" "$XDG_RUNTIME_DIR"/talvera/*.id 2>/dev/null | wc -l
}

# The commands of the section's shell blocks, continuation lines joined.
mapfile -t steps < <(awk '/^## Running it with a host/ { on = 1; next } /^## / { on = 0 } on' "$source/docs/user-guide.md" |
  awk '/^ *```sh/ { block = 1; next } /^ *```/ { block = 0; next } block' | sed 's/^ *//' |
  sed -e ':a' -e '/\\$/N; s/\\\n *//; ta')
[ "${#steps[@]}" -eq 4 ] || fail "the guide's host section has ${#steps[@]} commands, not the four steps followed here"
host_command=${steps[0]} guest_command=${steps[1]} check_command=${steps[2]} quit_command=${steps[3]}
[[ $host_command == "talvera-host "* && $guest_command == "quadrilo --host "* && $check_command == "$guest_command --snapshot "* \
   && $quit_command == "talvera-host quit "* ]] || fail "the steps are not host, guest, check and quit: ${steps[*]}"
example_handle=${quit_command#talvera-host quit }
example_line=$(grep -E "^ *dmRegister from $example_handle: " "$source/docs/user-guide.md" | sed 's/^ *//')

start_host() {
  : > "$log"
  bash -c "exec ${1:-$host_command}" > "$log" &
  host=$!
  pids+=("$host")
  wait_for_log '^[0-9a-f]{8}$'
}
# Starts a guest as step 2 says and gives the HANDLE that the log names.
start_guest() {
  local before
  before=$(grep -c "^dmRegister " "$log" || true)
  (cd "$work" && exec bash -c "exec $guest_command") &
  guest=$!
  pids+=("$guest")
  for _ in $(seq 200); do [ "$(grep -c "^dmRegister " "$log" || true)" -gt "$before" ] && break; sleep 0.05; done
  handle=$(grep "^dmRegister " "$log" | tail -n 1 | sed -E 's/^dmRegister from [0-9a-f]{8}: guest ([0-9a-f]{8}),.*/\1/')
  [[ $handle =~ ^[0-9a-f]{8}$ ]] || fail "the log names no guest's handle"
  [ -e "$XDG_RUNTIME_DIR/talvera/$handle.id" ] || fail "the handle $handle in the log is no window of the guest"
}

# Steps 1 and 2: the host, and a guest that registers and takes the German dictionary.
start_host
start_guest
wait_for_log "^dmFetchFile from $handle: de/quadrilo.itl \\([0-9]+ bytes\\)"
expected=${example_line//$example_handle/$handle}
expected=${expected//\/usr\/bin\/quadrilo/$work/usr/bin/quadrilo}
grep -qxF "$expected" "$log" || fail "the guest's line in the log is not as the guide shows it: $expected"

# Step 3: the check picture is the German window.
(cd "$work" && bash -c "$check_command") || fail "the check picture failed"
picture="$work/${check_command##* }"
quadrilo --snapshot "$work/german.png" --language-file "$work/usr/share/quadrilo/de/quadrilo.itl"
quadrilo --snapshot "$work/english.png" --language-file "$work/usr/share/quadrilo/en/quadrilo.itl"
cmp -s "$picture" "$work/german.png" || fail "the check picture is not the German window"
cmp -s "$picture" "$work/english.png" && fail "the check picture is the English window"

# Step 4: the quit with the HANDLE from the log ends the guest with status 0.
bash -c "${quit_command/$example_handle/$handle}" || fail "talvera-host quit failed"
expect_end "$guest" "the guest after talvera-host quit"

# Step 5: stopping the host ends every registered guest, with SIGTERM and with Ctrl+C (SIGINT).
for signal in TERM INT; do
  start_guest
  kill -s "$signal" "$host"
  expect_end "$guest" "the guest after SIG$signal to the host"
  expect_end "$host" "the host after SIG$signal"
  start_host
done

# Without --host the program is no guest: it does not register, and stopping the host does not end it.
(cd "$work" && exec bash -c "exec ${guest_command/--host /}") &
loner=$!
pids+=("$loner")
for _ in $(seq 200); do [ "$(guest_windows)" = 1 ] && break; sleep 0.05; done
[ "$(guest_windows)" = 1 ] || fail "the program without --host has no window"
sleep 0.5
grep -q "^dmRegister " "$log" && fail "a program without --host registered"
kill -TERM "$host"
expect_end "$host" "the host"
sleep 0.3
kill -0 "$loner" 2>/dev/null || fail "stopping the host ended a program that is no guest"

# A host started without --language hands its guests the default dictionary.
default_host=${host_command/ --language de/}
[ "$default_host" != "$host_command" ] || fail "the guide's host command has no --language de"
start_host "$default_host"
(cd "$work" && bash -c "$check_command") || fail "the check picture without a language failed"
quadrilo --snapshot "$work/default.png" --language-file "$work/usr/share/quadrilo/quadrilo.itl"
cmp -s "$picture" "$work/default.png" || fail "a host without --language does not serve the default dictionary"
echo "the guide's classroom steps work as written"
