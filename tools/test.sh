#!/usr/bin/env bash
# Builds, then runs every test (unit, guest-program and transcript tests) with CTest: in
# build/, and again in build-san/, a second tree under AddressSanitizer and
# UndefinedBehaviorSanitizer (any report there fails the test that ran into it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_WERROR=ON -DZORVANE_SANITIZE=ON >/dev/null
cmake --build build-san
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The engine library's own leaks are not reported (tests/lsan.supp). The host-memory
# transcript measures the host's peak memory and address-space limits, which the
# sanitizers' shadow memory changes; it runs in build/ only.
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build-san --output-on-failure -j "$(nproc)" -E '^transcript(_other_cpu)?\.host_resources$'
