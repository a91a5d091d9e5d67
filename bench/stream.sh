#!/usr/bin/env bash
# Stream output against iconv: 10 MiB of code-page 437 text (half its characters 80h-FFh)
# that a guest program writes through INT 21h 40h to the stream back end, against
# `iconv -f CP437 -t UTF-8` of the same bytes, both to /dev/null, in the same run. Before
# timing, the two outputs are checked to be the same text (the stream back end writes CR LF
# as LF).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program="--drive C=build/bench/guest --shell C:\\WRITE437.COM"
zorvane="build/zorvane --console=stream $program"
build/zorvane --console=stream --raw-output $program > "$work/cp437.txt"
$zorvane > "$work/zorvane.txt"
iconv -f CP437 -t UTF-8 "$work/cp437.txt" | sed 's/\r$//' > "$work/iconv.txt"
cmp -s "$work/zorvane.txt" "$work/iconv.txt" || { echo "stream: the outputs differ"; exit 1; }
echo "stream: $(stat -c %s "$work/cp437.txt") guest bytes, $(stat -c %s "$work/zorvane.txt") bytes of UTF-8"
hyperfine -N --warmup 3 --runs 20 --export-json "$work/stream.json" \
  "iconv -f CP437 -t UTF-8 $work/cp437.txt" "$zorvane"
python3 - "$work/stream.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
iconv, zv = r[0]["mean"], r[1]["mean"]
print(f"stream: zorvane {zv*1000:.1f} ms, iconv {iconv*1000:.1f} ms, zorvane/iconv {zv/iconv:.2f}")
PY
