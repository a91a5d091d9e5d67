#!/usr/bin/env bash
# Checks the layering in the sources. The folders of src form one stack (the platform's
# machine, CPU, BIOS and XMS, DOS kernel, then the resident block, the shell, the
# utilities, the launcher and the build's generators): a file includes nothing from a
# folder that is not below its own, so no chain of includes comes back to where it
# started. Inside that: a layer of src/shell includes only its own headers and those of
# the layers below it, and only the DOS layer raises interrupts itself; the shell reaches
# the platform only through the machine and CPU interfaces, the DOS error, result, version,
# function-list and kernel-data headers, and the DOS data layouts (platform/dos/layout, the
# XMS move block and handle table); the utilities build on the shell's text and DOS layers only; nothing
# below the shell includes it, and the launcher includes only the shell's and the
# utilities' entries.
# Usage: check_layers.sh SRC_DIR
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
# The layers, lowest first (src/shell/CMakeLists.txt lists the same); files directly in
# src/shell are the top. A new folder of src/shell must be added here, in its place.
layers=(text messages dos environment dialogue batch core commands)
rank_of() {
    local i
    [[ $1 == top ]] && { echo ${#layers[@]}; return; }
    for i in "${!layers[@]}"; do
        [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
    done
    echo -1
}
allowed_platform='^platform/(machine/[a-z_]+|cpu/(cpu|registers)|dos/(dos_error|dos_result|dos_version|int21_functions|kernel_data)|dos/layout/[a-z_]+|xms/xms_(move_block|handle_table))\.hpp$'
status=0
fail() { echo "$1"; status=1; }

# The folders of src as one stack, lowest first; folders in one quoted entry stand side by
# side and include neither each other. A file includes only headers of its own folder and
# of folders below it, so no chain of includes can come back to where it started.
# (Includes without a folder, such as the build's generated headers, are not ranked.)
folders=(platform/machine platform/cpu "platform/bios platform/xms" platform/dos resident shell utilities host
         generators)
while IFS= read -r found; do
    fail "$found"
done < <(find "$src" \( -name '*.cpp' -o -name '*.hpp' \) -print0 | sort -z |
         xargs -0 awk -v src="$src" -v stack="$(printf '%s\n' "${folders[@]}")" '
    # The folder of a path below src: platform/NAME for the platform, else its first part.
    function folder(path,    parts, n) {
        n = split(path, parts, "/")
        if (parts[1] == "platform" && n >= 3) return "platform/" parts[2]
        return n >= 2 ? parts[1] : ""
    }
    BEGIN {
        levels = split(stack, level, "\n")
        for (i = 1; i <= levels; i++) {
            count = split(level[i], names, " ")
            for (j = 1; j <= count; j++) rank[names[j]] = i
        }
    }
    FNR == 1 {
        own_folder = folder(substr(FILENAME, length(src) + 2))
        own = (own_folder in rank) ? rank[own_folder] : 0
        if (own == 0) print FILENAME ": src/" own_folder " is no folder of the stack in tests/tools/check_layers.sh"
    }
    own > 0 && /^#include "/ {
        included = $0
        sub(/^#include "/, "", included)
        sub(/".*/, "", included)
        target = folder(included)
        if (target == "" || target == own_folder || !(target in rank)) next
        if (rank[target] >= own)
            print FILENAME ": src/" own_folder " includes " included " from src/" target ", which is not below it (a loop in the stack)"
    }')

while IFS= read -r file; do
    rel=${file#"$src"/shell/}
    layer=${rel%%/*}
    [[ $rel == */* ]] || layer=top
    own=$(rank_of "$layer")
    if (( own < 0 )); then
        fail "$file: src/shell/$layer is no layer of tests/tools/check_layers.sh"
        continue
    fi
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
                if [[ $layer == text ]]; then
                    fail "$file: the text layer includes $included; it is text alone, and is given what it reads"
                else
                    [[ $included =~ $allowed_platform ]] ||
                        fail "$file: the shell includes $included; it reaches the machine through its port"
                fi
                ;;
            host/*) fail "$file: the shell includes the launcher's $included" ;;
        esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src/shell" -name '*.cpp' -o -name '*.hpp' | sort)

# Above the DOS layer, the shell raises DOS, BIOS and multiplex interrupts through the
# typed functions only: no raw INT 21h and no interrupt through the port there. (A far
# call into the shell's own resident code is no service call and may be made anywhere.)
while IFS= read -r found; do
    fail "$found: a raw interrupt outside src/shell/dos; use (or add) a typed function there"
done < <(grep -rn -E 'dos::raise\(|port\.interrupt\(' "$src/shell" --include='*.cpp' --include='*.hpp' |
         grep -v "^$src/shell/dos/")

# The utilities build on the shell's lowest layers only (text and the typed DOS calls), and
# reach the platform as the shell does; they raise no interrupt themselves.
while IFS= read -r file; do
    while IFS= read -r included; do
        case $included in
            shell/text/* | shell/dos/* | utilities/*) ;;
            shell/*) fail "$file: a utility includes $included; utilities build on shell/text and shell/dos only" ;;
            platform/*)
                [[ $included =~ $allowed_platform ]] ||
                    fail "$file: a utility includes $included; it reaches the machine through its port"
                ;;
            host/*) fail "$file: a utility includes the launcher's $included" ;;
        esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src/utilities" -name '*.cpp' -o -name '*.hpp' | sort)
while IFS= read -r found; do
    fail "$found: a raw interrupt in a utility; use (or add) a typed function in src/shell/dos"
done < <(grep -rn -E 'dos::raise\(|port\.interrupt\(' "$src/utilities" --include='*.cpp' --include='*.hpp')

while IFS= read -r file; do
    while IFS= read -r included; do
        case $included in
            shell/shell_entry.hpp) [[ $file == "$src"/host/* ]] || fail "$file: includes $included" ;;
            utilities/utility_entry.hpp) [[ $file == "$src"/host/* ]] || fail "$file: includes $included" ;;
            utilities/*) fail "$file: includes the utilities' $included" ;;
            shell/*) fail "$file: includes the shell's $included" ;;
        esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src/platform" "$src/host" "$src/resident" -name '*.cpp' -o -name '*.hpp' | sort)

exit $status
