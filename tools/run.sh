#!/usr/bin/env bash
# Builds, then starts zorvane with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh >&2
exec build/zorvane "$@"
