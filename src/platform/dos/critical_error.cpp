// Critical errors: the kernel calls INT 24h through the guest's vector, as DOS does, and
// acts on the handler's answer.
#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"

namespace zorvane {

namespace {

// A handler that keeps answering Retry to an error that cannot go away is given this many
// tries, then the call fails.
constexpr int MAX_RETRIES = 1000;

constexpr uint8_t ALLOW_FAIL = 0x08;
constexpr uint8_t ALLOW_RETRY = 0x10;
constexpr uint8_t ALLOW_IGNORE = 0x20;

}  // namespace

CriticalAnswer DosKernel::critical_error(uint8_t ah, uint8_t al, uint16_t code, GuestAddress header) {
    // DOS does not nest critical errors: one raised inside the handler fails at once. With
    // no program running there is no handler to ask.
    if (critical_depth_ > 0 || processes_.empty()) return CriticalAnswer::Fail;
    for (int attempt = 0; attempt < MAX_RETRIES; ++attempt) {
        Registers regs = cpu_.current_registers();
        regs.ax = uint16_t((uint16_t(ah) << 8) | al);
        regs.di = code;
        regs.bp = header.segment;
        regs.si = header.offset;
        regs.ss = 0;  // the innermost guest stack: the caller's
        // The critical-error flag (the byte before InDOS) is set while the handler runs.
        ++critical_depth_;
        memory_.write8(kernel_data::at(kernel_data::CRITICAL_ERROR_FLAG), 1);
        console_.set_error_dialogue(ErrorDialogue::On);
        RunEnd end = cpu_.interrupt(0x24, regs);
        console_.set_error_dialogue(ErrorDialogue::Off);
        memory_.write8(kernel_data::at(kernel_data::CRITICAL_ERROR_FLAG), 0);
        --critical_depth_;
        if (end == RunEnd::Unwound || cpu_.unwinding()) return CriticalAnswer::Abort;
        uint8_t answer = regs.al();
        if (answer > 3) answer = 3;
        // An answer the error does not allow becomes Fail, and Fail where not allowed Abort.
        if (answer == 0 && !(ah & ALLOW_IGNORE)) answer = 3;
        if (answer == 1 && !(ah & ALLOW_RETRY)) answer = 3;
        if (answer == 3 && !(ah & ALLOW_FAIL)) answer = 2;
        switch (answer) {
            case 0: return CriticalAnswer::Ignore;
            case 1: continue;  // the conditions raised here do not change: ask again
            case 2: terminate(0, EndType::CriticalError); return CriticalAnswer::Abort;
            default: return CriticalAnswer::Fail;
        }
    }
    return CriticalAnswer::Fail;
}

DosError DosKernel::disk_error(int drive, uint8_t code, DiskAccess access, DiskArea area,
                               IgnoreAnswer ignore) {
    uint8_t ah = uint8_t((access == DiskAccess::Write ? 0x01 : 0x00) | (uint8_t(area) << 1) | ALLOW_FAIL |
                         ALLOW_RETRY | (ignore == IgnoreAnswer::Offered ? ALLOW_IGNORE : 0));
    CriticalAnswer a = critical_error(ah, uint8_t(drive), code, block_device_header());
    return a == CriticalAnswer::Ignore ? DosError::None : DosError::FailOnCriticalError;
}

}  // namespace zorvane
