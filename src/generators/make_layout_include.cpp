// Writes NASM includes of the layouts, from the headers the native code uses, so that
// assembly and C++ cannot drift apart:
//   make_layout_include resident OUTPUT   the resident block's layout, the shell-entry
//                                         offset and the PSP and XMS offsets command.asm uses
//   make_layout_include dos OUTPUT        the DOS data layouts, for the guest test programs
//   make_layout_include utility OUTPUT    the utility-entry offset and the header of the
//                                         utilities' start stub
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "platform/dos/kernel_data.hpp"
#include "platform/dos/layout/device_info.hpp"
#include "platform/dos/layout/exec_block.hpp"
#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "platform/dos/layout/list_of_lists.hpp"
#include "platform/dos/layout/mcb.hpp"
#include "platform/dos/layout/psp.hpp"
#include "platform/xms/xms_move_block.hpp"
#include "resident/resident_layout.hpp"
#include "utilities/utility_layout.hpp"

namespace {

// One row of an include: `main` prints each row as a NASM `%define` line, in table order. The rows
// take their values from the layout headers' constants, so a changed offset reaches the assembly
// once the tool is rebuilt and run again.
struct Define {
    // Printed as it stands, so it must be a valid NASM identifier, and unique within its table,
    // since a later `%define` of the same name replaces the earlier one.
    const char* name;
    // The braces of the tables refuse a narrowing conversion, so a negative constant or one wider
    // than 32 bits stops the build instead of being cut short.
    uint32_t value;
};

using namespace zorvane;

// Constants that have no prefix in the `resident` namespace gain `SWAP_` here, which keeps
// `SWAP_FCB1` apart from `SWAP_EXEC_FCB1`. `XMS_MOVE_SOURCE_SEGMENT` is derived: a real-mode far
// pointer holds its offset word first, so the segment word lies 2 bytes after `SOURCE_OFFSET`.
const Define RESIDENT[] = {
    {"SHELL_ENTRY", kernel_data::SHELL_ENTRY},
    {"DIRECTORY_MAGIC", resident::DIRECTORY_MAGIC},
    {"DIRECTORY_VERSION", resident::DIRECTORY_VERSION},
    {"DIR_MAGIC", resident::DIR_MAGIC},
    {"DIR_VERSION", resident::DIR_VERSION},
    {"DIR_SWAP_AREA", resident::DIR_SWAP_AREA},
    {"DIR_PENDING_BREAK", resident::DIR_PENDING_BREAK},
    {"DIR_CTRL_C_HANDLER", resident::DIR_CTRL_C_HANDLER},
    {"DIR_CHILD_CTRL_C_HANDLER", resident::DIR_CHILD_CTRL_C_HANDLER},
    {"DIR_CRITICAL_ERROR_HANDLER", resident::DIR_CRITICAL_ERROR_HANDLER},
    {"DIR_RESIDENT_TERMINATE", resident::DIR_RESIDENT_TERMINATE},
    {"DIR_RESIDENT_END", resident::DIR_RESIDENT_END},
    {"DIR_IMAGE_END", resident::DIR_IMAGE_END},
    {"DIR_ENTER_SWAP_STUB", resident::DIR_ENTER_SWAP_STUB},
    {"DIR_XMS_CALL", resident::DIR_XMS_CALL},
    {"DIR_SWAP_CALL", resident::DIR_SWAP_CALL},
    {"DIR_FAIL_HANDLER", resident::DIR_FAIL_HANDLER},
    {"DIR_PERMANENT_RESIDENT_END", resident::DIR_PERMANENT_RESIDENT_END},
    {"DIRECTORY_POINTER", resident::DIRECTORY_POINTER},
    {"SWAP_FCB1", resident::FCB1},
    {"SWAP_FCB2", resident::FCB2},
    {"SWAP_FCB_SIZE", resident::FCB_SIZE},
    {"SWAP_PROGRAM_PATH", resident::PROGRAM_PATH},
    {"SWAP_STUB_STACK_TOP", resident::STUB_STACK_TOP},
    {"SWAP_EXEC_ENVIRONMENT", resident::EXEC_ENVIRONMENT},
    {"SWAP_EXEC_TAIL", resident::EXEC_TAIL},
    {"SWAP_EXEC_FCB1", resident::EXEC_FCB1},
    {"SWAP_EXEC_FCB2", resident::EXEC_FCB2},
    {"SWAP_RESERVED", resident::RESERVED},
    {"SWAP_XMS_ENTRY", resident::XMS_ENTRY},
    {"SWAP_RESIDENT_PARAGRAPHS", resident::RESIDENT_PARAGRAPHS},
    {"SWAP_IMAGE_PARAGRAPHS", resident::IMAGE_PARAGRAPHS},
    {"SWAP_MOVE_BLOCK", resident::MOVE_BLOCK},
    {"SWAP_SAVED_TERMINATE_ADDRESS", resident::SAVED_TERMINATE_ADDRESS},
    {"SWAP_PSP_SEGMENT", resident::PSP_SEGMENT},
    {"SWAP_RESIDENT_SEGMENT", resident::RESIDENT_SEGMENT},
    {"SWAP_SAVED_PARENT_PSP", resident::SAVED_PARENT_PSP},
    {"SWAP_MAY_EXIT", resident::MAY_EXIT},
    {"SWAP_SAVED_SS", resident::SAVED_SS},
    {"SWAP_SAVED_SP", resident::SAVED_SP},
    {"SWAP_EXEC_STATUS", resident::EXEC_STATUS},
    {"SWAP_FIRST_SWAP", resident::FIRST_SWAP},
    {"SWAP_AREA_SIZE", resident::SWAP_AREA_SIZE},
    {"PSP_TERMINATE_VECTOR", psp::TERMINATE_VECTOR},
    {"PSP_PARENT", psp::PARENT},
    {"XMS_MOVE_SOURCE_HANDLE", xms_move_block::SOURCE_HANDLE},
    {"XMS_MOVE_SOURCE_SEGMENT", xms_move_block::SOURCE_OFFSET + 2},
    {"XMS_MOVE_DESTINATION_HANDLE", xms_move_block::DESTINATION_HANDLE},
    {"MCB_OWNER", mcb::OWNER},
};

// Offsets stand beside plain values here, such as the `ATTR_` bits, and the output does not tell
// them apart. `PSP_TERMINATE_VECTOR`, `PSP_PARENT` and `MCB_OWNER` are also in `RESIDENT`, from
// the same constants, so both includes agree on them.
const Define DOS[] = {
    {"PSP_MEMORY_TOP", psp::MEMORY_TOP},
    {"PSP_CPM_CALL", psp::CPM_CALL},
    {"PSP_CPM_CALL_OFFSET", psp::CPM_CALL_OFFSET},
    {"PSP_CPM_CALL_SEGMENT", psp::CPM_CALL_SEGMENT},
    {"PSP_TERMINATE_VECTOR", psp::TERMINATE_VECTOR},
    {"PSP_PARENT", psp::PARENT},
    {"PSP_HANDLES", psp::HANDLES},
    {"PSP_ENVIRONMENT", psp::ENVIRONMENT},
    {"PSP_HANDLE_COUNT", psp::HANDLE_COUNT},
    {"PSP_HANDLE_TABLE", psp::HANDLE_TABLE},
    {"PSP_FCB1", psp::FCB1},
    {"PSP_FCB2", psp::FCB2},
    {"PSP_TAIL", psp::TAIL},
    {"MCB_TYPE", mcb::TYPE},
    {"MCB_OWNER", mcb::OWNER},
    {"MCB_SIZE", mcb::SIZE},
    {"MCB_NAME", mcb::NAME},
    {"MCB_NAME_LENGTH", mcb::NAME_LENGTH},
    {"MCB_TYPE_LAST", mcb::TYPE_LAST},
    {"LOL_FIRST_UMB_MCB", list_of_lists::FIRST_UMB_MCB},
    {"FIND_ATTRIBUTE", find_record::ATTRIBUTE},
    {"FIND_TIME", find_record::TIME},
    {"FIND_DATE", find_record::DATE},
    {"FIND_FILE_SIZE", find_record::FILE_SIZE},
    {"FIND_NAME", find_record::NAME},
    {"FIND_RECORD_SIZE", find_record::SIZE},
    {"ATTR_READ_ONLY", file_attr::READ_ONLY},
    {"ATTR_HIDDEN", file_attr::HIDDEN},
    {"ATTR_SYSTEM", file_attr::SYSTEM},
    {"ATTR_VOLUME", file_attr::VOLUME},
    {"ATTR_DIRECTORY", file_attr::DIRECTORY},
    {"ATTR_ARCHIVE", file_attr::ARCHIVE},
    {"DEVINFO_IS_DEVICE", device_info::IS_DEVICE},
    {"DEVINFO_NUL", device_info::NUL},
    {"DEVINFO_RAW", device_info::RAW},
    {"EXEC_ENVIRONMENT", exec_block::ENVIRONMENT},
    {"EXEC_COMMAND_TAIL", exec_block::COMMAND_TAIL},
    {"EXEC_FCB1", exec_block::FCB1},
    {"EXEC_FCB2", exec_block::FCB2},
    {"EXEC_BLOCK_SIZE", exec_block::SIZE},
};

// The entry offset comes from `kernel_data`, as `SHELL_ENTRY` does in `RESIDENT`; the other rows
// come from the stub's own layout header.
const Define UTILITY[] = {
    {"UTILITY_ENTRY", kernel_data::UTILITY_ENTRY},      {"UTILITY_MAGIC", utility_stub::MAGIC},
    {"UTILITY_VERSION", utility_stub::VERSION},         {"UTILITY_NAME_SIZE", utility_stub::NAME_SIZE},
    {"UTILITY_HEADER_SIZE", utility_stub::HEADER_SIZE},
};

}  // namespace

