// The unicorn engine stepped one instruction at a time, for comparison runs.
#include "platform/cpu/unicorn_reference.hpp"

#include <unicorn/unicorn.h>

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zorvane::x86 {

namespace {

// Runs x86 code on a unicorn engine that shares the caller's memory, and copies registers in and
// out around each run. A step loads the State, starts the engine, and writes the result back
// unless the engine aborted. Interrupts and port accesses come back through hooks during the run,
// and the interrupt hook leaves a flag that decides how EIP is read afterwards. An abort inside
// the engine jumps back into the step, which opens a new engine.
const int GPR_IDS[8] = {UC_X86_REG_EAX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_EBX,
                        UC_X86_REG_ESP, UC_X86_REG_EBP, UC_X86_REG_ESI, UC_X86_REG_EDI};
// Both tables are indexed in step with State's r.d and sreg arrays, so their order must match
// those arrays.
const int SREG_IDS[6] = {UC_X86_REG_ES, UC_X86_REG_CS, UC_X86_REG_SS,
                         UC_X86_REG_DS, UC_X86_REG_FS, UC_X86_REG_GS};

// The engine aborts the process on some code it cannot translate; while it runs here, an
// abort jumps back instead and the engine is replaced.
sigjmp_buf* abort_target = nullptr;

// Jumping out matters because abort() ends the process if its handler returns. With no target set,
// the default action is restored and the signal raised again.
void on_abort(int signal) {
    if (abort_target != nullptr) siglongjmp(*abort_target, 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Engines that aborted: each stays open (its state cannot be trusted, not even to close
// it) and is kept here, so that what it holds is still reachable and not lost memory.
// The list outlives the exit (it is never destroyed), so that a leak check at the end
// still finds the engines through it.
std::vector<uc_engine*>& abandoned_engines() {
    static auto* engines = new std::vector<uc_engine*>;
    return *engines;
}

}  // namespace

struct UnicornReference::Impl {
    UnicornReference* owner = nullptr;
    uc_engine* uc = nullptr;
    uint8_t* mem = nullptr;
    bool entered_interrupt = false;

    // The zeroed 64-bit buffer keeps the upper bits clean when a narrower register fills only part
    // of it.
    uint32_t reg(int id) const {
        uint64_t v = 0;
        uc_reg_read(uc, id, &v);
        return uint32_t(v);
    }
    void set_reg(int id, uint32_t value) {
        uint64_t v = value;
        uc_reg_write(uc, id, &v);
    }

    static void on_interrupt(uc_engine*, uint32_t intno, void* user) {
        auto& self = *static_cast<Impl*>(user);
        // Real-mode entry through the IVT: FLAGS, CS, IP pushed; IF and TF cleared.
        uint32_t flags = self.reg(UC_X86_REG_EFLAGS);
        uint16_t sp = uint16_t(self.reg(UC_X86_REG_SP));
        uint32_t ss = self.reg(UC_X86_REG_SS) << 4;
        auto push = [&](uint16_t v) {
            sp = uint16_t(sp - 2);
            self.mem[ss + sp] = uint8_t(v);
            self.mem[ss + sp + 1] = uint8_t(v >> 8);
        };
        // The pushed image comes from FLAGS before IF and TF are cleared, so the handler's IRET
        // can restore them.
        push(uint16_t(flags | 2));
        push(uint16_t(self.reg(UC_X86_REG_CS)));
        push(uint16_t(self.reg(UC_X86_REG_IP)));
        uint32_t target;
        // Each vector is four bytes, offset first: interrupt 0x21 reads at 0x84, and a value of
        // 0x12345678 gives CS 0x1234 and IP 0x5678 on a little-endian host.
        std::memcpy(&target, self.mem + (intno & 0xFF) * 4, 4);
        self.set_reg(UC_X86_REG_SP, sp);
        self.set_reg(UC_X86_REG_EFLAGS, flags & ~0x300u);
        self.set_reg(UC_X86_REG_CS, target >> 16);
        self.set_reg(UC_X86_REG_EIP, target & 0xFFFF);
        self.entered_interrupt = true;
        uc_emu_stop(self.uc);
    }
    static uint32_t on_in(uc_engine*, uint32_t port, int size, void*) {
        return reference_port_value(uint16_t(port), size);
    }
    // Only the latest write is kept; a longer run with several OUTs overwrites the earlier ones.
    static void on_out(uc_engine*, uint32_t port, int, uint32_t value, void* user) {
        auto& self = *static_cast<Impl*>(user);
        self.owner->last_out_port = port;
        self.owner->last_out_value = value;
    }
};

UnicornReference::UnicornReference(uint8_t* memory) : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    impl_->mem = memory;
    // Must come after mem is set, since open() maps that pointer.
    open();
}

void UnicornReference::open() {
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &impl_->uc) != UC_ERR_OK)
        throw std::runtime_error("cannot open unicorn");
    // The engine works directly on the caller's buffer, so that buffer must outlive it.
    uc_mem_map_ptr(impl_->uc, 0, MEMORY_SIZE, UC_PROT_ALL, impl_->mem);
    uc_hook h;
    // A begin of 1 above an end of 0 makes the hook apply at every address.
    uc_hook_add(impl_->uc, &h, UC_HOOK_INTR, reinterpret_cast<void*>(&Impl::on_interrupt), impl_.get(), 1, 0);
    uc_hook_add(impl_->uc, &h, UC_HOOK_INSN, reinterpret_cast<void*>(&Impl::on_in), impl_.get(), 1, 0,
                UC_X86_INS_IN);
    uc_hook_add(impl_->uc, &h, UC_HOOK_INSN, reinterpret_cast<void*>(&Impl::on_out), impl_.get(), 1, 0,
                UC_X86_INS_OUT);
}

UnicornReference::~UnicornReference() { uc_close(impl_->uc); }

void UnicornReference::set_fpu(const FpuRegisters& f) {
    uc_reg_write(impl_->uc, UC_X86_REG_FPCW, &f.control);
    uc_reg_write(impl_->uc, UC_X86_REG_FPSW, &f.status);
    for (int i = 0; i < 8; ++i) {
        // The engine's 80-bit value: the 64-bit mantissa, then sign and exponent.
        uint8_t v[16] = {};
        std::memcpy(v, f.st[i], 10);
        uc_reg_write(impl_->uc, UC_X86_REG_FP0 + i, v);
    }
    uc_reg_write(impl_->uc, UC_X86_REG_FPTAG, &f.tags);
}

UnicornReference::FpuRegisters UnicornReference::fpu() const {
    FpuRegisters f;
    uint64_t v = 0;
    uc_reg_read(impl_->uc, UC_X86_REG_FPCW, &v);
    f.control = uint16_t(v);
    v = 0;
    uc_reg_read(impl_->uc, UC_X86_REG_FPSW, &v);
    f.status = uint16_t(v);
    v = 0;
    uc_reg_read(impl_->uc, UC_X86_REG_FPTAG, &v);
    f.tags = uint16_t(v);
    for (int i = 0; i < 8; ++i) {
        uint8_t r[16] = {};
        uc_reg_read(impl_->uc, UC_X86_REG_FP0 + i, r);
        std::memcpy(f.st[i], r, 10);
    }
    return f;
}

// Drops translated code for the range, with the end one past the last byte. Needed after code
// bytes are changed from outside the engine, or it may run the old translation.
void UnicornReference::code_changed(uint32_t linear, uint32_t length) {
    uc_ctl_remove_cache(impl_->uc, linear, uint64_t(linear) + length);
}

std::optional<Fault> UnicornReference::step(State& s, uint32_t until) {
    Impl& u = *impl_;
    // In protected mode the engine keeps the segment registers it loaded itself (a segment
    // register written from outside is loaded as real mode loads it), and the state's
    // bases and descriptors stay as they came.
    const bool protected_mode = s.protected_mode();
    for (int i = 0; i < 8; ++i) u.set_reg(GPR_IDS[i], s.r.d[i]);
    if (!protected_mode)
        for (int i = 0; i < 6; ++i) u.set_reg(SREG_IDS[i], s.sreg[i]);
    u.set_reg(UC_X86_REG_EIP, s.eip);
    u.set_reg(UC_X86_REG_EFLAGS, s.flags | 2);
    uint64_t begin = (uint64_t(s.sreg[CS]) << 4) + s.eip;
    struct sigaction action {
    }, previous{};
    action.sa_handler = on_abort;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    sigaction(SIGABRT, &action, &previous);
    sigjmp_buf target;
    uc_err err;
    if (sigsetjmp(target, 1) != 0) {
        abort_target = nullptr;
        sigaction(SIGABRT, &previous, nullptr);
        abandoned_engines().push_back(u.uc);
        open();
        return std::nullopt;
    }
    abort_target = &target;
    u.entered_interrupt = false;
    err =
        until != 0 ? uc_emu_start(u.uc, begin, until, 0, 0) : uc_emu_start(u.uc, begin, 0xFFFFFFFFull, 0, 1);
    abort_target = nullptr;
    sigaction(SIGABRT, &previous, nullptr);
    for (int i = 0; i < 8; ++i) s.r.d[i] = u.reg(GPR_IDS[i]);
    for (int i = 0; i < 6; ++i) {
        s.sreg[i] = uint16_t(u.reg(SREG_IDS[i]));
        if (!protected_mode) s.base[i] = uint32_t(s.sreg[i]) << 4;
    }
    s.eip = u.reg(UC_X86_REG_EIP);
    // After a stop by instruction count this engine leaves the linear address in EIP.
    if (until == 0 && !u.entered_interrupt && err == UC_ERR_OK) s.eip -= s.base[CS];
    s.flags = u.reg(UC_X86_REG_EFLAGS);
    s.lazy = 0;
    switch (err) {
        case UC_ERR_OK: return Fault::None;
        case UC_ERR_READ_UNMAPPED:
        case UC_ERR_WRITE_UNMAPPED:
        case UC_ERR_FETCH_UNMAPPED: return Fault::OutsideMemory;
        default: return Fault::InvalidInstruction;
    }
}

}  // namespace zorvane::x86
