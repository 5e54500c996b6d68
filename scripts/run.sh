#!/usr/bin/env bash
# Sets up, builds and starts tavu. Arguments are passed to the program.
#
#   bash scripts/run.sh --demo [--keep-home] [args]
# starts the local sample back end first and points tavu at it, in a private
# home. The home is fresh and removed afterwards, so every demo is a first
# run; with --keep-home it is kept (in ~/.local/state/tavu-demo) with the
# sample back end's records, and the next run carries on where this one
# stopped. The sample account's sign-in is printed before the window opens.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--demo" ]; then
  bash scripts/build.sh tavu
  exec ./build/bin/tavu "$@"
fi
shift
keep=0
args=()
for a in "$@"; do
  if [ "$a" = "--keep-home" ]; then keep=1; else args+=("$a"); fi
done
# Only what the demo runs: the program, its libraries and the sample back end.
bash scripts/build.sh tavu tavu_sample_backend

if [ "$keep" = 1 ]; then
  home="${XDG_STATE_HOME:-$HOME/.local/state}/tavu-demo"
  mkdir -p "$home"
  rm -f "$home/backend.env"
else
  home=$(mktemp -d "${TMPDIR:-/tmp}/tavu-demo.XXXXXX")
fi
log="$home.backend.log"  # beside the home, so it outlives a reset of the home
state="$home/backend-state.json"
backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi
  if [ "$keep" != 1 ]; then rm -rf "$home" "$log"; fi
}
trap cleanup EXIT INT TERM

./build/bin/tavu_sample_backend --env-file "$home/backend.env" --state "$state" --log "$log" &
backend_pid=$!
for _ in $(seq 1 100); do
  [ -f "$home/backend.env" ] && break
  if ! kill -0 "$backend_pid" 2>/dev/null; then echo "run.sh: the sample back end did not start" >&2; exit 1; fi
  sleep 0.1
done
[ -f "$home/backend.env" ] || { echo "run.sh: the sample back end did not start" >&2; exit 1; }
cat <<INFO
Demo home: $home$( [ "$keep" = 1 ] && echo " (kept)" )
To try an outage, stop the sample back end (it is process $backend_pid):
  kill $backend_pid               # refused: nothing listens any more
  kill -STOP $backend_pid         # no answer: requests time out (kill -CONT $backend_pid resumes it)
and start it again, with the same sign-ins and records, on the same ports:
  ./build/bin/tavu_sample_backend --state $state --log $log
INFO

# The sample back end's addresses and cloud options win over any settings
# file; the private home keeps the real one's sign-in and data untouched.
set -a
# shellcheck disable=SC1091
. "$home/backend.env"
set +a
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

status=0
./build/bin/tavu "${args[@]}" || status=$?
exit "$status"
