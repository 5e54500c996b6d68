#!/usr/bin/env bash
# Sets up, builds and starts tavu. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/bin/tavu "$@"
