#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache when present). Release by
# default, without debug information; BUILD_TYPE=Debug asks for a debug build
# (in its own folder, build-debug). Arguments name the targets to build
# (default: all); JOBS sets the parallel jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
type="${BUILD_TYPE:-Release}"
dir=build
if [ "$type" != "Release" ]; then dir="build-$(echo "$type" | tr '[:upper:]' '[:lower:]')"; fi
# Configured once; later runs let the build itself re-run CMake when a list
# file changed, so an unchanged tree builds nothing.
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j "${JOBS:-$(nproc)}" "${targets[@]}"
