#!/usr/bin/env bash
# The shell's own cost per line and at start, each against a reference measured in the same
# run: a batch file of 100,000 `set a=1` lines against bash running 100,000 `export a=1`
# lines; 4,000 `set Z=%Vnnnn%` lines with 2,000 variables in the environment against the
# same lines with 100; `zorvane /C rem` against `bash -c :`.
#
#   bash bench/shell_lines.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10
if [ "${1:-}" = "--runs" ]; then runs=$2; fi

source bench/setup.sh

zorvane=$PWD/build/zorvane
work=$(mktemp -d /tmp/zorvane-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

{ printf '@echo off\r\n'; for ((i = 0; i < 100000; i++)); do printf 'set a=1\r\n'; done; } >"$work/sets.bat"
for ((i = 0; i < 100000; i++)); do echo 'export a=1'; done >"$work/sets.sh"

# Variables V0001..VNNNN, then the same 4,000 lookups and SETs of Z: the two runs differ
# only in the size of the block the lookups search.
{ printf '@echo off\r\n'; for ((i = 1; i <= 4000; i++)); do printf 'set Z=%%V%04d%%\r\n' $((i % 100 + 1)); done; } >"$work/look.bat"
for n in 100 2000; do
  { printf '@echo off\r\n'; for ((i = 1; i <= n; i++)); do printf 'set V%04d=x\r\n' "$i"; done; } >"$work/make$n.bat"
  printf '@echo off\r\ncall make%s.bat\r\ncall look.bat\r\necho %%Z%%\r\n' "$n" >"$work/env$n.bat"
  printf '@echo off\r\ncall make%s.bat\r\necho x\r\n' "$n" >"$work/only$n.bat"
done

# Both sides must have done the work before they are timed.
[ "$(cd "$work" && "$zorvane" /C sets.bat | tr -d '\r')" = "" ]
for n in 100 2000; do
  got=$(cd "$work" && "$zorvane" /E:32000 /C "env$n.bat" | tr -d '\r' | tail -1)
  [ "$got" = x ] || { echo "env$n.bat printed '$got', not 'x'" >&2; exit 1; }
done

hyperfine --runs "$runs" --warmup 2 -N --export-json "$work/times.json" \
  -n sets "$zorvane --drive C=$work /C sets.bat" \
  -n bash-sets "bash $work/sets.sh" \
  -n env100 "$zorvane --drive C=$work /E:32000 /C env100.bat" \
  -n only100 "$zorvane --drive C=$work /E:32000 /C only100.bat" \
  -n env2000 "$zorvane --drive C=$work /E:32000 /C env2000.bat" \
  -n only2000 "$zorvane --drive C=$work /E:32000 /C only2000.bat" \
  -n rem "$zorvane /C rem" \
  -n bash-true "bash -c :" \
  >/dev/null

jq -r '
  (.results | map({(.command): .mean}) | add) as $t
  | def ms(x): "\(x*1000|.*10|round/10) ms";
    def r(x): "\(x|.*100|round/100)";
    "| measurement | Zorvane | reference | ratio |",
    "|---|---|---|---|",
    ("| 100,000 `set a=1` lines vs bash `export a=1` | \(ms($t["sets"])) | \(ms($t["bash-sets"])) | \(r($t["sets"]/$t["bash-sets"])) |"),
    ("| 4,000 `set Z=%Vnnnn%` lines, 2,000 variables vs 100 (building them taken off) | \(ms($t["env2000"]-$t["only2000"])) | \(ms($t["env100"]-$t["only100"])) | \(r(($t["env2000"]-$t["only2000"])/($t["env100"]-$t["only100"]))) |"),
    ("| `zorvane /C rem` vs `bash -c :` | \(ms($t["rem"])) | \(ms($t["bash-true"])) | \(r($t["rem"]/$t["bash-true"])) |")
' "$work/times.json"
