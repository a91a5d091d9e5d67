#!/usr/bin/env bash
# The cost of the XMS swap, measured with hyperfine in one run: the shell reads 2,000
# command lines that each run TINY.COM, once swapping (the default: the transient shell
# goes to its XMS block and back around every program) and once with no XMS driver (the
# shell stays in memory). The shell's start-up alone is measured in the same run and
# taken off both.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/setup.sh
N=${RUNS:-2000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
program_lines "$out" "$N"
Z="build/zorvane --drive C=$out/c"
hyperfine -w 2 -r 10 -N --export-csv "$out/r.csv" \
  "bash -c '$Z /K rem <$out/empty.txt >/dev/null'" \
  "bash -c '$Z /K rem <$out/lines.txt >/dev/null'" \
  "bash -c '$Z --xms 0 /K rem <$out/lines.txt >/dev/null'" >/dev/null
# Column 2 of hyperfine's CSV is the mean time in seconds, one row per command.
awk -F, -v n="$N" 'NR > 1 { t[NR - 1] = $2 }
  END {
    on = n / (t[2] - t[1]); off = n / (t[3] - t[1])
    printf "program runs with the swap: %.0f/s (%.0f/s with start-up)\n", on, n / t[2]
    printf "program runs without it (--xms 0): %.0f/s (%.0f/s with start-up)\n", off, n / t[3]
    printf "swap on / swap off: %.2f\n", on / off
  }' "$out/r.csv"
