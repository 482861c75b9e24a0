#!/usr/bin/env bash
# make bench, the whole-card step: the benchmark card rendered at 300 dpi as a whole process
# (start, load, render, PNG, exit) BENCH_RUNS times on one core (KARTOLINO_THREADS=1, the
# serial reference) and on every core, side by side: the best wall time and peak memory of
# each, the phase totals of the best run (kartolino-cli render --timings), and whether the
# two PNG files are the same bytes.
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
[ -x /usr/bin/time ] || { echo "bench_card.sh: /usr/bin/time is missing (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=$(nproc)

for threads in 1 "$cores"; do
  best="" peak=""
  for i in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    KARTOLINO_THREADS=$threads /usr/bin/time -f "%M" -o "$work/mem" \
      "$cli" render "$card" --dpi "$dpi" --timings -o "$work/card-$threads.png" >/dev/null 2>"$work/timings-$i.txt"
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    kb=$(tail -n 1 "$work/mem")
    echo "$threads thread(s), run $i: $ms ms, peak $(( kb / 1024 )) MiB"
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then
      best=$ms peak=$kb
      cp "$work/timings-$i.txt" "$work/best.txt"
    fi
  done
  size=$(wc -c <"$work/card-$threads.png")
  echo "== $card at $dpi dpi on $threads thread(s), whole process: best of $runs is $best ms, peak $(( peak / 1024 )) MiB (PNG $size bytes)"
  echo "where the time went in that run (inside the process, summed over the threads):"
  sed 's/^/  /' "$work/best.txt"
done
if cmp -s "$work/card-1.png" "$work/card-$cores.png"; then
  echo "== the PNG on $cores threads is the serial one, byte for byte"
else
  echo "== the PNG on $cores threads DIFFERS from the serial one" >&2
  exit 1
fi
