#!/usr/bin/env bash
# Runs the layer check on small trees made here: a tree whose includes keep the stack
# passes, and each tree with one include that breaks it (a loop between folders, a
# lower shell layer reaching a higher one, the text layer reaching the machine, a raw
# interrupt above the DOS layer) fails
# with a message naming the file.
# Usage: check_layers_test.sh CHECK_LAYERS_SH
set -u
check=${1:?usage: check_layers_test.sh CHECK_LAYERS_SH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree that keeps every rule: each folder includes its own and lower headers only.
make_tree() {
    rm -rf "$work/src"
    mkdir -p "$work/src"/{platform/machine,platform/cpu,platform/dos,platform/bios,platform/xms,resident}
    mkdir -p "$work/src"/{shell/text,shell/dos,shell/core,utilities,host,generators}
    printf '#pragma once\n' > "$work/src/platform/machine/guest_memory.hpp"
    printf '#include "platform/machine/guest_memory.hpp"\n' > "$work/src/platform/cpu/cpu.hpp"
    printf '#include "platform/cpu/cpu.hpp"\n' > "$work/src/platform/xms/xms_driver.hpp"
    printf '#include "platform/xms/xms_driver.hpp"\n' > "$work/src/platform/dos/kernel.hpp"
    printf '#pragma once\n' > "$work/src/platform/dos/kernel_data.hpp"
    printf '#include "platform/cpu/cpu.hpp"\n' > "$work/src/platform/bios/console.hpp"
    printf '#include "platform/dos/kernel_data.hpp"\n' > "$work/src/resident/resident_layout.hpp"
    printf '#pragma once\n' > "$work/src/shell/text/words.hpp"
    printf '#include "shell/text/words.hpp"\n#include "platform/machine/guest_memory.hpp"\n' \
        > "$work/src/shell/dos/int21.hpp"
    printf '#include "shell/dos/int21.hpp"\n#include "resident/resident_layout.hpp"\n' \
        > "$work/src/shell/core/main_loop.cpp"
    printf '#include "shell/dos/int21.hpp"\n' > "$work/src/utilities/utility_entry.hpp"
    printf '#pragma once\n' > "$work/src/utilities/utility_layout.hpp"
    printf '#include "platform/dos/kernel.hpp"\n#include "utilities/utility_entry.hpp"\n' \
        > "$work/src/host/launcher.cpp"
    printf '#include "resident/resident_layout.hpp"\n#include "utilities/utility_entry.hpp"\n' \
        > "$work/src/generators/make_layout_include.cpp"
}

# case NAME FILE TEXT EXPECTED: FILE (under src) gets TEXT appended; EXPECTED is "pass",
# or a text the check's report must hold.
case_() {
    make_tree
    [ -n "$2" ] && printf '%s\n' "$3" >> "$work/src/$2"
    report=$(bash "$check" "$work/src" 2>&1)
    status=$?
    if [ "$4" = pass ]; then
        [ "$status" -eq 0 ] || { echo "FAIL: $1: the check failed on a sound tree: $report"; failures=$((failures + 1)); }
    elif [ "$status" -eq 0 ]; then
        echo "FAIL: $1: the check passed"; failures=$((failures + 1))
    elif ! grep -qF -- "$4" <<<"$report"; then
        echo "FAIL: $1: the report does not say \"$4\": $report"; failures=$((failures + 1))
    fi
}

case_ "sound tree" "" "" pass
case_ "resident includes the utilities (resident -> utilities -> shell -> resident)" \
    resident/resident_layout.hpp '#include "utilities/utility_layout.hpp"' \
    "src/resident/resident_layout.hpp: src/resident includes utilities/utility_layout.hpp"
case_ "the machine includes the kernel" \
    platform/machine/guest_memory.hpp '#include "platform/dos/kernel.hpp"' "src/platform/machine includes platform/dos/kernel.hpp"
case_ "the BIOS includes the XMS driver, its neighbour" \
    platform/bios/console.hpp '#include "platform/xms/xms_driver.hpp"' "src/platform/bios includes platform/xms/xms_driver.hpp"
case_ "the shell includes the launcher" \
    shell/core/main_loop.cpp '#include "host/launcher.hpp"' "src/shell includes host/launcher.hpp"
case_ "a utility includes a generator" \
    utilities/utility_entry.hpp '#include "generators/defines.hpp"' "src/utilities includes generators/defines.hpp"
case_ "the text layer includes the core" \
    shell/text/words.hpp '#include "shell/core/main_loop.hpp"' "the text layer includes shell/core/main_loop.hpp"
case_ "the text layer reads guest memory itself" \
    shell/text/words.hpp '#include "platform/machine/guest_memory.hpp"' \
    "the text layer includes platform/machine/guest_memory.hpp"
case_ "a raw interrupt in the core" \
    shell/core/main_loop.cpp 'void f() { dos::raise(0x21); }' "a raw interrupt outside src/shell/dos"
make_tree
mkdir -p "$work/src/extra"
printf '#pragma once\n' > "$work/src/extra/x.hpp"
report=$(bash "$check" "$work/src" 2>&1) && { echo "FAIL: a folder outside the stack passed"; failures=$((failures + 1)); }
grep -qF "src/extra is no folder of the stack" <<<"$report" ||
    { echo "FAIL: a folder outside the stack: the report does not name it: $report"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || exit 1
echo "layer check: every case as expected"
