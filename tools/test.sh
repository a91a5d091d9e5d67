#!/usr/bin/env bash
# Builds, then runs every test (unit, guest-program and transcript tests) with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
