#!/usr/bin/env bash
# Checks or fixes the layout of the C++ sources with clang-format and the root .clang-format.
#   tools/format.sh --check     lists the files whose layout differs; exit 1 when there are any
#   tools/format.sh --fix       rewrites those files in place
#   tools/format.sh --count     prints how many lines --fix would change, and in how many files
# With --if-enforced in front, --check only runs once the file .clang-format-enforced exists at
# the root (the build's tests run it so); until then it says so and exits with 77, which the
# tests count as skipped.
# The files are the *.cpp and *.hpp files git knows (outside git: those under src/, tests/,
# bench/). Layouts differ between clang-format versions; the one that counts is Debian's
# clang-format package, which tools/deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: tools/format.sh [--if-enforced] --check | --fix | --count" >&2
  exit 2
}

if_enforced=false
if [ "${1:-}" = "--if-enforced" ]; then
  if_enforced=true
  shift
fi
[ $# -eq 1 ] || usage
mode=$1
case $mode in --check | --fix | --count) ;; *) usage ;; esac

if $if_enforced && [ ! -e .clang-format-enforced ]; then
  echo "format check not enforced yet (it runs once .clang-format-enforced exists)"
  exit 77
fi

clang_format=$(command -v clang-format || true)
if [ -z "$clang_format" ]; then
  echo "clang-format not found (bash tools/deps.sh installs it)" >&2
  exit 2
fi

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do [ -f "$f" ] && files+=("$f"); done < <(git ls-files -z -- '*.cpp' '*.hpp')
else
  while IFS= read -r -d '' f; do files+=("$f"); done < <(find src tests bench \( -name '*.cpp' -o -name '*.hpp' \) -print0)
fi

# The files whose layout differs, found by one clang-format per core at a time.
differing_files=()
if [ ${#files[@]} -ne 0 ]; then
  while IFS= read -r -d '' f; do differing_files+=("$f"); done < <(
    printf '%s\0' "${files[@]}" |
      xargs -0 -n 8 -P "$(nproc)" sh -c 'for f; do "$0" --style=file "$f" | cmp -s "$f" - || printf "%s\0" "$f"; done' \
        "$clang_format" |
      sort -z)
fi

differing=${#differing_files[@]}
changed_lines=0
for f in "${differing_files[@]}"; do
  case $mode in
    --check) echo "$f" ;;
    --fix) "$clang_format" --style=file -i "$f" ;;
    --count)
      formatted=$("$clang_format" --style=file "$f" | diff -U0 "$f" - || true)
      changed_lines=$((changed_lines + $(tail -n +3 <<<"$formatted" | grep -c '^-' || true)))
      ;;
  esac
done

case $mode in
  --check)
    if [ $differing -ne 0 ]; then
      echo "$differing file(s) not laid out as .clang-format says; bash tools/format.sh --fix rewrites them" >&2
      exit 1
    fi
    ;;
  --fix) echo "rewrote $differing file(s)" ;;
  --count) echo "$changed_lines line(s) in $differing of ${#files[@]} file(s) would change" ;;
esac
