// Writes the NASM include of the resident block's layout from resident_layout.hpp and the
// DOS layouts the resident code uses, so that command.asm checks itself against them.
// Usage: make_resident_include OUTPUT
#include <cstdint>
#include <cstdio>

#include "platform/dos/kernel_data.hpp"
#include "platform/dos/layout/psp.hpp"
#include "platform/xms/xms_move_block.hpp"
#include "resident/resident_layout.hpp"

namespace {

// Prints a single constant table as NASM %define lines into the file named by the only argument.
// The constants are compiled in, so the tool must be rebuilt and run again before a changed layout
// shows in the include. It exits with 0 on success, 1 when the file cannot be opened or closed,
// and 2 for a wrong call.
struct Define {
    const char* name;
    uint32_t value;
};

using namespace zorvane;

// Each entry also stands in the RESIDENT table of make_layout_include.cpp under the same name and
// constant, so a renaming must be made in both. A layout constant without an entry gets no
// %define.
const Define DEFINES[] = {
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
    {"XMS_MOVE_DESTINATION_HANDLE", xms_move_block::DESTINATION_HANDLE},
};

}  // namespace

int main(int argc, char** argv) {
    // Tested before argv[1] is used, and before any file is emptied.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_resident_include OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "; The resident block's layout, written by make_resident_include from resident_layout.hpp.\n");
    // Values are written in hexadecimal with a 0 in front, since NASM takes a word that starts
    // with a letter for a name: 16 becomes 010h and 10 becomes 0Ah.
    for (const Define& d : DEFINES) std::fprintf(out, "%%define %s 0%Xh\n", d.name, unsigned(d.value));
    // The last buffered text is written by the close, so its result decides the exit status.
    return std::fclose(out) == 0 ? 0 : 1;
}
