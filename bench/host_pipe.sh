#!/usr/bin/env bash
# A DOS filter in a host pipeline: 10 MiB of text (GEN.COM's) piped into
# `zorvane /C UPCASE > /dev/null`, against the same filter reading and writing through DOS
# redirection (`UPCASE < DATA.TXT > NUL`), in the same run; the goal is a ratio of at most
# 1.2. Before timing, the output of the pipe is compared with what `tr a-z A-Z` makes of the
# data: a console that echoes its input, or loses bytes, shows here.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
cp build/tests/guest/GEN.COM build/tests/guest/UPCASE.COM "$work/c/"
kib=10240
zorvane="build/zorvane --console=stream --drive C=$work/c"
$zorvane --raw-output --shell "C:\\GEN.COM $kib" > "$work/c/data.txt"
tr a-z A-Z < "$work/c/data.txt" | tr -d '\r' > "$work/expected.txt"
cat "$work/c/data.txt" | $zorvane /C UPCASE > "$work/piped.txt"
if cmp -s "$work/piped.txt" "$work/expected.txt"; then
  echo "host pipe: $(stat -c %s "$work/c/data.txt") bytes through the console, output checked"
else
  echo "host pipe: the output differs from tr's ($(stat -c %s "$work/piped.txt") bytes," \
    "$(stat -c %s "$work/expected.txt") expected)"
fi
hyperfine --warmup 1 --runs 3 --export-json "$work/host_pipe.json" \
  "$zorvane /C 'UPCASE < DATA.TXT > NUL' > /dev/null" \
  "cat $work/c/data.txt | $zorvane /C UPCASE > /dev/null"
python3 - "$work/host_pipe.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
redirected, piped = (x["mean"] for x in r)
print(f"host pipe: piped {piped*1000:.1f} ms, DOS redirection {redirected*1000:.1f} ms, "
      f"ratio {piped/redirected:.2f}x (goal: at most 1.20x)")
PY
