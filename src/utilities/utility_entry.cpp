// The utilities' entry service: checks the stub's header, gives the process its buffers
// behind the stub, runs the utility and hands its exit code back to the stub.
#include "utilities/utility_entry.hpp"

#include "platform/dos/kernel_data.hpp"
#include "platform/dos/layout/psp.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "utilities/utility.hpp"
#include "utilities/utility_layout.hpp"

namespace zorvane::utilities {

namespace {

// The buffers behind the stub's image: a scratch buffer for the strings and records of
// DOS calls, then the input and output buffers of file I/O.
constexpr uint16_t SCRATCH_SIZE = 1024;
constexpr uint16_t INPUT_SIZE = 0x8000;
constexpr uint16_t OUTPUT_SIZE = 0x4000;
constexpr uint32_t BUFFERS_SIZE = uint32_t(SCRATCH_SIZE) + INPUT_SIZE + OUTPUT_SIZE;

// The exit code of a utility that cannot start or fails inside.
constexpr uint8_t FAILED = 255;

constexpr uint16_t MAX_TAIL = 126;

std::string read_tail(UtilityContext& u) {
    GuestAddress tail_at{u.psp, psp::TAIL};
    uint8_t length = std::min<uint8_t>(u.memory().read8(tail_at), MAX_TAIL);
    std::string tail;
    for (uint8_t i = 0; i < length; ++i) {
        char c = char(u.memory().read8(tail_at.plus(uint16_t(1 + i))));
        if (c == '\r') break;
        if (c != 0) tail += c;
    }
    return tail;
}

uint8_t run_utility(GuestMemory& memory, Cpu& cpu, Registers& regs) {
    GuestAddress header{regs.ds, regs.si};
    if (memory.read16(header.plus(utility_stub::HEADER_MAGIC)) != utility_stub::MAGIC ||
        memory.read16(header.plus(utility_stub::HEADER_VERSION)) != utility_stub::VERSION)
        return FAILED;
    uint16_t image_end = memory.read16(header.plus(utility_stub::HEADER_IMAGE_END));
    auto name = memory.read_asciiz(header.plus(utility_stub::HEADER_NAME), utility_stub::NAME_SIZE - 1);
    const UtilityInfo* info = name ? find_utility(*name) : nullptr;

    UtilityContext u{shell::MachinePort(memory, cpu)};
    u.psp = shell::dos::get_psp(u);
    // The stub runs in its PSP's segment (a COM program); its buffers must fit there too.
    if (regs.ds != u.psp || uint32_t(image_end) + BUFFERS_SIZE > 0xFFFF) return FAILED;
    uint32_t bytes = uint32_t(image_end) + BUFFERS_SIZE;
    if (!shell::dos::resize(u, u.psp, uint16_t((bytes + 15) / 16))) {
        // Without its buffers the utility cannot even say so through a handle.
        return FAILED;
    }
    u.scratch = GuestAddress{regs.ds, image_end};
    u.scratch_size = SCRATCH_SIZE;
    u.input = u.scratch.plus(SCRATCH_SIZE);
    u.input_size = INPUT_SIZE;
    u.output = u.input.plus(INPUT_SIZE);
    u.output_size = OUTPUT_SIZE;
    if (info == nullptr) {
        complain(u, "This utility is not part of this system\n");
        return FAILED;
    }
    u.name = info->name;
    return info->main(u, read_tail(u));
}

}  // namespace

void install_utility_entry(GuestMemory& memory, Cpu& cpu) {
    GuestAddress entry =
        cpu.add_service(ServiceKind::FarCall, "utility entry", [&memory, &cpu](Registers& regs) {
            try {
                regs.set_al(run_utility(memory, cpu, regs));
            } catch (const shell::ProcessUnwound&) {
                // The process has ended (Ctrl-C, a hook ended it, the machine stops); the service
                // returns into the unwinding engine.
            } catch (...) {
                // Nothing may escape into the CPU engine: the utility fails with its own code.
                regs.set_al(FAILED);
            }
        });
    memory.write32(kernel_data::at(kernel_data::UTILITY_ENTRY), far_pointer_value(entry));
}

}  // namespace zorvane::utilities