// Picks a table by the first argument, then writes it to the file named by the second. The exit
// status is 0 on success, 1 when the output cannot be opened or closed, and 2 for a wrong command
// line.
int main(int argc, char** argv) {
    // With a wrong argument count the kind is empty and matches no table, so the usage branch also
    // covers that case, and `argv[2]` is read only when it exists.
    std::string_view kind = argc == 3 ? argv[1] : "";
    // A view of one of the static tables; its length comes from the array type, so a new row needs
    // no count changed.
    std::span<const Define> defines;
    // The kind is settled before the output is opened, so a mistyped one leaves an existing file
    // untouched.
    if (kind == "resident")
        defines = RESIDENT;
    else if (kind == "dos")
        defines = DOS;
    else if (kind == "utility")
        defines = UTILITY;
    else {
        std::fprintf(stderr, "usage: make_layout_include resident|dos|utility OUTPUT\n");
        return 2;
    }
    // Mode "w" empties an existing file, so each run writes the include anew.
    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    // The semicolon makes this line a NASM comment.
    std::fprintf(out, "; Written by make_layout_include from the layout headers; not to be edited.\n");
    // `%%` prints one percent sign. The 0 before the digits is needed because NASM reads a word
    // that starts with a letter as a name: 162 comes out as `0A2h`, where `A2h` would be a symbol.
    // The cast gives `%X` the type it expects.
    for (const Define& d : defines) std::fprintf(out, "%%define %s 0%Xh\n", d.name, unsigned(d.value));
    // Buffered text may reach the disk only here, so a failed last write shows up in the result of
    // `fclose` and turns the exit status to 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
