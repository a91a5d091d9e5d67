#!/usr/bin/env bash
# The two CPU engines against each other and against the same loops in C, measured with
# hyperfine in one run: the byte sieve (SIEVE.COM), recursive calls with stack frames
# (CALLS.COM), REP MOVSW of 64 KiB blocks (MOVSW.COM) and the DEC/JNZ loop (SPIN.COM).
# Each guest time is taken less the start-up of the PC on the same engine (SPIN 0); the
# guest instruction counts come from the own engine's --count-instructions. The own engine
# copies 50 times as many blocks as unicorn (its copies are too fast to time otherwise);
# the comparison is per block.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v hyperfine >/dev/null || { apt-get install -y -qq hyperfine >/dev/null; }
[ -x build/zorvane ] || bash tools/build.sh >/dev/null
SIEVE=${SIEVE:-300} CALLS=${CALLS:-30} MOVSW=${MOVSW:-2000} SPIN=${SPIN:-1000}
N=build/bench/native
guest() { echo "build/zorvane --cpu $1 --drive C=build/bench/guest --shell 'C:\\$2.COM $3'"; }
count() {
  build/zorvane --cpu own --count-instructions --drive C=build/bench/guest --shell "C:\\$1.COM $2" 2>&1 >/dev/null |
    awk '/guest instructions/ { print $2 }' || true
}
declare -A size=([SIEVE]=$SIEVE [CALLS]=$CALLS [MOVSW]=$MOVSW [SPIN]=$SPIN)
declare -A own_size=([SIEVE]=$SIEVE [CALLS]=$CALLS [MOVSW]=$((MOVSW * 50)) [SPIN]=$SPIN)
declare -A native=([SIEVE]=sieve [CALLS]=calls [MOVSW]=movsw [SPIN]=spin)
base=$(count SPIN 0)
cmds=("$(guest own SPIN 0)" "$(guest unicorn SPIN 0)")
for b in SIEVE CALLS MOVSW SPIN; do
  cmds+=("$(guest own $b ${own_size[$b]})" "$(guest unicorn $b ${size[$b]})"
         "$N/native_${native[$b]}_O0 ${size[$b]}" "$N/native_${native[$b]}_O2 ${size[$b]}")
done
out=$(mktemp -d)
hyperfine -N -i -w 1 -r "${RUNS:-5}" --export-csv "$out/r.csv" "${cmds[@]}" >/dev/null
{
  for b in SIEVE CALLS MOVSW SPIN; do
    echo "$b $(( $(count $b ${size[$b]}) - base )) $(( $(count $b ${own_size[$b]}) - base )) $(( ${own_size[$b]} / ${size[$b]} ))"
  done
} >"$out/counts"
# Column 2 of hyperfine's CSV is the mean time in seconds, one row per command.
awk -F, 'NR == FNR { split($0, w, " "); insns[w[1]] = w[2]; own_insns[w[1]] = w[3]; scale[w[1]] = w[4]; next }
  FNR > 1 { t[FNR - 1] = $2 }
  END {
    split("SIEVE CALLS MOVSW SPIN", names, " ")
    printf "start-up of the PC: own %.1f ms, unicorn %.1f ms\n", t[1] * 1000, t[2] * 1000
    printf "%-6s %12s %12s %9s %10s %10s %9s %9s\n", "bench", "own", "unicorn", "own/uc", "C -O0", "C -O2", "own MIPS", "uc MIPS"
    for (i = 1; i <= 4; ++i) {
      b = names[i]; k = 2 + (i - 1) * 4
      own = (t[k + 1] - t[1]) / scale[b]; uc = t[k + 2] - t[2]
      printf "%-6s %10.1f ms %10.1f ms %8.2fx %8.1f ms %8.1f ms %9.0f %9.0f\n", b, own * 1000, uc * 1000, uc / own,
             t[k + 3] * 1000, t[k + 4] * 1000, own_insns[b] / (own * scale[b]) / 1e6, insns[b] / uc / 1e6
    }
    print "(own/uc: how many times faster the own engine is; MIPS: million guest instructions a second,"
    print " each repetition of REP MOVSW counted as one)"
  }' "$out/counts" "$out/r.csv"
rm -rf "$out"
