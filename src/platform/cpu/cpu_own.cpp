// The CPU on our own interpreter (x86_interpreter.hpp).
//
// One interpreter serves every nesting level. A level of guest code called from native code
// (a program, or a guest hook chain run from a native service) saves the register state of
// the level it interrupts and restores it when it ends, as an interrupt handler does on a
// PC: nesting costs a saved register set, not an engine. Time slices are counted in
// instructions; between slices the console and the timer run.
#include <algorithm>
#include <deque>
#include <memory>

#include "platform/cpu/block_cache.hpp"
#include "platform/cpu/cpu_engine.hpp"
#include "platform/cpu/cpu_services.hpp"
#include "platform/cpu/x86_interpreter.hpp"
#include "platform/machine/host_stack.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

// A level costs a saved register set and the native frames of the code that called it
// (under a kilobyte of host stack, a few under the sanitizers), so guest code nests as deep
// as its own stack allows. The bound keeps the saved sets and frames of a runaway nesting
// to tens of megabytes.
constexpr int MAX_LEVELS = 16'384;
// About 5 ms of guest code at the interpreter's usual speed.
constexpr int64_t SLICE_INSTRUCTIONS = 1'000'000;

enum class RunMode { Program, Call };

// The vectors of the two interrupt controllers' lines as a PC's BIOS sets them up.
constexpr bool hardware_vector(uint8_t vector) {
    return (vector >= 0x08 && vector <= 0x0F) || (vector >= 0x70 && vector <= 0x77);
}

class OwnEngine final : public Cpu::Engine, private x86::Bus {
public:
    OwnEngine(GuestMemory& memory, CpuModel model)
        : memory_(memory), services_(memory), core_(memory.engine_buffer(), *this, model, memory.size()) {
        // Native writes to guest memory (program loads, XMS moves, DOS structures) reach
        // the decoded code through these.
        memory.add_code_change_listener(
            [this](uint32_t linear, size_t length) { core_.code_changed(linear, length); });
        memory.watch_code_lines(core_.code_lines(), x86::BlockCache::LINE_SHIFT, x86::MEMORY_SIZE);
    }
    ~OwnEngine() override { memory_.watch_code_lines(nullptr, 0, 0); }

    GuestAddress add_service(ServiceKind kind, std::string name, ServiceHandler handler) override {
        return services_.add(kind, std::move(name), std::move(handler));
    }

    RunEnd interrupt(uint8_t vector, Registers& regs) override {
        use_current_stack(regs);
        if (ServiceTable::Service* s = services_.native_interrupt(vector)) {
            s->handler(regs);
            return unwinding() ? RunEnd::Unwound : RunEnd::Returned;
        }
        GuestAddress back = services_.thunk_address(ServiceTable::RETURN_TO_NATIVE);
        uint16_t caller_flags = regs.flags;
        regs.cs = back.segment;
        regs.ip = back.offset;
        services_.enter_vector(regs, vector);
        RunEnd end = run_level(regs, RunMode::Call, nullptr);
        // The hook chain returned with IRET: its flags are the result, but IF is the caller's.
        regs.flags = uint16_t((regs.flags & ~FLAG_IF) | (caller_flags & FLAG_IF));
        return end;
    }

    RunEnd call_far(GuestAddress target, Registers& regs) override {
        use_current_stack(regs);
        GuestAddress back = services_.thunk_address(ServiceTable::RETURN_TO_NATIVE);
        services_.push16(regs, back.segment);
        services_.push16(regs, back.offset);
        regs.cs = target.segment;
        regs.ip = target.offset;
        return run_level(regs, RunMode::Call, nullptr);
    }

    void run_program(Registers& regs, const std::function<void(int)>& on_start) override {
        run_level(regs, RunMode::Program, &on_start);
    }

    void unwind_to(int level) override {
        if (level < 0) level = 0;
        if (unwind_target_ < 0 || level < unwind_target_) unwind_target_ = level;
        core_.request_stop();
    }
    bool unwinding() const override { return unwind_target_ >= 0; }
    int depth() const override { return depth_; }

    Registers current_registers() const override {
        if (depth_ == 0) return Registers{};
        return read_registers();
    }

    void inject_interrupt(uint8_t vector) override {
        // Like an interrupt controller, one request per vector is latched while it waits, so
        // ticks do not pile up while a program keeps interrupts off.
        if (std::find(pending_.begin(), pending_.end(), vector) == pending_.end()) pending_.push_back(vector);
        if (depth_ > 0) core_.request_stop();
    }

