#!/usr/bin/env bash
# Checks the shell's layering in the sources: a layer of src/shell includes only its own
# headers and those of the layers below it; the shell reaches the platform only through
# the machine and CPU interfaces and the DOS layout and error headers; nothing below the
# shell includes it, and the launcher includes only the shell's entry.
# Usage: check_layers.sh SRC_DIR
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
layers=(text messages dos environment dialogue batch core commands)
rank_of() {
    local i
    for i in "${!layers[@]}"; do
        [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
    done
    echo ${#layers[@]}  # files directly in src/shell: the top
}
allowed_platform='^platform/(machine/[a-z_]+|cpu/(cpu|registers)|dos/(dos_error|dos_version|kernel_data|psp))\.hpp$'
status=0
fail() { echo "$1"; status=1; }

while IFS= read -r file; do
    rel=${file#"$src"/shell/}
    layer=${rel%%/*}
    [[ $rel == */* ]] || layer=top
    own=$(rank_of "$layer")
    while IFS= read -r included; do
        case $included in
            shell/*)
                target=${included#shell/}
                target_layer=${target%%/*}
                [[ $target == */* ]] || target_layer=top
                if (( $(rank_of "$target_layer") > own )); then
                    fail "$file: the $layer layer includes $included from the higher $target_layer layer"
                fi
                ;;
            platform/*)
                [[ $included =~ $allowed_platform ]] ||
                    fail "$file: the shell includes $included; it reaches the machine through its port"
                ;;
            host/*) fail "$file: the shell includes the launcher's $included" ;;
        esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src/shell" -name '*.cpp' -o -name '*.hpp' | sort)

while IFS= read -r file; do
    while IFS= read -r included; do
        case $included in
            shell/shell_entry.hpp) [[ $file == "$src"/host/* ]] || fail "$file: includes $included" ;;
            shell/*) fail "$file: includes the shell's $included" ;;
        esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src/platform" "$src/host" -name '*.cpp' -o -name '*.hpp' | sort)

exit $status
