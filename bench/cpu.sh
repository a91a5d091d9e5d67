#!/usr/bin/env bash
# CPU and EXEC benchmarks of the virtual PC, measured with hyperfine in one run:
#  1. EXEC-and-exit round trips per second (a parent EXECs TINY.COM N times), next to the
#     host spawning /bin/true the same number of times;
#  2. guest instructions per second on a tight DEC/JNZ loop.
# Start-up cost is measured in the same run and taken off both.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v hyperfine >/dev/null || { apt-get install -y -qq hyperfine >/dev/null; }
[ -x build/zorvane ] || bash tools/build.sh >/dev/null
Z="build/zorvane --drive C=build/bench/guest --shell"
N=${EXECS:-5000}
L=${LOOPS:-2000}
out=$(mktemp -d)
hyperfine -N -w 2 -r 10 --export-csv "$out/r.csv" \
  "$Z 'C:\\EXECLOOP.COM 0'" \
  "$Z 'C:\\EXECLOOP.COM $N'" \
  "sh -c 'i=0; while [ \$i -lt $N ]; do /bin/true; i=\$((i+1)); done'" \
  "$Z 'C:\\SPIN.COM 0'" \
  "$Z 'C:\\SPIN.COM $L'" >/dev/null
# Column 2 of hyperfine's CSV is the mean time in seconds, one row per command.
awk -F, -v n="$N" -v loops="$L" 'NR > 1 { t[NR - 1] = $2 }
  END {
    exec_rate = n / (t[2] - t[1]); host_rate = n / t[3]
    mips = 2 * 65536 * loops / (t[5] - t[4]) / 1e6
    printf "EXEC round trips: %.0f/s (host fork+exec of /bin/true: %.0f/s, ratio %.2f)\n", exec_rate, host_rate, exec_rate / host_rate
    printf "CPU: %.0f million guest instructions/s on a DEC/JNZ loop\n", mips
    printf "start-up of the virtual PC: %.1f ms\n", t[1] * 1000
  }' "$out/r.csv"
rm -rf "$out"
