#!/usr/bin/env bash
# Program runs from the shell, measured with hyperfine in one run: the shell reads 2,000
# command lines that each run TINY.COM (piped in, and from a file), next to bash running
# /bin/true 2,000 times from a script. The shell's start-up alone (an empty input) is
# measured in the same run and taken off.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/setup.sh
N=${RUNS:-2000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
program_lines "$out" "$N"
{ echo '#!/bin/bash'; for ((i = 0; i < N; i++)); do echo /bin/true; done; } >"$out/true.sh"
Z="build/zorvane --drive C=$out/c"
hyperfine -w 2 -r 10 -N --export-csv "$out/r.csv" \
  "bash -c '$Z /K rem <$out/empty.txt >/dev/null'" \
  "bash -c 'cat $out/lines.txt | $Z /K rem >/dev/null'" \
  "bash -c '$Z /K rem <$out/lines.txt >/dev/null'" \
  "bash $out/true.sh" >/dev/null
# Column 2 of hyperfine's CSV is the mean time in seconds, one row per command.
awk -F, -v n="$N" 'NR > 1 { t[NR - 1] = $2 }
  END {
    piped = n / t[2]; file = n / t[3]; host = n / t[4]
    printf "program runs from the shell, piped lines: %.0f/s (%.0f/s less start-up)\n", piped, n / (t[2] - t[1])
    printf "program runs from the shell, lines from a file: %.0f/s (%.0f/s less start-up)\n", file, n / (t[3] - t[1])
    printf "bash running /bin/true: %.0f/s\n", host
    printf "ratio shell/bash: %.2f (piped), %.2f (file)\n", piped / host, file / host
  }' "$out/r.csv"
