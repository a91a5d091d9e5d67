#!/usr/bin/env bash
# Batch-file benchmark: three nested FOR loops of ten elements with a CALL at each level
# (1,000 SETs in all) and a GOTO/IF loop of 100 turns, against bash running the same logic
# in the same run: once with a function per CALL and once with a bash process per CALL.
#
#   bash bench/batch.sh [--runs N]
#
# Prints a table of the mean times and the ratios against bash, with and without the
# virtual PC's start-up (zorvane /C rem) taken off; then how long the break question takes
# to appear after a Ctrl-C sent into a GOTO loop that shows nothing (stream back end).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10
if [ "${1:-}" = "--runs" ]; then runs=$2; fi

source bench/setup.sh

zorvane=$PWD/build/zorvane
work=$(mktemp -d /tmp/zorvane-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
digits='0 1 2 3 4 5 6 7 8 9'
hundred=$(printf 'x%.0s' $(seq 1 100))

crlf() { sed 's/$/\r/' > "$1"; }
crlf "$work/outer.bat" <<BAT
@echo off
for %%a in ($digits) do call mid.bat %%a
set n=
:loop
set n=%n%x
if not "%n%"=="$hundred" goto loop
echo done %V999% %n%
BAT
crlf "$work/mid.bat" <<BAT
@for %%b in ($digits) do call inner.bat %1 %%b
BAT
crlf "$work/inner.bat" <<BAT
@for %%c in ($digits) do set V%1%2%%c=x
BAT

cat > "$work/functions.sh" <<SH
inner() { for c in $digits; do export "V\$1\$2\$c=x"; done; }
mid() { for b in $digits; do inner "\$1" "\$b"; done; }
for a in $digits; do mid "\$a"; done
n=
while :; do n="\${n}x"; [ "\$n" != "$hundred" ] || break; done
echo "done \$V999 \$n"
SH
cat > "$work/inner.sh" <<SH
for c in $digits; do export "V\$1\$2\$c=x"; done
SH
cat > "$work/mid.sh" <<SH
for b in $digits; do bash "$work/inner.sh" "\$1" "\$b"; done
SH
cat > "$work/processes.sh" <<SH
for a in $digits; do bash "$work/mid.sh" "\$a"; done
n=
while :; do n="\${n}x"; [ "\$n" != "$hundred" ] || break; done
echo "done \$n"
SH

# Both must have done the whole work before they are timed.
want="done x $hundred"
got=$(cd "$work" && "$zorvane" /E:16000 /C outer.bat | tr -d '\r' | tail -1)
if [ "$got" != "$want" ]; then
  echo "the batch file printed '$got', not '$want'" >&2
  exit 1
fi
[ "$(bash "$work/functions.sh")" = "$want" ]
# A bash process per CALL sets its variables for itself only: its loop is what is checked.
[ "$(bash "$work/processes.sh")" = "done $hundred" ]

hyperfine --runs "$runs" --warmup 2 -N --export-json "$work/times.json" \
  -n startup "$zorvane --drive C=$work /C rem" \
  -n zorvane "$zorvane --drive C=$work /E:16000 /C outer.bat" \
  -n bash-functions "bash $work/functions.sh" \
  -n bash-processes "bash $work/processes.sh" \
  >/dev/null

jq -r '
  (.results | map({(.command): .mean}) | add) as $t
  | def ms(x): (x * 1000 | . * 10 | round / 10 | tostring) + " ms";
    def ratio(x; y): (x / y | . * 100 | round / 100 | tostring);
  "| measurement | time | zorvane / this | zorvane less start-up / this |",
  "|---|---|---|---|",
  ("| zorvane /C outer.bat | " + ms($t["zorvane"]) + " | | |"),
  ("| bash, a function per CALL | " + ms($t["bash-functions"]) + " | " + ratio($t["zorvane"]; $t["bash-functions"]) + " | " + ratio($t["zorvane"] - $t["startup"]; $t["bash-functions"]) + " |"),
  ("| bash, a process per CALL | " + ms($t["bash-processes"]) + " | " + ratio($t["zorvane"]; $t["bash-processes"]) + " | " + ratio($t["zorvane"] - $t["startup"]; $t["bash-processes"]) + " |"),
  ("| virtual PC start-up (zorvane /C rem) | " + ms($t["startup"]) + " | | |")
' "$work/times.json"

# The break question: Ctrl-C into a running GOTO loop, timed until the question's "?"
# arrives, over ten runs.
crlf "$work/loop.bat" <<BAT
@echo off
:top
goto top
BAT
total=0
for _ in $(seq 10); do
  coproc LOOP { cd "$work" && exec "$zorvane" /C loop.bat 2>&1; }
  sleep 0.3
  start=${EPOCHREALTIME/./}
  printf '\003' >&"${LOOP[1]}"
  while IFS= read -r -d '?' -u "${LOOP[0]}" chunk; do [[ $chunk == *Terminate* ]] && break; done
  end=${EPOCHREALTIME/./}
  printf 'y' >&"${LOOP[1]}"
  wait "$LOOP_PID"
  total=$((total + end - start))
done
echo
echo "break question after Ctrl-C in a silent GOTO loop: $((total / 10)) us on average (10 runs)"
