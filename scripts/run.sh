#!/usr/bin/env bash
# Sets up, builds and starts tavu. Arguments are passed to the program.
#
#   bash scripts/run.sh --demo [--keep-home] [--desk] [--card-outcome WHAT] [args]
# starts the local sample back end first and points tavu at it, in a private
# home. The home is fresh and removed afterwards, so every demo is a first
# run; with --keep-home it is kept (in ~/.local/state/tavu-demo) with the
# sample back end's records, and the next run carries on where this one
# stopped. The sample account's sign-in is printed before the window opens,
# with the command that starts a second copy (a desk to pair) on the same
# back end; --desk starts that copy too. --card-outcome (successful, failed
# or never) is how the sample back end ends card payments.
#
#   bash scripts/run.sh --demo-desk HOME [--name NAME] [args]
# is that second copy: the back end of the demo in HOME, its own home in
# HOME/NAME (HOME/desk unless named). Each further copy on one computer (a
# second client till, a desk and a kiosk) takes a name of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything a run writes for the person (exports, pictures, caches, runtime
# files) goes under $1, never into the person's own folders.
use_home() {
  export XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" XDG_CACHE_HOME="$1/cache" \
    XDG_STATE_HOME="$1/state" XDG_RUNTIME_DIR="$1/runtime" TMPDIR="$1/tmp"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$TMPDIR" \
    "$1/Downloads" "$1/Documents" "$1/Pictures"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # The Downloads, documents and pictures folders are read from here.
  cat >"$XDG_CONFIG_HOME/user-dirs.dirs" <<DIRS
XDG_DOWNLOAD_DIR="$1/Downloads"
XDG_DOCUMENTS_DIR="$1/Documents"
XDG_PICTURES_DIR="$1/Pictures"
DIRS
}

# The sample back end's addresses and cloud options win over any settings
# file.
use_backend() {
  set -a
  # shellcheck disable=SC1091
  . "$1/backend.env"
  set +a
}

case "${1:-}" in
  --demo) ;;
  --demo-desk)
    demo_home="${2:?usage: run.sh --demo-desk HOME}"
    shift 2
    copy=desk
    if [ "${1:-}" = --name ]; then
      copy="${2:?usage: run.sh --demo-desk HOME --name NAME}"
      shift 2
    fi
    case "$copy" in
      */* | . | .. | "") echo "run.sh: a copy's name is one plain word, not a path: $copy" >&2; exit 2 ;;
    esac
    [ -f "$demo_home/backend.env" ] || { echo "run.sh: no demo runs in $demo_home" >&2; exit 1; }
    bash scripts/build.sh tavu
    use_backend "$demo_home"
    use_home "$demo_home/$copy"
    exec ./build/bin/tavu "$@"
    ;;
  *)
    bash scripts/build.sh tavu
    exec ./build/bin/tavu "$@"
    ;;
esac
shift
keep=0
desk=0
backend_args=()
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --keep-home) keep=1 ;;
    --desk) desk=1 ;;
    --card-outcome)
      [ $# -ge 2 ] || { echo "run.sh: --card-outcome takes successful, failed or never" >&2; exit 2; }
      backend_args+=(--card-outcome "$2")
      shift
      ;;
    *) args+=("$1") ;;
  esac
  shift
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
desk_pid=""
cleanup() {
  if [ -n "$desk_pid" ]; then kill "$desk_pid" 2>/dev/null || true; wait "$desk_pid" 2>/dev/null || true; fi
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi
  if [ "$keep" != 1 ]; then rm -rf "$home" "$log"; fi
}
trap cleanup EXIT INT TERM

./build/bin/tavu_sample_backend --env-file "$home/backend.env" --state "$state" --log "$log" \
  ${backend_args[@]+"${backend_args[@]}"} &
backend_pid=$!
for _ in $(seq 1 100); do
  [ -f "$home/backend.env" ] && break
  if ! kill -0 "$backend_pid" 2>/dev/null; then echo "run.sh: the sample back end did not start" >&2; exit 1; fi
  sleep 0.1
done
[ -f "$home/backend.env" ] || { echo "run.sh: the sample back end did not start" >&2; exit 1; }
cat <<INFO
Demo home: $home$( [ "$keep" = 1 ] && echo " (kept)" ) (its Downloads, cache and runtime folders are there too)
To pair a desk or try a second till of the shop floor, start a second copy of the program on the same back end, in a home of its own:
  bash scripts/run.sh --demo-desk $home
Each further copy needs a home of its own: name it (a second client till, a desk and a kiosk side by side):
  bash scripts/run.sh --demo-desk $home --name client2
To try an outage, stop the sample back end (it is process $backend_pid):
  kill $backend_pid               # refused: nothing listens any more
  kill -STOP $backend_pid         # no answer: requests time out (kill -CONT $backend_pid resumes it)
and start it again, with the same sign-ins and records, on the same ports:
  ./build/bin/tavu_sample_backend --state $state --log $log${backend_args[*]+ ${backend_args[*]}}
INFO

use_backend "$home"
if [ "$desk" = 1 ]; then
  (use_home "$home/desk" && exec ./build/bin/tavu) &
  desk_pid=$!
fi
use_home "$home"

status=0
./build/bin/tavu ${args[@]+"${args[@]}"} || status=$?
exit "$status"
