#!/usr/bin/env bash
# Runs a command (the Windows tests) in one Wine session on the caller's X display (xvfb-run):
# one Wine server from before the first Windows program to after the last,
# and Wine's standing processes (services, the desktop's explorer.exe) started before the
# command, with their output in LOG, and kept until it ends.
#
# Left to itself, Wine starts its server with the first program and stops it three seconds
# after the last: each start boots the session again (wineboot, services) while the programs
# started meanwhile race it, and a program that starts as the server stops fails. The server
# and the standing processes inherit the error output of the program that started them, so a
# test runner waiting for the end of that test's output waits for as long as they live: a test
# of a few lines times out. Wine also closes a desktop a second after its last program leaves,
# and the next program starts a new explorer.exe, with the same effect; the keeper (a program
# of the test build) holds the desktop for the whole command.
#
# Usage: wine-session.sh KEEPER_EXE LOG COMMAND...   (WINEPREFIX set, the prefix initialised)
set -euo pipefail
keeper=$1
log=$2
shift 2
: "${WINEPREFIX:?the Wine prefix}"
[ -n "${DISPLAY:-}" ] || { echo "wine-session: no X display" >&2; exit 1; }

session=$(mktemp -d)
keeper_pid=""
finish() {
  # The keeper ends when its input closes; then the server, with what it still runs.
  exec 8>&- 2>/dev/null || true
  [ -n "$keeper_pid" ] && wait "$keeper_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wineserver -w
  rm -rf "$session"
}
trap finish EXIT

# Waits up to 120 s for a condition (a command); false when it never holds.
wait_for() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -lt 1200 ] || return 1
    sleep 0.1
  done
}

# Nothing of an earlier session in this prefix, then a server that stays until told to go.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p >>"$log" 2>&1

# The first program of the session waits for the session's boot (wineboot, then the services
# it starts); the keeper's window then waits for the desktop.
mkfifo "$session/keep"
wine "$keeper" <"$session/keep" >"$session/ready" 2>>"$log" &
keeper_pid=$!
exec 8>"$session/keep"
keeper_ready() { grep -q ready "$session/ready" || ! kill -0 "$keeper_pid" 2>/dev/null; }
wait_for keeper_ready && grep -q ready "$session/ready" ||
  { echo "wine-session: the Wine session did not start (see $log)" >&2; exit 1; }
echo "wine-session: Wine session ready: $(pgrep -c -f '^[A-Z]:\\windows\\') standing processes" \
  >>"$log"

"$@" 8>&-
