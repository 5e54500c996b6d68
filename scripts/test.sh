#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest.
#   --sanitize  builds into ./build-sanitize with AddressSanitizer and
#               UndefinedBehaviorSanitizer; any report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--sanitize" ]; then
  bash scripts/setup.sh
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVU_SANITIZE=ON >/dev/null
  # A sanitized compile takes about 2.5 GB: one job per core would run out of
  # memory on a machine with many cores and little memory. JOBS overrides.
  mem_jobs=$(awk '/MemAvailable/ {print int($2 / 2600000)}' /proc/meminfo)
  jobs=$(nproc)
  if [ "${mem_jobs:-1}" -lt "$jobs" ]; then jobs=$(( mem_jobs > 0 ? mem_jobs : 1 )); fi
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
