#!/usr/bin/env bash
# make bench, the PDF step: `kartolino-cli pdf` of the sample card as a whole process (start,
# load, both sheets rendered, compressed and written, exit) at 300 and at 600 dpi, BENCH_RUNS
# times each, on one core (KARTOLINO_THREADS=1, the serial reference) and on every core: every
# run, the best wall time and that run's peak memory, and whether the two PDFs are the same
# bytes.
#
#   BENCH_CLI    the command-line tool (default build/release/tools/kartolino-cli)
#   BENCH_CARD   the card (default assets/samples/beispielkarte.wqx)
#   BENCH_RUNS   runs, the best counts (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."

cli=${BENCH_CLI:-build/release/tools/kartolino-cli}
card=${BENCH_PDF_CARD:-assets/samples/beispielkarte.wqx}
runs=${BENCH_RUNS:-5}

[ -x "$cli" ] || { echo "bench_pdf.sh: $cli is missing; build it first (make build)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench_pdf.sh: /usr/bin/time is missing (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=$(nproc)

for dpi in 300 600; do
  for threads in 1 "$cores"; do
    best="" peak=""
    for i in $(seq 1 "$runs"); do
      start=$(date +%s%N)
      KARTOLINO_THREADS=$threads /usr/bin/time -f "%M" -o "$work/mem" \
        "$cli" pdf "$card" --dpi "$dpi" -o "$work/card-$threads.pdf" >/dev/null
      end=$(date +%s%N)
      ms=$(( (end - start) / 1000000 ))
      kb=$(tail -n 1 "$work/mem")
      echo "pdf at $dpi dpi on $threads thread(s), run $i: $ms ms, peak $(( kb / 1024 )) MiB"
      if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms peak=$kb; fi
    done
    echo "== $card as PDF at $dpi dpi on $threads thread(s), whole process: best of $runs is $best ms, peak $(( peak / 1024 )) MiB ($(wc -c <"$work/card-$threads.pdf") bytes)"
  done
  if cmp -s "$work/card-1.pdf" "$work/card-$cores.pdf"; then
    echo "== the PDF at $dpi dpi on $cores threads is the serial one, byte for byte"
  else
    echo "== the PDF at $dpi dpi on $cores threads DIFFERS from the serial one" >&2
    exit 1
  fi
done
