#!/usr/bin/env bash
# File-system benchmark: a find first/next walk over a directory of 10,000 host files and
# a 64 MiB copy by a guest program with 32 KiB reads and writes, each against the host
# doing the same (ls -f, cp) in the same run, timed with hyperfine.
#
#   bash bench/files.sh [--runs N]
#
# Prints a table: the mean times, the ratio guest/host, and the ratio with the virtual
# PC's start-up (a program that ends at once) taken off the guest's time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10
if [ "${1:-}" = "--runs" ]; then runs=$2; fi

source bench/setup.sh

zorvane=$PWD/build/zorvane
guest=$PWD/build/bench/guest
work=$(mktemp -d /tmp/zorvane-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/many" "$work/copy"
(cd "$work/many" && seq -f 'F%05g.TXT' 1 10000 | xargs touch)
head -c $((64 << 20)) /dev/urandom > "$work/copy/big.bin"

# The guest must see all 10,000 (the count is checked before timing).
count=$("$zorvane" --drive C="$work/many" --drive D="$guest" --shell 'D:\FINDALL.COM C:\*.*' | tr -d '\r')
if [ "$count" != 10000 ]; then
  echo "find walk saw $count entries, not 10000" >&2
  exit 1
fi
"$zorvane" --drive C="$work/copy" --drive D="$guest" --shell 'D:\COPY.COM C:\BIG.BIN C:\OUT.BIN'
cmp "$work/copy/big.bin" "$work/copy/out.bin"

hyperfine --runs "$runs" --warmup 2 -N --export-json "$work/times.json" \
  -n startup "$zorvane --drive C=$work/many --drive D=$guest --shell D:\\NOTHING.COM" \
  -n host-ls "ls -f $work/many" \
  -n guest-find "$zorvane --drive C=$work/many --drive D=$guest --shell 'D:\\FINDALL.COM C:\\*.*'" \
  -n host-cp "cp $work/copy/big.bin $work/copy/out.bin" \
  -n guest-copy "$zorvane --drive C=$work/copy --drive D=$guest --shell 'D:\\COPY.COM C:\\BIG.BIN C:\\OUT.BIN'" \
  >/dev/null

jq -r '
  (.results | map({(.command): .mean}) | add) as $t
  | "| measurement | host | guest | guest/host | guest less start-up / host |",
    "|---|---|---|---|---|",
    ("| find first/next over 10,000 files vs ls -f | \($t["host-ls"]*1000|.*100|round/100) ms | \($t["guest-find"]*1000|.*100|round/100) ms | \($t["guest-find"]/$t["host-ls"]|.*10|round/10) | \(($t["guest-find"]-$t["startup"])/$t["host-ls"]|.*10|round/10) |"),
    ("| 64 MiB copy, 32 KiB reads and writes, vs cp | \($t["host-cp"]*1000|.*100|round/100) ms (\(64/$t["host-cp"]|round) MiB/s) | \($t["guest-copy"]*1000|.*100|round/100) ms (\(64/$t["guest-copy"]|round) MiB/s) | \($t["guest-copy"]/$t["host-cp"]|.*10|round/10) | \(($t["guest-copy"]-$t["startup"])/$t["host-cp"]|.*10|round/10) |"),
    ("| virtual PC start-up (a program that ends at once) | | \($t["startup"]*1000|.*100|round/100) ms | | |")
' "$work/times.json"
