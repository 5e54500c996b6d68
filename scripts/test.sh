#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest.
#   --sanitize  builds into ./build-sanitize with AddressSanitizer and
#               UndefinedBehaviorSanitizer; any report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--sanitize" ]; then
  bash scripts/setup.sh
  # One job per core would run out of memory on a machine with many cores
  # and little memory: the jobs follow the memory free now, 2 GB kept back.
  # A test batch's compile takes up to 3.5 GB (measured, see CMakeLists.txt),
  # any other sanitized compile less than 2.6 GB: the test batches get half
  # of the rest in a pool of their own, the other jobs share what is left.
  # JOBS overrides the number of jobs, HEAVY_JOBS that of test batches.
  budget_mb=$(awk '/MemAvailable/ {print int($2 / 1024) - 2048}' /proc/meminfo)
  heavy=$(( budget_mb / 2 / 3500 ))
  if [ "$heavy" -lt 1 ]; then heavy=1; fi
  jobs=$(( heavy + (budget_mb - heavy * 3500) / 2600 ))
  if [ "$jobs" -gt "$(nproc)" ]; then jobs=$(nproc); fi
  if [ "$jobs" -lt 1 ]; then jobs=1; fi
  if [ "$heavy" -gt "$jobs" ]; then heavy=$jobs; fi
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVU_SANITIZE=ON \
    -DTAVU_HEAVY_JOBS="${HEAVY_JOBS:-$heavy}" >/dev/null
  cmake --build build-sanitize -j "${JOBS:-$jobs}"
  cd build-sanitize
  # Leak reports are off: the sound system's client library and Qt's network
  # and font caches keep memory until exit, and their reports would bury real
  # faults.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
  QT_QPA_PLATFORM=offscreen ctest -j "$(nproc)" --output-on-failure --timeout 1200
  exit 0
fi

bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest -j "$(nproc)" --output-on-failure --timeout 600
