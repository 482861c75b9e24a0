#!/usr/bin/env bash
# make fuzz: builds the fuzz targets with clang, libFuzzer and the sanitizers (every project
# library instrumented), then runs each target for FUZZ_SECONDS on its corpus and prints one
# line per target. Exits non-zero when any target found something.
#
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_JOBS      targets run at the same time (default 1)
#   FUZZ_TARGETS   the targets to run (default: every folder under fuzz/corpus)
#   FUZZ_BUILD     build folder (default build/fuzz)
#
# The committed corpus fuzz/corpus/<target> is read, never written: new inputs go to
# $FUZZ_BUILD/corpus/<target>, findings to $FUZZ_BUILD/findings/<target>/, the fuzzer's
# output to $FUZZ_BUILD/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
build=${FUZZ_BUILD:-build/fuzz}
targets=${FUZZ_TARGETS:-$(ls fuzz/corpus)}

# The limits of DESIGN.md §7: one decoded picture may take 512 MiB, so a single allocation
# up to that passes and anything beyond is a finding; the process as a whole (sanitizer
# shadow included) gets 2.5 GiB; an input taking more than 10 s is a hang.
limits=(-rss_limit_mb=2560 -malloc_limit_mb=600 -timeout=10)

# Inputs larger than the default 4 KiB for the targets whose seeds are whole cards.
extra_flags() {
  case "$1" in
  fuzz_card | fuzz_card_parts | fuzz_storage | fuzz_storage_file) echo "-max_len=65536" ;;
  *) ;;
  esac
}

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKARTOLINO_FUZZ=ON -DKARTOLINO_SANITIZE=ON -DKARTOLINO_TESTS=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target $targets

mkdir -p "$build/logs" "$build/results"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}

run_target() {
  local t=$1
  local work="$build/corpus/$t" findings="$build/findings/$t" log="$build/logs/$t.log"
  mkdir -p "$work" "$findings"
  # libFuzzer's slow-unit-* files are reports, not findings (the timeout is the limit).
  local before
  before=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  local dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  local status=0
  # shellcheck disable=SC2046
  "$build/fuzz/$t" "${limits[@]}" $(extra_flags "$t") "${dict[@]}" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" >"$log" 2>&1 ||
    status=$?
  local after
  after=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  local start end runs rate
  start=$(grep -m1 -oE 'INITED cov: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo '-')
  end=$(grep -oE ' cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || echo '-')
  runs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '-')
  rate=$(grep -m1 -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '-')
  local found=$((after - before))
  # A fuzzer that stopped with an error but saved no input (a crash while loading the
  # corpus, a failed start) counts as a finding too.
  if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  printf '%-22s %10s %8s %8s %8s %9s\n' "$t" "$runs" "$rate" "$start" "$end" "$found" \
    >"$build/results/$t"
}

running=0
for t in $targets; do
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-22s %10s %8s %8s %8s %9s\n' target runs runs/s cov-start cov-end findings
total=0
for t in $targets; do
  cat "$build/results/$t"
  n=$(awk '{print $6}' "$build/results/$t")
  total=$((total + n))
done
if [ "$total" -gt 0 ]; then
  echo "findings: $total (inputs under $build/findings/, output under $build/logs/)"
  exit 1
fi
