#!/usr/bin/env bash
# Measures what a clean build plus the whole test run costs, as CI sees it:
# a fresh build folder, no compiler cache, a fixed number of cores.
#
#   bash scripts/build-cost.sh [--cores LIST] [--no-tests] [--keep] [-- cmake args]
#
# --cores takes a taskset list (default "0,1": two cores, like a small CI
# machine). Prints wall time, user and system CPU time, the build folder's
# size and the ten slowest build steps from .ninja_log.
set -euo pipefail
cd "$(dirname "$0")/.."

cores="0,1"
run_tests=1
keep=0
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="$2"; shift 2 ;;
    --no-tests) run_tests=0; shift ;;
    --keep) keep=1; shift ;;
    --) shift; extra=("$@"); break ;;
    *) echo "build-cost: unknown argument $1" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh >/dev/null
ncores=$(taskset -c "$cores" nproc)
dir=$(mktemp -d "${TMPDIR:-/tmp}/tavu-build-cost.XXXXXX")
log="$dir/cost.log"

# Times one phase under the pinned cores; child CPU time comes from /proc.
phase() {
  local name="$1"; shift
  local t0 t1 u0 s0 u1 s1 me=$BASHPID
  read -r u0 s0 < <(child_times "$me")
  t0=$(date +%s.%N)
  local rc=0
  CCACHE_DISABLE=1 taskset -c "$cores" "$@" || rc=$?
  t1=$(date +%s.%N)
  read -r u1 s1 < <(child_times "$me")
  awk -v n="$name" -v w="$t0 $t1" -v u="$u0 $u1" -v s="$s0 $s1" 'BEGIN {
    split(w, a, " "); split(u, b, " "); split(s, c, " ")
    printf "%s: wall %.1f s, user %.1f s, system %.1f s\n", n, a[2] - a[1], b[2] - b[1], c[2] - c[1] }' | tee -a "$log"
  # The phase's own failure, not the report's, is what the caller sees.
  return "$rc"
}

# User and system seconds of the finished children of shell $1.
child_times() {
  local tck
  tck=$(getconf CLK_TCK)
  awk -v t="$tck" '{ printf "%.2f %.2f\n", $16 / t, $17 / t }' /proc/$1/stat
}

# A copy of the tree as it stands, so editing it meanwhile changes nothing.
mkdir -p "$dir/src"
git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t "$dir/src"
echo "build-cost: $ncores cores ($cores), folder $dir" | tee "$log"
phase configure cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${extra[@]}" >/dev/null
phase build cmake --build "$dir/build" -j "$ncores" >/dev/null
if [ "$run_tests" = 1 ]; then
  ( cd "$dir/build" && phase tests env QT_QPA_PLATFORM=offscreen ctest -j "$ncores" --timeout 600 --output-on-failure >"$dir/ctest.log" ) || {
    tail -n 40 "$dir/ctest.log"; echo "build-cost: tests failed" >&2; }
  grep -E 'tests passed|tests failed' "$dir/ctest.log" | tee -a "$log" || true
fi
echo "build folder: $(du -sh "$dir/build" | cut -f1)" | tee -a "$log"
sources=$(find "$dir/build" -name '*.o' | wc -l)
echo "object files: $sources" | tee -a "$log"
echo "slowest steps (seconds):" | tee -a "$log"
# .ninja_log: start ms, end ms, mtime, output, hash.
awk -F'\t' 'NR > 1 { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$dir/build/.ninja_log" \
  | sort -rn | awk "NR <= 10" | tee -a "$log"
awk -F'\t' 'NR > 1 && $4 ~ /\.o$/ { n++; s += ($2 - $1) / 1000 }
  END { if (n) printf "compile steps: %d, %.1f s in all, %.2f s each on average\n", n, s, s / n }' \
  "$dir/build/.ninja_log" | tee -a "$log"
# Compile time by area against its source files: the cost of one more file.
echo "compile time by area:" | tee -a "$log"
for area in app tests plugins host embedding demo; do
  files=$(find "$dir/src/$area" -name '*.cpp' | wc -l)
  awk -F'\t' -v a="$area/" -v f="$files" 'NR > 1 && index($4, a) == 1 && $4 ~ /\.o$/ { s += ($2 - $1) / 1000 }
    END { printf "  %-10s %4d .cpp files, %7.1f s, %5.2f s per file\n", a, f, s, f ? s / f : 0 }' \
    "$dir/build/.ninja_log" | tee -a "$log"
done
if [ "$keep" = 1 ]; then
  echo "kept: $dir"
else
  cp "$log" "${TMPDIR:-/tmp}/tavu-build-cost.last.log"
  rm -rf "$dir"
  echo "log: ${TMPDIR:-/tmp}/tavu-build-cost.last.log"
fi
