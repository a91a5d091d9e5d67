// Running what is not an internal command: the drive change, the program search, batch
// files and programs, and the error level.
#include "core/external_programs.hpp"

#include <algorithm>
#include <vector>

#include "batch/batch_start.hpp"
#include "commands/file_names.hpp"
#include "core/shell_io.hpp"
#include "dosmem/dos_memory.hpp"
#include "frontend/context_block.hpp"
#include "frontend/country.hpp"
#include "frontend/environment.hpp"
#include "frontend/keyboard.hpp"
#include "messages/catalogue.hpp"
#include "messages/message_ids.hpp"
#include "platform/dos/psp.hpp"

namespace zorvane::shell {

namespace {

// Guest data of one EXEC in the scratch buffer: the path at its start, then the parameter
// block and the two FCBs.
constexpr uint16_t EXEC_PATH_ROOM = 128;
constexpr uint16_t EXEC_BLOCK_AT = 384;
constexpr uint16_t EXEC_FCB1_AT = 400;
constexpr uint16_t EXEC_FCB2_AT = 448;
constexpr uint16_t FCB_SIZE = 37;
constexpr uint16_t EXEC_SCRATCH_NEEDED = EXEC_FCB2_AT + FCB_SIZE;

// The EXEC parameter block (INT 21h 4B00h), byte offsets.
constexpr uint16_t BLOCK_ENVIRONMENT = 0;
constexpr uint16_t BLOCK_TAIL = 2;
constexpr uint16_t BLOCK_FCB1 = 6;
constexpr uint16_t BLOCK_FCB2 = 10;

// How a program ended, AH of INT 21h 4Dh.
constexpr uint8_t ENDED_BY_CTRL_C = 1;

uint8_t ascii_upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(uint8_t(a[i])) != ascii_upper(uint8_t(b[i]))) return false;
    return true;
}

void set_vector(Shell& shell, uint8_t vector, GuestAddress target) {  // AH=25h
    Registers r;
    r.ax = uint16_t(0x2500 | vector);
    r.ds = target.segment;
    r.dx = target.offset;
    dos(shell, r);
}

// AH=29h, AL=01h: parses one file name at `from` into an FCB; the position after the name,
// or nothing when the drive is invalid.
std::optional<GuestAddress> parse_fcb_name(Shell& shell, GuestAddress from, GuestAddress fcb) {
    Registers r;
    r.ax = 0x2901;
    r.ds = from.segment;
    r.si = from.offset;
    r.es = fcb.segment;
    r.di = fcb.offset;
    dos(shell, r);
    if (r.al() == 0xFF) return std::nullopt;
    return GuestAddress{r.ds, r.si};
}

std::pair<uint8_t, uint8_t> return_code(Shell& shell) {  // AH=4Dh
    Registers r;
    r.ax = 0x4D00;
    dos(shell, r);
    return {r.al(), r.ah()};
}

}  // namespace

uint16_t dos_exec(Shell& shell, GuestAddress path, GuestAddress parameter_block) {
    // The native call keeps its own stack: nothing the program does to SS:SP reaches it.
    Registers r;
    r.ax = 0x4B00;
    r.ds = path.segment;
    r.dx = path.offset;
    r.es = parameter_block.segment;
    r.bx = parameter_block.offset;
    dos(shell, r);
    return r.carry() ? r.ax : 0;
}

uint16_t exec_result(Shell& shell, uint16_t code) {
    if (code != 0) return code;
    auto [exit_code, how] = return_code(shell);
    if (how == ENDED_BY_CTRL_C) {
        write_pending_break(shell, 1);
        if (exit_code == 0) return 3;
    }
    return exit_code;
}

void save_context_segment(Shell& shell) {
    shell.saved_context.reset();
    if (shell.context_segment == 0) return;
    uint16_t size = block_size_bytes(shell, shell.context_segment);
    std::vector<uint8_t> copy(size);
    if (!shell.kernel.memory().copy_from_guest(GuestAddress{shell.context_segment, 0}, copy)) return;
    shell.saved_context = std::move(copy);
    dos_free_block(shell, shell.context_segment);
    shell.context_segment = 0;
}

void restore_context_segment(Shell& shell) {
    if (!shell.saved_context) return;
    std::vector<uint8_t> copy = std::move(*shell.saved_context);
    shell.saved_context.reset();
    // Ends the shell when no block can be had.
    context_alloc_segment(shell, uint32_t(copy.size()));
    shell.kernel.memory().copy_to_guest(GuestAddress{shell.context_segment, 0}, copy);
}

uint16_t exec_program(Shell& shell, const std::string& path, std::string_view tail, uint16_t environment) {
    GuestMemory& m = shell.kernel.memory();
    shell.country.country_info_current = nullptr;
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
    if (auto after = parse_fcb_name(shell, psp_tail.plus(1), fcb1)) parse_fcb_name(shell, *after, fcb2);

    save_context_segment(shell);
    // The swap through the resident stub takes this place once extended-memory swapping
    // is set up; until then every program runs by the plain EXEC.
    put_scratch_string(shell, path);
    GuestAddress block = shell.scratch.plus(EXEC_BLOCK_AT);
    m.write16(block.plus(BLOCK_ENVIRONMENT), environment);
    m.write32(block.plus(BLOCK_TAIL), far_pointer_value(psp_tail));
    m.write32(block.plus(BLOCK_FCB1), far_pointer_value(fcb1));
    m.write32(block.plus(BLOCK_FCB2), far_pointer_value(fcb2));
    uint16_t result = dos_exec(shell, shell.scratch, block);
    restore_context_segment(shell);
    return exec_result(shell, result);
}

void run_external(Shell& shell, const std::string& program, std::string_view arguments) {
    if (program.size() == 2 && program[1] == ':' && ascii_upper(uint8_t(program[0])) >= 'A' &&
        ascii_upper(uint8_t(program[0])) <= 'Z') {
        change_drive(shell, uint8_t(program[0]));
        return;
    }
    if (program.find_first_of("?*") != std::string::npos) {
        error_message(shell, MSG_COMMAND_NOT_FOUND, program);
        return;
    }
    auto path = find_executable(shell, program);
    if (!path) {
        error_message(shell, MSG_COMMAND_NOT_FOUND, program);
        return;
    }
    std::string_view name = std::string_view(*path).substr(file_name_part(*path));
    size_t dot = name.rfind('.');
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    if (equal_ignoring_case(extension, ".bat")) {
        batch_start(shell, *path, program, arguments);
        return;
    }
    if (!equal_ignoring_case(extension, ".exe") && !equal_ignoring_case(extension, ".com")) {
        error_message(shell, MSG_COMMAND_NOT_FOUND, program);
        return;
    }
    if (arguments.size() > MAX_PROGRAM_TAIL) {
        error_message(shell, MSG_LINE_TOO_LONG);
        return;
    }
    if (!shell.keep_messages) release_catalogue(shell);
    set_vector(shell, 0x23, GuestAddress{shell.resident.segment, shell.resident.child_ctrl_c_handler});
    uint16_t code = exec_program(shell, *path, arguments, 0);
    set_vector(shell, 0x23, GuestAddress{shell.resident.segment, shell.resident.ctrl_c_handler});
    env_clear_extra_strings(shell, 0);
    shell.error_level = code;
}

}  // namespace zorvane::shell
