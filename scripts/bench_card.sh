#!/usr/bin/env bash
# make bench, last step: the whole-card benchmark. Renders the benchmark card at 300 dpi
# as a whole process (start, load, render, PNG, exit) BENCH_RUNS times and prints the best
# wall time with the phase totals of that run (kartolino-cli render --timings).
#
#   BENCH_CLI    the command-line tool (default build/release/tools/kartolino-cli)
#   BENCH_CARD   the card (default assets/samples/benchmark.wqx)
#   BENCH_RUNS   runs, the best counts (default 5)
#   BENCH_DPI    resolution (default 300)
set -euo pipefail
cd "$(dirname "$0")/.."

cli=${BENCH_CLI:-build/release/tools/kartolino-cli}
card=${BENCH_CARD:-assets/samples/benchmark.wqx}
runs=${BENCH_RUNS:-5}
dpi=${BENCH_DPI:-300}

[ -x "$cli" ] || { echo "bench_card.sh: $cli is missing; build it first (make build)" >&2; exit 1; }
[ -f "$card" ] || { echo "bench_card.sh: $card is missing (make sample writes it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

best=""
for i in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  "$cli" render "$card" --dpi "$dpi" --timings -o "$work/card.png" >/dev/null 2>"$work/timings-$i.txt"
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  echo "run $i: $ms ms"
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then
    best=$ms
    cp "$work/timings-$i.txt" "$work/best.txt"
  fi
done

size=$(wc -c <"$work/card.png")
echo "== $card at $dpi dpi, whole process: best of $runs is $best ms (PNG $size bytes)"
echo "where the time went in that run (inside the process):"
sed 's/^/  /' "$work/best.txt"