    void set_fault_handler(std::function<void(const std::string&)> handler) override {
        fault_handler_ = std::move(handler);
    }
    void raise_fault(const std::string& what) override {
        int innermost = depth_ - 1;
        if (innermost < 0) return;
        if (fault_handler_) fault_handler_(what);
        if (!unwinding_reaches(innermost)) unwind_to(innermost);
    }
    void add_slice_handler(std::function<void()> handler) override {
        slice_handlers_.push_back(std::move(handler));
    }
    void add_port_device(uint16_t first, uint16_t last, std::function<uint32_t(uint16_t, int)> in,
                         std::function<void(uint16_t, int, uint32_t)> out) override {
        ports_.add(first, last, std::move(in), std::move(out));
    }
    uint64_t slices() const override { return slice_count_; }
    std::optional<uint64_t> instructions() const override { return core_.executed(); }

private:
    struct Level {
        RunMode mode = RunMode::Program;
        bool returned = false;
        // What the level interrupted, given back when it ends.
        x86::State outer;
        int64_t outer_remaining = 0;
        bool outer_stop = false;
    };

    void use_current_stack(Registers& regs) const {
        if (regs.ss != 0) return;
        Registers cur = current_registers();
        regs.ss = cur.ss;
        regs.sp = cur.sp;
    }

    Registers read_registers() const {
        const x86::State& s = core_.state;
        Registers r;
        r.ax = s.r.w[x86::EAX * 2];
        r.bx = s.r.w[x86::EBX * 2];
        r.cx = s.r.w[x86::ECX * 2];
        r.dx = s.r.w[x86::EDX * 2];
        r.si = s.r.w[x86::ESI * 2];
        r.di = s.r.w[x86::EDI * 2];
        r.bp = s.r.w[x86::EBP * 2];
        r.sp = s.r.w[x86::ESP * 2];
        r.ds = s.sreg[x86::DS];
        r.es = s.sreg[x86::ES];
        r.ss = s.sreg[x86::SS];
        r.cs = s.sreg[x86::CS];
        r.ip = uint16_t(s.eip);
        r.flags = uint16_t(core_.flags());
        return r;
    }

    // Native code sees and sets the 16-bit registers; the upper halves stay as they are.
    void write_registers(const Registers& r) {
        x86::State& s = core_.state;
        s.r.w[x86::EAX * 2] = r.ax;
        s.r.w[x86::EBX * 2] = r.bx;
        s.r.w[x86::ECX * 2] = r.cx;
        s.r.w[x86::EDX * 2] = r.dx;
        s.r.w[x86::ESI * 2] = r.si;
        s.r.w[x86::EDI * 2] = r.di;
        s.r.w[x86::EBP * 2] = r.bp;
        s.r.w[x86::ESP * 2] = r.sp;
        core_.load_segment(x86::DS, r.ds);
        core_.load_segment(x86::ES, r.es);
        core_.load_segment(x86::SS, r.ss);
        core_.load_segment(x86::CS, r.cs);
        s.eip = r.ip;
        core_.set_flags((core_.flags() & 0xFFFF0000u) | r.flags);
    }

    bool unwinding_reaches(int level) const { return unwind_target_ >= 0 && unwind_target_ <= level; }

    // After native code ran inside the innermost level: an unwind that reaches the level
    // parks its guest code, and the run stops to take the unwind or a pending interrupt.
    void after_native(Registers& r) {
        int level = depth_ - 1;
        if (unwinding_reaches(level)) {
            GuestAddress parked = services_.thunk_address(ServiceTable::PARKED);
            r.cs = parked.segment;
            r.ip = parked.offset;
        }
        write_registers(r);
        if (unwinding_reaches(level) || (!pending_.empty() && (r.flags & FLAG_IF) != 0)) core_.request_stop();
    }

    // --- x86::Bus
    void interrupt(uint8_t vector) override {
        if (ServiceTable::Service* s = services_.native_interrupt(vector)) {
            Registers r = read_registers();
            s->handler(r);
            after_native(r);
            return;
        }
        core_.enter_interrupt(vector);
    }

    uint32_t port_in(uint16_t port, int size) override { return ports_.in(port, size); }

    void port_out(uint16_t port, int size, uint32_t value) override {
        if (port == layout::THUNK_TRAP_PORT) {
            Registers r = read_registers();
            if (auto index = services_.index_at(GuestAddress{r.cs, r.ip}.linear())) {
                if (*index == ServiceTable::RETURN_TO_NATIVE) {
                    levels_[size_t(depth_ - 1)].returned = true;
                    core_.request_stop();
                    return;
                }
                if (*index == ServiceTable::PARKED) {
                    core_.request_stop();
                    return;
                }
                ServiceTable::Service& s = services_[*index];
                if (s.kind == ServiceKind::Interrupt) {
                    // The caller's flags are in the IRET frame; the service sees and sets those.
                    GuestAddress frame_flags{r.ss, uint16_t(r.sp + 4)};
                    r.flags = memory_.read16(frame_flags);
                    s.handler(r);
                    memory_.write16(frame_flags, uint16_t(r.flags | 0x0002));
                } else {
                    s.handler(r);
                }
                after_native(r);
                return;
            }
        }
        ports_.out(port, size, value);
    }

