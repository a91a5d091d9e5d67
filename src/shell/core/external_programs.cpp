// Running what is not an internal command: the drive change, the program search, batch
// files and programs, and the error level.
#include "shell/core/external_programs.hpp"

#include <vector>

#include "platform/dos/layout/exec_block.hpp"
#include "platform/dos/layout/psp.hpp"
#include "resident/resident_layout.hpp"
#include "shell/batch/batch_stack.hpp"
#include "shell/core/context_store.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/core/xms_swap.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/current_directory.hpp"
#include "shell/dialogue/keyboard.hpp"
#include "shell/dialogue/program_search.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// Guest data of one EXEC in the scratch buffer, behind the path that the call itself
// carries at its start: the parameter block and the two FCBs.
constexpr uint16_t EXEC_BLOCK_AT = 384;
constexpr uint16_t EXEC_FCB1_AT = 400;
constexpr uint16_t EXEC_FCB2_AT = 448;
constexpr uint16_t FCB_SIZE = 37;
constexpr uint16_t EXEC_SCRATCH_NEEDED = EXEC_FCB2_AT + FCB_SIZE;
constexpr size_t EXEC_PATH_ROOM = 128;
static_assert(EXEC_BLOCK_AT + exec_block::SIZE <= EXEC_FCB1_AT);

// Where upper memory begins: conventional memory ends at A000h.
constexpr uint16_t UPPER_MEMORY_START = 0xA000;

// How a program ended, AH of INT 21h 4Dh.
constexpr uint8_t ENDED_BY_CTRL_C = 1;

// A block of `used` bytes by the fit given, in the memory (conventional or upper) the
// environment lies in; 0 when there is none.
uint16_t environment_block_by(Shell& shell, uint16_t environment, uint16_t used, uint16_t fit) {
    uint16_t flags = shell.env_alloc_flags;
    bool upper = environment >= UPPER_MEMORY_START;
    shell.env_alloc_flags = uint16_t((flags & ~(ENV_STRATEGY_MASK | ENV_UPPER_MEMORY_FIRST)) | fit |
                                     (upper ? ENV_UPPER_MEMORY_FIRST : 0));
    uint16_t block = env_alloc_block(shell, used);
    shell.env_alloc_flags = flags;
    if (block != 0 && (block >= UPPER_MEMORY_START) != upper) {
        dos_free_block(shell, block);
        return 0;
    }
    return block;
}

bool is_drive_letter(char c) { return ascii_upper(c) >= 'A' && ascii_upper(c) <= 'Z'; }

}  // namespace

// The shell's environment, which a program may free: its bytes are kept while the program
// runs, and when the block is no longer the shell's afterwards a new one takes them. While
// the program runs the block holds only what it uses (the variables and the shell's own
// path behind them), so that its free room is left to the program; afterwards it grows back
// to its size, in place or moved by the shell's own placement.
KeptEnvironment keep_environment(Shell& shell) {
    KeptEnvironment kept;
    kept.segment = shell.memory().read16(GuestAddress{shell.psp, psp::ENVIRONMENT});
    if (kept.segment == 0) return kept;
    kept.bytes.resize(block_size_bytes(shell, kept.segment));
    shell.memory().copy_from_guest(GuestAddress{kept.segment, 0}, kept.bytes);
    // The smaller block goes where the room it frees is not lost to the program: into a
    // hole below the shell in the same memory when it fits there, so that the program's
    // block may reach the top; else to the top of that memory, so that the room it leaves
    // joins the memory the shell's image gives back. Shrunk where it lies, it would split
    // that memory.
    uint16_t used = env_used_size(shell, kept.segment);
    uint16_t lower = environment_block_by(shell, kept.segment, used, ENV_STRATEGY_FIRST_FIT);
    if (lower != 0 && lower < shell.psp && lower < kept.segment &&
        env_relocate(shell, 0, RELOC_COPY | RELOC_FREE_OLD, lower) == lower) {
        kept.segment = lower;
        return kept;
    }
    if (lower != 0) dos_free_block(shell, lower);
    env_resize(shell, kept.segment, used);
    uint16_t higher = environment_block_by(shell, kept.segment, used, ENV_STRATEGY_LAST_FIT);
    if (higher != 0 && higher > kept.segment &&
        env_relocate(shell, 0, RELOC_COPY | RELOC_FREE_OLD, higher) == higher) {
        kept.segment = higher;
    } else if (higher != 0) {
        dos_free_block(shell, higher);
    }
    return kept;
}

void take_back_environment(Shell& shell, const KeptEnvironment& kept) {
    if (kept.segment == 0 || kept.bytes.empty()) return;
    GuestMemory& m = shell.memory();
    uint16_t mcb = uint16_t(kept.segment - 1);
    if (is_memory_block(shell, mcb) == 1 && read_memory_control_block(shell, mcb).owner == shell.psp) {
        env_resize(shell, 0, uint32_t(kept.bytes.size()));
        return;
    }
    uint16_t fresh = env_alloc_block(shell, uint32_t(kept.bytes.size()));
    if (fresh != 0) m.copy_to_guest(GuestAddress{fresh, 0}, kept.bytes);
    m.write16(GuestAddress{shell.psp, psp::ENVIRONMENT}, fresh);
}

uint16_t dos_exec(Shell& shell, const std::string& path, GuestAddress parameter_block) {
    // The native call keeps its own stack: nothing the program does to SS:SP reaches it.
    DosStatus status = dos::exec(shell, path, parameter_block);
    return status ? 0 : uint16_t(status.error());
}

