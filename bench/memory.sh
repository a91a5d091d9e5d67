#!/usr/bin/env bash
# The memory a program gets when the shell starts it, with and without upper memory and
# XMS: the size of the block DOS gives CHAIN.COM (a COM program gets the largest block),
# and the conventional memory the shell holds meanwhile (its blocks with their MCBs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh >/dev/null
for options in "" "--umb off" "--xms 0" "--xms 0 --umb off"; do
  # shellcheck disable=SC2086
  report=$(build/zorvane $options --drive C=build/tests/guest /C CHAIN)
  block=$(sed -n 's/^own block .* bytes \([0-9]*\)$/\1/p' <<<"$report")
  shell=$(sed -n 's/^parent in conventional memory: \([0-9]*\) bytes$/\1/p' <<<"$report")
  printf '%-20s program block %7s bytes, shell in conventional memory %5s bytes\n' \
    "${options:-(defaults)}" "$block" "$shell"
done