    void deliver_pending() {
        if (pending_.empty()) return;
        if (core_.state.protected_mode()) {
            // A guest in protected mode takes the hardware interrupts through its own IDT;
            // the services are reached when it switches back to real mode to call them. A
            // BIOS call raised for it (Ctrl-Break's INT 1Bh) waits for real mode.
            for (auto it = pending_.begin(); it != pending_.end() && (core_.flags() & FLAG_IF) != 0;) {
                if (!hardware_vector(*it)) {
                    ++it;
                    continue;
                }
                uint8_t vector = *it;
                it = pending_.erase(it);
                core_.enter_interrupt(vector);
            }
            return;
        }
        Registers r = read_registers();
        bool delivered = false;
        while (!pending_.empty() && (r.flags & FLAG_IF) != 0) {
            uint8_t vector = pending_.front();
            pending_.pop_front();
            if (ServiceTable::Service* s = services_.native_interrupt(vector)) {
                s->handler(r);
            } else {
                services_.enter_vector(r, vector);
            }
            delivered = true;
            if (unwind_target_ >= 0) break;
        }
        if (delivered) write_registers(r);
    }

    void report_fault() {
        Registers r = read_registers();
        const char* what = core_.fault() == x86::Fault::OutsideMemory ? "Access outside memory"
                           : core_.fault() == x86::Fault::Shutdown    ? "Processor shutdown"
                                                                      : "Invalid instruction";
        if (fault_handler_) fault_handler_(describe_fault(what, r));
    }

    RunEnd run_level(Registers& regs, RunMode mode, const std::function<void(int)>* on_start) {
        int index = depth_;
        if (index >= MAX_LEVELS) return refuse_level(regs, index, on_start, "Nesting too deep");
        if (host_stack::headroom() < NESTING_STACK_RESERVE)
            return refuse_level(regs, index, on_start, "No host memory for deeper nesting");
        if (levels_.size() <= size_t(index)) levels_.resize(size_t(index) + 1);
        Level& level = levels_[size_t(index)];
        level.mode = mode;
        level.returned = false;
        level.outer = core_.state;
        level.outer_remaining = core_.remaining();
        level.outer_stop = core_.stop_requested();
        write_registers(regs);
        ++depth_;
        if (on_start != nullptr) (*on_start)(index);

        RunEnd end = RunEnd::Returned;
        for (;;) {
            if (unwinding_reaches(index)) {
                if (unwind_target_ == index && mode == RunMode::Program) unwind_target_ = -1;
                end = RunEnd::Unwound;
                break;
            }
            if (level.returned) break;
            deliver_pending();
            if (level.returned || unwinding_reaches(index)) continue;
            core_.clear_stop();
            x86::Exit exit = core_.run(SLICE_INSTRUCTIONS);
            if (exit == x86::Exit::Fault) {
                report_fault();
                if (!unwinding_reaches(index)) unwind_to(index);
                continue;
            }
            if (level.returned || unwinding_reaches(index)) continue;
            ++slice_count_;
            for (auto& handler : slice_handlers_) handler();
        }
        regs = read_registers();
        --depth_;
        core_.state = level.outer;
        core_.set_remaining(level.outer_remaining);
        core_.clear_stop();
        if (level.outer_stop) core_.request_stop();
        return end;
    }

    // Guest code that would nest deeper than MAX_LEVELS or than the host stack has room for:
    // a program is started in name only, so that the fault ends it; a hook chain is not run,
    // and the fault ends the program that asked for it.
    RunEnd refuse_level(const Registers& regs, int index, const std::function<void(int)>* on_start,
                        const char* what) {
        if (on_start != nullptr) (*on_start)(index);
        if (fault_handler_) fault_handler_(describe_fault(what, regs));
        if (unwind_target_ < 0 || unwind_target_ > index - 1) unwind_to(index - 1);
        if (unwind_target_ >= index) unwind_target_ = -1;  // nothing ran at this level
        return RunEnd::Unwound;
    }

    GuestMemory& memory_;
    ServiceTable services_;
    PortDevices ports_;
    mutable x86::Interpreter core_;
    std::deque<Level> levels_;  // a deque, so that a level stays put while deeper ones are added
    int depth_ = 0;
    int unwind_target_ = -1;
    std::deque<uint8_t> pending_;
    std::function<void(const std::string&)> fault_handler_;
    std::vector<std::function<void()>> slice_handlers_;
    uint64_t slice_count_ = 0;
};

}  // namespace

std::unique_ptr<Cpu::Engine> make_own_engine(GuestMemory& memory, CpuModel model) {
    return std::make_unique<OwnEngine>(memory, model);
}

}  // namespace zorvane
