#!/usr/bin/env bash
# Utilities benchmark, in one hyperfine run each, against the host's tools on the same data:
#   FIND "x" over 10 MiB of text      against grep -c x          (goal: at most 3x)
#   SORT of 1 MiB of lines            against LC_ALL=C sort      (goal: at most 3x)
#   XCOPY /S of a tree of 1,000 files against cp -r             (goal: at least 0.5x the
#                                                                throughput, at most 2x the time)
# Each result is checked first: FIND's count against grep's, SORT's output against sort's
# (on text whose collating order is the bytes' order: lower-case letters, digits, blanks),
# XCOPY's tree against cp's.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
zorvane="build/zorvane --console=stream --drive C=$work/c"

# 10 MiB of text lines, some holding an x.
python3 - "$work/c/find.txt" <<'PY'
import random, sys
random.seed(1)
words = ["alpha", "beta", "gamma", "delta", "xenon", "omega", "sigma", "tau"]
with open(sys.argv[1], "wb") as f:
    size = 0
    while size < 10 * 1024 * 1024:
        line = (" ".join(random.choice(words) for _ in range(8)) + "\r\n").encode()
        f.write(line)
        size += len(line)
PY
# 1 MiB of lines to sort.
python3 - "$work/c/sort.txt" <<'PY'
import random, sys
random.seed(2)
letters = "abcdefghijklmnopqrstuvwxyz0123456789 "
with open(sys.argv[1], "wb") as f:
    size = 0
    while size < 1024 * 1024:
        line = ("".join(random.choice(letters) for _ in range(random.randint(5, 40))) + "\r\n").encode()
        f.write(line)
        size += len(line)
PY
# A tree of 1,000 files of 4 KiB in 10 directories.
for d in $(seq 0 9); do
  mkdir -p "$work/c/tree/d$d"
  for f in $(seq 0 99); do head -c 4096 /dev/urandom > "$work/c/tree/d$d/f$f.dat"; done
done

want=$(grep -c x "$work/c/find.txt")
got=$($zorvane /C 'Z:\FIND /C "x" < FIND.TXT' | tr -d '\r' | grep -v '^$')
[[ $got == "$want" ]] || { echo "FIND counted $got lines, grep $want" >&2; exit 1; }
$zorvane /C 'Z:\SORT < SORT.TXT > SORTED.TXT' > /dev/null
tr -d '\r' < "$work/c/sort.txt" | LC_ALL=C sort > "$work/sort.want"
tr -d '\r' < "$work/c/sorted.txt" | cmp - "$work/sort.want"
$zorvane /C 'Z:\XCOPY TREE COPY\ /S /Y' > /dev/null
diff -r "$work/c/tree" "$work/c/copy"
echo "utilities: outputs checked (FIND count $want, SORT of $(wc -l < "$work/sort.want") lines, XCOPY of 1,000 files)"

hyperfine --warmup 2 --runs 10 --export-json "$work/find.json" \
  "grep -c x $work/c/find.txt" \
  "$zorvane /C 'Z:\\FIND /C \"x\" < FIND.TXT'"
hyperfine --warmup 2 --runs 10 --export-json "$work/sort.json" \
  "LC_ALL=C sort $work/c/sort.txt > /dev/null" \
  "$zorvane /C 'Z:\\SORT < SORT.TXT > NUL'"
hyperfine --warmup 1 --runs 10 --export-json "$work/xcopy.json" \
  --prepare "rm -rf $work/c/copy $work/c/cpcopy" \
  "cp -r $work/c/tree $work/c/cpcopy" \
  "$zorvane /C 'Z:\\XCOPY TREE COPY\\ /S /Y > NUL'"
python3 - "$work" <<'PY'
import json, sys
def means(name):
    return [x["mean"] for x in json.load(open(f"{sys.argv[1]}/{name}.json"))["results"]]
host, guest = means("find")
print(f"FIND: {guest*1000:.1f} ms, grep -c {host*1000:.1f} ms, ratio {guest/host:.2f}x (goal at most 3x)")
host, guest = means("sort")
print(f"SORT: {guest*1000:.1f} ms, sort {host*1000:.1f} ms, ratio {guest/host:.2f}x (goal at most 3x)")
host, guest = means("xcopy")
print(f"XCOPY /S: {guest*1000:.1f} ms, cp -r {host*1000:.1f} ms, throughput {host/guest:.2f}x of cp's (goal at least 0.5x)")
PY
