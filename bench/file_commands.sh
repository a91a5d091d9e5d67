#!/usr/bin/env bash
# File-command benchmark: DIR /S /B and DIR /S over a tree of 10,000 files against find and
# ls -lR, COPY /B of a 64 MiB file against cp, and COPY *.* of 1,000 small files into a
# directory against cp of the same, all timed with hyperfine in one run.
#
#   bash bench/file_commands.sh [--runs N]
#
# Prints a table: the mean times and the ratios (guest time / host time; for the copies
# also the throughput ratio host time / guest time, which is what "at least 0.8x of cp"
# means). Two reference rows time the copies done natively the way COPY does them (a new
# file beside the destination in 32 KiB reads and writes, moved over it): what that way
# itself costs the host against cp, which writes the destination in place.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10
if [ "${1:-}" = "--runs" ]; then runs=$2; fi

if ! command -v hyperfine >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq hyperfine
fi
bash tools/build.sh >/dev/null

zorvane=$PWD/build/zorvane
replace_copy=$PWD/build/bench/native/native_replace_copy
work=$(mktemp -d /tmp/zorvane-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# 100 directories of 100 files each.
mkdir -p "$work/tree" "$work/big" "$work/small/src" "$work/small/dst" "$work/small/host"
for d in $(seq -f 'D%03g' 1 100); do
  mkdir "$work/tree/$d"
  (cd "$work/tree/$d" && seq -f 'F%05g.TXT' 1 100 | xargs touch)
done
head -c $((64 << 20)) /dev/urandom > "$work/big/big.bin"
for i in $(seq -f '%04g' 1 1000); do head -c 200 /dev/urandom > "$work/small/src/S$i.DAT"; done

# The commands must do the whole job before they are timed.
lines=$("$zorvane" --drive C="$work/tree" /C 'dir /s /b' | grep -c 'C:')
if [ "$lines" != 10100 ]; then
  echo "DIR /S /B listed $lines entries, not 10100" >&2
  exit 1
fi
"$zorvane" --drive C="$work/big" /C 'copy /b big.bin out.bin' >/dev/null
cmp "$work/big/big.bin" "$work/big/out.bin"
"$zorvane" --names upper --drive C="$work/small" /C 'copy src\*.* dst' >/dev/null
diff -r "$work/small/src" "$work/small/dst" >/dev/null || { echo "COPY *.* differs" >&2; exit 1; }
mkdir "$work/small/native"
"$replace_copy" "$work/big/big.bin" "$work/big/native.bin"
cmp "$work/big/big.bin" "$work/big/native.bin"
"$replace_copy" "$work/small/src" "$work/small/native"
diff -r "$work/small/src" "$work/small/native" >/dev/null || { echo "replace_copy differs" >&2; exit 1; }

hyperfine --runs "$runs" --warmup 2 -N --export-json "$work/times.json" \
  -n host-find "find $work/tree" \
  -n dir-sb "$zorvane --drive C=$work/tree /C 'dir /s /b'" \
  -n host-lslr "ls -lR $work/tree" \
  -n dir-s "$zorvane --drive C=$work/tree /C 'dir /s'" \
  -n host-cp "cp $work/big/big.bin $work/big/out.bin" \
  -n copy-b "$zorvane --drive C=$work/big /C 'copy /b big.bin out.bin'" \
  -n host-cp-small "cp -r $work/small/src/. $work/small/host" \
  -n copy-small "$zorvane --names upper --drive C=$work/small /C 'copy src\\*.* dst'" \
  -n native-b "$replace_copy $work/big/big.bin $work/big/native.bin" \
  -n native-small "$replace_copy $work/small/src $work/small/native" \
  >/dev/null

jq -r '
  (.results | map({(.command): .mean}) | add) as $t
  | def ms(x): "\(x*1000|.*10|round/10) ms";
    def r(x): "\(x|.*100|round/100)";
    "| measurement | host | measured | measured/host | host/measured (throughput) |",
    "|---|---|---|---|---|",
    ("| DIR /S /B over 10,000 files vs find | \(ms($t["host-find"])) | \(ms($t["dir-sb"])) | \(r($t["dir-sb"]/$t["host-find"])) | |"),
    ("| DIR /S vs ls -lR | \(ms($t["host-lslr"])) | \(ms($t["dir-s"])) | \(r($t["dir-s"]/$t["host-lslr"])) | |"),
    ("| COPY /B of 64 MiB vs cp | \(ms($t["host-cp"])) | \(ms($t["copy-b"])) | \(r($t["copy-b"]/$t["host-cp"])) | \(r($t["host-cp"]/$t["copy-b"])) |"),
    ("| COPY *.* of 1,000 small files vs cp | \(ms($t["host-cp-small"])) | \(ms($t["copy-small"])) | \(r($t["copy-small"]/$t["host-cp-small"])) | \(r($t["host-cp-small"]/$t["copy-small"])) |"),
    ("| reference: the way COPY copies, done natively, 64 MiB vs cp | \(ms($t["host-cp"])) | \(ms($t["native-b"])) | \(r($t["native-b"]/$t["host-cp"])) | \(r($t["host-cp"]/$t["native-b"])) |"),
    ("| reference: the way COPY copies, done natively, 1,000 files vs cp | \(ms($t["host-cp-small"])) | \(ms($t["native-small"])) | \(r($t["native-small"]/$t["host-cp-small"])) | \(r($t["host-cp-small"]/$t["native-small"])) |")
' "$work/times.json"
