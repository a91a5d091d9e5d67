#!/usr/bin/env bash
# cmake --install into a scratch prefix: the installed zorvane runs from another directory
# and finds its system drive, and the man page is where man looks for it.
#   check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
work="$(mktemp -d)"
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zorvane share/zorvane/system/COMMAND.COM share/man/man1/zorvane.1; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
cd "$work"
out="$("$prefix/bin/zorvane" /C echo installed shell runs)"
[ "$out" = "installed shell runs" ] || { echo "the installed zorvane printed: $out"; exit 1; }
"$prefix/bin/zorvane" --drive Z= /C ver >/dev/null 2>&1 && { echo "ran without its system drive"; exit 1; }
echo ok
