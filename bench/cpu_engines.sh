#!/usr/bin/env bash
# The two CPU engines against each other and against the same loops in C, measured with
# hyperfine in one run: the byte sieve (SIEVE.COM), recursive calls with stack frames
# (CALLS.COM), a bubble sort of 2,000 words (BUBBLE.COM), the DEC/JNZ loop (SPIN.COM),
# REP MOVSB, REPE CMPSB and REPNE SCASB over 60,000 bytes (REPS.COM) and REP MOVSW of
# 64 KiB blocks (MOVSW.COM). Each guest time is taken less the start-up of the PC on the
# same engine (SPIN 0); the guest instruction counts come from the own engine's
# --count-instructions. The own engine runs the string rounds more times than unicorn
# (REPS 20 times, MOVSW 50 times: its copies are too fast to time otherwise); the
# comparison is per round. The last column is the own engine's goal for the row.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v hyperfine >/dev/null || { apt-get install -y -qq hyperfine >/dev/null; }
[ -x build/zorvane ] || bash tools/build.sh >/dev/null
SIEVE=${SIEVE:-300} CALLS=${CALLS:-30} BUBBLE=${BUBBLE:-10} SPIN=${SPIN:-1000} REPS=${REPS:-100} MOVSW=${MOVSW:-2000}
BENCHES="SIEVE CALLS BUBBLE SPIN REPS MOVSW"
N=build/bench/native
guest() { echo "build/zorvane --cpu $1 --drive C=build/bench/guest --shell 'C:\\$2.COM $3'"; }
count() {
  build/zorvane --cpu own --count-instructions --drive C=build/bench/guest --shell "C:\\$1.COM $2" 2>&1 >/dev/null |
    awk '/guest instructions/ { print $2 }' || true
}
declare -A size=([SIEVE]=$SIEVE [CALLS]=$CALLS [BUBBLE]=$BUBBLE [SPIN]=$SPIN [REPS]=$REPS [MOVSW]=$MOVSW)
declare -A scale=([SIEVE]=1 [CALLS]=1 [BUBBLE]=1 [SPIN]=1 [REPS]=20 [MOVSW]=50)
# The goals: MIPS at least (own engine), times native -O0 at most, times unicorn at least.
declare -A goal=([SIEVE]="mips=500 o0=7" [CALLS]="mips=400" [BUBBLE]="mips=400" [SPIN]="uc=2" [REPS]="mips=1000" [MOVSW]="")
base=$(count SPIN 0)
cmds=("$(guest own SPIN 0)" "$(guest unicorn SPIN 0)")
for b in $BENCHES; do
  lower=${b,,}
  cmds+=("$(guest own $b $((size[$b] * scale[$b])))" "$(guest unicorn $b ${size[$b]})"
         "$N/native_${lower}_O0 ${size[$b]}" "$N/native_${lower}_O2 ${size[$b]}")
done
out=$(mktemp -d)
hyperfine -N -i -w 1 -r "${RUNS:-5}" --export-csv "$out/r.csv" "${cmds[@]}" >/dev/null
{
  for b in $BENCHES; do
    echo "$b $(( $(count $b ${size[$b]}) - base )) $(( $(count $b $((size[$b] * scale[$b]))) - base )) ${scale[$b]} ${goal[$b]}"
  done
} >"$out/counts"
# Column 2 of hyperfine's CSV is the mean time in seconds, one row per command.
awk -F, -v benches="$BENCHES" 'NR == FNR {
    split($0, w, " "); insns[w[1]] = w[2]; own_insns[w[1]] = w[3]; scale[w[1]] = w[4]
    for (i = 5; i in w; ++i) { split(w[i], g, "="); goal[w[1], g[1]] = g[2] }
    next
  }
  FNR > 1 { t[FNR - 1] = $2 }
  END {
    n = split(benches, names, " ")
    printf "start-up of the PC: own %.1f ms, unicorn %.1f ms\n", t[1] * 1000, t[2] * 1000
    printf "%-6s %11s %11s %8s %9s %9s %9s %8s %8s  %s\n", "bench", "own", "unicorn", "own/uc", "C -O0", "C -O2", "own/O0", "own MIPS", "uc MIPS", "goal"
    for (i = 1; i <= n; ++i) {
      b = names[i]; k = 2 + (i - 1) * 4
      own = (t[k + 1] - t[1]) / scale[b]; uc = t[k + 2] - t[2]
      mips = own_insns[b] / (own * scale[b]) / 1e6
      o0 = own / t[k + 3]
      text = ""; met = 1
      if ((b, "mips") in goal) { text = text sprintf(">= %d MIPS ", goal[b, "mips"]); if (mips < goal[b, "mips"]) met = 0 }
      if ((b, "o0") in goal) { text = text sprintf("<= %dx C -O0 ", goal[b, "o0"]); if (o0 > goal[b, "o0"]) met = 0 }
      if ((b, "uc") in goal) { text = text sprintf(">= %dx unicorn ", goal[b, "uc"]); if (uc / own < goal[b, "uc"]) met = 0 }
      if (text != "") text = text (met ? "(met)" : "(NOT met)")
      printf "%-6s %8.1f ms %8.1f ms %7.2fx %6.1f ms %6.1f ms %8.1fx %8.0f %8.0f  %s\n", b, own * 1000, uc * 1000, uc / own,
             t[k + 3] * 1000, t[k + 4] * 1000, o0, mips, insns[b] / uc / 1e6, text
    }
    print "(own/uc: how many times faster the own engine is; own/O0: its time over the C loop at -O0;"
    print " MIPS: million guest instructions a second, each repetition of a string instruction counted as one)"
  }' "$out/counts" "$out/r.csv"
rm -rf "$out"
