#!/usr/bin/env bash
# Console benchmarks. (1) Stream output: 10 MiB of text that a guest program writes
# through INT 21h 40h, timed against cat of the same text, both to /dev/null. (2) A full
# redraw of an 80x25 screen by the terminal back end's renderer (every cell changed).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zorvane="build/zorvane --console=stream --drive C=build/bench/guest --shell C:\\WRITE10M.COM"
$zorvane > "$work/text.txt"
echo "stream: $(stat -c %s "$work/text.txt") bytes of host text"
hyperfine -N --warmup 3 --runs 20 --export-json "$work/stream.json" "cat $work/text.txt" "$zorvane"
python3 - "$work/stream.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
cat, zv = r[0]["mean"], r[1]["mean"]
print(f"stream: zorvane {zv*1000:.1f} ms, cat {cat*1000:.1f} ms, ratio {zv/cat:.1f}x")
PY
frames=2000
hyperfine -N --warmup 3 --runs 10 --export-json "$work/redraw.json" "build/bench/console_redraw_bench $frames"
python3 - "$work/redraw.json" "$frames" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print(f"terminal: full 80x25 redraw {r['mean'] / int(sys.argv[2]) * 1e6:.1f} us per frame")
PY
