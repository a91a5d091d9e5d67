#!/usr/bin/env bash
# Pipe benchmark: 10 MiB of text from one guest program (GEN.COM) through a shell pipe into
# another (UPCASE.COM, which maps a-z to A-Z), timed against the host's tr doing the same
# mapping on the same bytes, in the same run. The guest's output is checked against tr's
# first. The three commands run through the host shell alike, so its cost is in each.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
cp build/tests/guest/GEN.COM build/tests/guest/UPCASE.COM "$work/c/"
kib=10240
zorvane="build/zorvane --console=stream --drive C=$work/c"
# The data, exactly as the generator writes it, and the result the pipe must give.
$zorvane --raw-output --shell "C:\\GEN.COM $kib" > "$work/data.txt"
tr a-z A-Z < "$work/data.txt" > "$work/expected.txt"
$zorvane /C "GEN $kib | UPCASE > OUT.TXT" >/dev/null
cmp "$work/c/out.txt" "$work/expected.txt"  # new files get lower-case host names
rm "$work/c/out.txt"
echo "pipe: $(stat -c %s "$work/data.txt") bytes through one pipe file, output checked"
hyperfine --warmup 3 --runs 20 --export-json "$work/pipe.json" \
  "tr a-z A-Z < $work/data.txt > /dev/null" \
  "$zorvane /C rem > /dev/null" \
  "$zorvane /C 'GEN $kib | UPCASE > NUL' > /dev/null"
python3 - "$work/pipe.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
tr, start, pipe = (x["mean"] for x in r)
print(f"pipe: guest {pipe*1000:.1f} ms, tr {tr*1000:.1f} ms, ratio {pipe/tr:.1f}x; "
      f"less the shell's start-up ({start*1000:.1f} ms): {(pipe-start)/tr:.1f}x")
PY
