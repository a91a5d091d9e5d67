// EXEC from a utility, and reading its environment.
#include "utilities/program_run.hpp"

#include "platform/dos/layout/exec_block.hpp"
#include "platform/dos/layout/psp.hpp"
#include "shell/dos/int21.hpp"

namespace zorvane::utilities {

namespace {

constexpr size_t MAX_TAIL = 126;
// Where the EXEC block and the tail lie in the scratch buffer, behind the program's path
// (which the EXEC call copies to the start of the buffer).
constexpr uint16_t EXEC_BLOCK_AT = 512;
constexpr uint16_t TAIL_AT = EXEC_BLOCK_AT + exec_block::SIZE;
// The two FCBs DOS parses from the tail, as a shell gives them to a program.
constexpr uint16_t FCB_ROOM = 37;
constexpr uint16_t FCB1_AT = TAIL_AT + 128;
constexpr uint16_t FCB2_AT = FCB1_AT + FCB_ROOM;
constexpr uint16_t ENVIRONMENT_LIMIT = 0x8000;

}  // namespace

std::optional<std::string> environment_value(UtilityContext& u, std::string_view name) {
    GuestMemory& m = u.memory();
    uint16_t segment = m.read16(GuestAddress{u.psp, psp::ENVIRONMENT});
    if (segment == 0) return std::nullopt;
    uint16_t at = 0;
    while (at < ENVIRONMENT_LIMIT && m.read8(GuestAddress{segment, at}) != 0) {
        auto entry = m.read_asciiz(GuestAddress{segment, at}, ENVIRONMENT_LIMIT - at);
        if (!entry) return std::nullopt;
        if (entry->size() > name.size() && entry->compare(0, name.size(), name) == 0 &&
            (*entry)[name.size()] == '=')
            return entry->substr(name.size() + 1);
        at = uint16_t(at + entry->size() + 1);
    }
    return std::nullopt;
}

DosResult<uint8_t> run_program(UtilityContext& u, std::string_view path, std::string_view tail) {
    if (tail.size() > MAX_TAIL) return DosError::InvalidData;
    GuestMemory& m = u.memory();
    GuestAddress block = u.scratch.plus(EXEC_BLOCK_AT);
    GuestAddress tail_at = u.scratch.plus(TAIL_AT);
    m.write8(tail_at, uint8_t(tail.size()));
    m.copy_to_guest(tail_at.plus(1), std::span(reinterpret_cast<const uint8_t*>(tail.data()), tail.size()));
    m.write8(tail_at.plus(uint16_t(tail.size() + 1)), '\r');
    m.write16(block.plus(exec_block::ENVIRONMENT), 0);
    m.write32(block.plus(exec_block::COMMAND_TAIL), far_pointer_value(tail_at));
    GuestAddress fcb1 = u.scratch.plus(FCB1_AT), fcb2 = u.scratch.plus(FCB2_AT);
    m.fill(fcb1.linear(), 0, size_t(FCB_ROOM) * 2);
    auto after = shell::dos::parse_fcb_name(u, tail_at.plus(1), fcb1);
    (void)shell::dos::parse_fcb_name(u, after ? *after : tail_at.plus(1), fcb2);
    m.write32(block.plus(exec_block::FCB1), far_pointer_value(fcb1));
    m.write32(block.plus(exec_block::FCB2), far_pointer_value(fcb2));
    if (DosStatus ran = shell::dos::exec(u, path, block); !ran) return ran.error();
    return uint8_t(shell::dos::return_code(u));
}

}  // namespace zorvane::utilities