uint16_t exec_result(Shell& shell, uint16_t code) {
    if (code != 0) return code;
    uint16_t ended = dos::return_code(shell);
    uint8_t exit_code = uint8_t(ended), how = uint8_t(ended >> 8);
    if (how == ENDED_BY_CTRL_C) {
        write_pending_break(shell, 1);
        shell.breaks.interrupted = true;
        if (exit_code == 0) return 3;
    }
    return exit_code;
}

uint16_t exec_program(Shell& shell, const std::string& path, std::string_view tail, uint16_t environment) {
    return exec_result(shell, exec_program_file(shell, path, tail, environment));
}

uint16_t exec_program_file(Shell& shell, const std::string& path, std::string_view tail, uint16_t environment,
                           EnvironmentKept kept) {
    GuestMemory& m = shell.memory();
    shell.country.current = false;
    if (shell.scratch_size < EXEC_SCRATCH_NEEDED || path.size() >= EXEC_PATH_ROOM)
        return uint16_t(DosError::InsufficientMemory);
    tail = tail.substr(0, MAX_PROGRAM_TAIL);

    GuestAddress psp_tail{shell.psp, psp::TAIL};
    m.write8(psp_tail, uint8_t(tail.size()));
    m.copy_to_guest(psp_tail.plus(1), std::span(reinterpret_cast<const uint8_t*>(tail.data()), tail.size()));
    m.write8(psp_tail.plus(uint16_t(1 + tail.size())), 0x0D);
    m.write8(psp_tail.plus(uint16_t(2 + tail.size())), 0);

    GuestAddress fcb1 = shell.scratch.plus(EXEC_FCB1_AT), fcb2 = shell.scratch.plus(EXEC_FCB2_AT);
    m.fill(fcb1.linear(), 0, FCB_SIZE);
    m.fill(fcb2.linear(), 0, FCB_SIZE);
    // The second FCB is filled whatever its drive; where its name ends is of no use.
    if (auto after = dos::parse_fcb_name(shell, psp_tail.plus(1), fcb1))
        static_cast<void>(dos::parse_fcb_name(shell, *after, fcb2));

    save_context_segment(shell);
    KeptEnvironment environment_block;
    if (kept == EnvironmentKept::No) environment_block = keep_environment(shell);
    uint16_t result;
    if (swap_ready(shell) && shell.session.swap_mode == SwapMode::On) {
        // Through the resident stub: the FCBs, the path and the environment word go into
        // the swap area, whose parameter block points at them.
        std::vector<uint8_t> bytes(FCB_SIZE);
        m.copy_from_guest(fcb1, bytes);
        m.copy_to_guest(shell.resident.swap(resident::FCB1), bytes);
        m.copy_from_guest(fcb2, bytes);
        m.copy_to_guest(shell.resident.swap(resident::FCB2), bytes);
        GuestAddress name = shell.resident.swap(resident::PROGRAM_PATH);
        m.copy_to_guest(name, std::span(reinterpret_cast<const uint8_t*>(path.data()), path.size()));
        m.write8(name.plus(uint16_t(path.size())), 0);
        m.write16(shell.resident.swap(resident::EXEC_ENVIRONMENT), environment);
        result = run_swapped(shell);
    } else {
        GuestAddress block = shell.scratch.plus(EXEC_BLOCK_AT);
        m.write16(block.plus(exec_block::ENVIRONMENT), environment);
        m.write32(block.plus(exec_block::COMMAND_TAIL), far_pointer_value(psp_tail));
        m.write32(block.plus(exec_block::FCB1), far_pointer_value(fcb1));
        m.write32(block.plus(exec_block::FCB2), far_pointer_value(fcb2));
        result = dos_exec(shell, path, block);
    }
    // The program may have left the chain in any state.
    memory_chain_may_have_changed(shell);
    if (kept == EnvironmentKept::No) take_back_environment(shell, environment_block);
    restore_context_segment(shell);
    return result;
}

void run_external(Shell& shell, const std::string& program, std::string_view arguments,
                  std::string_view typed_name) {
    if (program.size() == 2 && program[1] == ':' && is_drive_letter(program[0])) {
        note_command_status(shell, uint16_t(change_drive(shell, uint8_t(program[0]))));
        return;
    }
    if (program.find_first_of("?*") != std::string::npos) {
        error_message(shell, MSG_COMMAND_NOT_FOUND, program);
        shell.session.command_status = HOST_STATUS_NOT_FOUND;
        return;
    }
    auto path = find_executable(shell, program);
    if (!path) {
        error_message(shell, MSG_COMMAND_NOT_FOUND, program);
        shell.session.command_status = HOST_STATUS_NOT_FOUND;
        return;
    }
    std::string_view name = std::string_view(*path).substr(file_name_part(*path));
    size_t dot = name.rfind('.');
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    if (equal_ignoring_case(extension, ".bat")) {
        batch_start(shell, *path, std::string(typed_name), arguments);
        return;
    }
    if (!equal_ignoring_case(extension, ".exe") && !equal_ignoring_case(extension, ".com")) {
        error_message(shell, MSG_COMMAND_NOT_FOUND, program);
        shell.session.command_status = HOST_STATUS_NOT_FOUND;
        return;
    }
    if (arguments.size() > MAX_PROGRAM_TAIL) {
        error_message(shell, MSG_LINE_TOO_LONG);
        note_command_status(shell, 1);
        return;
    }
    if (!shell.options.keep_messages) release_catalogue(shell);
    dos::set_vector(shell, 0x23, GuestAddress{shell.resident.segment, shell.resident.child_ctrl_c_handler});
    uint16_t code = exec_program(shell, *path, arguments, 0);
    dos::set_vector(shell, 0x23, GuestAddress{shell.resident.segment, shell.resident.ctrl_c_handler});
    env_clear_extra_strings(shell, 0);
    shell.session.error_level = code;
    shell.session.command_status = uint8_t(code);
}

}  // namespace zorvane::shell
