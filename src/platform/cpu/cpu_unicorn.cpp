// The CPU bound to the unicorn engine, which starts in 16-bit real mode; a guest that goes
// to protected mode runs there on the engine's own segmentation and paging, and its
// interrupts and exceptions go through its IDT (unicorn_protected.hpp).
//
// Each nesting level of guest execution (a program, or a guest hook chain called from
// native code) runs on an engine of its own, all mapping the one guest buffer, so that a
// native service can run guest code while the engine that called it is inside a hook.
// Engines are kept per level and reused (a few beyond the deepest level running), and
// nesting is bounded. A watchdog thread raises a flag every few milliseconds, and a block
// hook stops the running engine at the next block start: those are the time slices in
// which the console and timer run. There is no per-instruction hook. An engine whose
// translations have grown too much is exchanged for a fresh one between its slices, and
// closed when its level ends.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unicorn/unicorn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/cpu/cpu.hpp"
#include "platform/cpu/cpu_engine.hpp"
#include "platform/cpu/cpu_services.hpp"
#include "platform/cpu/exceptions.hpp"
#include "platform/cpu/unicorn_protected.hpp"
#include "platform/machine/fatal_signals.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

// The end address uc_emu_start wants; engines run with no exit address at all (see
// open_engine), so it is never looked at.
constexpr uint64_t NEVER_REACHED = 0xFFFFFFFFull;
// Guest code nests at most this deep (programs run by programs, and guest hook chains
// called from native code): each level runs on an engine of its own, about 0.8 MB
// resident and a 1 GiB translation buffer of address space.
constexpr int MAX_LEVELS = 256;
// Engines of levels that have ended are kept for reuse, this many beyond the deepest
// level running; deeper ones are closed.
constexpr size_t IDLE_ENGINES_KEPT = 8;
// What an engine maps for its translation buffer (1 GiB) and a margin for the rest.
constexpr size_t ENGINE_ADDRESS_SPACE = size_t(1088) << 20;
constexpr auto SLICE = std::chrono::milliseconds(10);
// Code that keeps being retranslated (it rewrites itself, runs through memory that changes,
// or is a program loaded again and again) fills the engine's translation buffer, which the
// engine does not survive, and each page of it it has written stays in the host's resident
// memory. An engine with this much of its buffer written is exchanged for a fresh one.
constexpr uint64_t TRANSLATION_BOUND = uint64_t(8) << 20;

enum class RunMode { Program, Call };

// The engine aborts the process on a few internal errors that odd guest code can provoke
// while it translates (a guest program must never end the host). While an engine runs, an
// abort on this thread jumps back to the run loop instead; that engine is then closed and
// replaced.
thread_local sigjmp_buf* engine_abort_target = nullptr;

void take_over_engine_abort() {
    if (engine_abort_target != nullptr) siglongjmp(*engine_abort_target, 1);
}

void guard_engine_aborts() {
    fatal_signals::set_abort_interceptor(take_over_engine_abort);
    fatal_signals::watch(SIGABRT);
}

// uc_emu_start under the abort guard; UC_ERR_EXCEPTION when the engine aborted.
uc_err start_guarded(uc_engine* uc, uint64_t begin, bool* engine_broken) {
    sigjmp_buf target;
    sigjmp_buf* outer = engine_abort_target;
    if (sigsetjmp(target, 1) != 0) {
        engine_abort_target = outer;
        *engine_broken = true;
        return UC_ERR_EXCEPTION;
    }
    engine_abort_target = &target;
    uc_err err = uc_emu_start(uc, begin, NEVER_REACHED, 0, 0);
    engine_abort_target = outer;
    return err;
}

// The host process's resident memory in bytes (0 when it cannot be read).
uint64_t resident_bytes() {
    static const long page = sysconf(_SC_PAGESIZE);
    int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = 0;
    unsigned long long total = 0, resident = 0;
    if (std::sscanf(text, "%llu %llu", &total, &resident) != 2) return 0;
    return uint64_t(resident) * uint64_t(page);
}

// A range of the host's address space.
struct HostRange {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    bool operator==(const HostRange&) const = default;
};

// The host's mappings that are readable, writable and executable: translation buffers.
std::vector<HostRange> executable_mappings() {
    std::vector<HostRange> found;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr) return found;
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long begin = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &begin, &end, perms) == 3 && std::strcmp(perms, "rwxp") == 0)
            found.push_back({uintptr_t(begin), uintptr_t(end)});
    }
    std::fclose(maps);
    return found;
}

// Whether more than `bound` bytes of a translation buffer are resident. The engine fills
// the buffer from its start, so the count ends at the first MiB with no page resident, or
// as soon as it passes the bound.
bool resident_beyond(HostRange buffer, uint64_t bound) {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    constexpr size_t CHUNK_PAGES = 256;
    unsigned char vec[CHUNK_PAGES];
    uint64_t bytes = 0;
    for (uintptr_t at = buffer.begin; at < buffer.end; at += CHUNK_PAGES * page) {
        size_t length = std::min<uintptr_t>(CHUNK_PAGES * page, buffer.end - at);
        if (mincore(reinterpret_cast<void*>(at), length, vec) != 0) return false;
        size_t resident = 0;
        for (size_t i = 0; i < (length + page - 1) / page; ++i) resident += vec[i] & 1;
        if (resident == 0) return false;
        bytes += uint64_t(resident) * page;
        if (bytes > bound) return true;
    }
    return false;
}

const int REG_IDS[] = {UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX,   UC_X86_REG_SI,
                       UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_SP, UC_X86_REG_DS,   UC_X86_REG_ES,
                       UC_X86_REG_SS, UC_X86_REG_CS, UC_X86_REG_IP, UC_X86_REG_FLAGS};
constexpr int REG_COUNT = sizeof(REG_IDS) / sizeof(REG_IDS[0]);

class UnicornEngine final : public Cpu::Engine {
public:
    explicit UnicornEngine(GuestMemory& memory);
    ~UnicornEngine() override;
    GuestAddress add_service(ServiceKind kind, std::string name, ServiceHandler handler) override;
    RunEnd interrupt(uint8_t vector, Registers& regs) override;
    RunEnd call_far(GuestAddress target, Registers& regs) override;
    void run_program(Registers& regs, const std::function<void(int level)>& on_start) override;
    void unwind_to(int level) override;
    bool unwinding() const override;
    int depth() const override;
    Registers current_registers() const override;
    void inject_interrupt(uint8_t vector) override;
    void set_fault_handler(std::function<void(const std::string&)> handler) override;
    void raise_fault(const std::string& what) override;
    void add_slice_handler(std::function<void()> handler) override;
    void add_port_device(uint16_t first, uint16_t last, std::function<uint32_t(uint16_t, int)> in,
                         std::function<void(uint16_t, int, uint32_t)> out) override;
    uint64_t slices() const override;
    std::optional<uint64_t> instructions() const override { return std::nullopt; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace

struct UnicornEngine::Impl {
    using Service = ServiceTable::Service;

    struct Level {
        Impl* cpu = nullptr;
        int index = 0;
        uc_engine* uc = nullptr;
        RunMode mode = RunMode::Program;
        bool returned = false;
        // The linear address of the thunk trap last served, until the next block starts.
        // An engine stopped from inside the trap stays at it; the trap is then done and
        // must not run again when the engine resumes.
        uint32_t served_trap = 0;
        // The engine's translation buffer, found when it was opened; when it was not found,
        // the host's resident memory then stands in for its growth.
        std::optional<HostRange> translations;
        uint64_t resident_at_open = 0;
        // Set when the engine raised a fault: it is exchanged for a fresh one at the next
        // stop (see on_interrupt).
        bool renew = false;
        // The watchdog's tick at which the level last checked its translations on ending.
        uint64_t checked_tick = 0;
    };

    explicit Impl(GuestMemory& m) : memory(m), services(m) {
        memory.add_code_change_listener([this](uint32_t linear, size_t length) {
            for (auto& level : levels)
                if (level->uc != nullptr)
                    uc_ctl_remove_cache(level->uc, uint64_t(linear), uint64_t(linear + length));
        });
        guard_engine_aborts();
        // Each engine touches only the start of its translation buffer, which with huge
        // pages would cost 2 MiB per engine (per nesting level) at once.
        prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
        watchdog = std::thread([this] { watchdog_loop(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(watchdog_mutex);
            stopping = true;
        }
        watchdog_cv.notify_all();
        watchdog.join();
        for (auto& level : levels)
            if (level->uc != nullptr) uc_close(level->uc);
    }

    void watchdog_loop() {
        std::unique_lock lock(watchdog_mutex);
        while (!stopping) {
            watchdog_cv.wait_for(lock, SLICE);
            if (stopping) break;
            slice_due.store(true, std::memory_order_relaxed);
            ticks.fetch_add(1, std::memory_order_relaxed);
        }
    }

    static Registers read_registers(uc_engine* uc) {
        uint64_t values[REG_COUNT] = {};
        void* ptrs[REG_COUNT];
        for (int i = 0; i < REG_COUNT; ++i) ptrs[i] = &values[i];
        uc_reg_read_batch(uc, const_cast<int*>(REG_IDS), ptrs, REG_COUNT);
        Registers r;
        uint16_t* fields[REG_COUNT] = {&r.ax, &r.bx, &r.cx, &r.dx, &r.si, &r.di, &r.bp,
                                       &r.sp, &r.ds, &r.es, &r.ss, &r.cs, &r.ip, &r.flags};
        for (int i = 0; i < REG_COUNT; ++i) *fields[i] = uint16_t(values[i]);
        return r;
    }

    static void write_registers(uc_engine* uc, const Registers& r) {
        uint64_t values[REG_COUNT] = {r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.bp,
                                      r.sp, r.ds, r.es, r.ss, r.cs, r.ip, uint16_t(r.flags | 0x0002)};
        void* ptrs[REG_COUNT];
        for (int i = 0; i < REG_COUNT; ++i) ptrs[i] = &values[i];
        uc_reg_write_batch(uc, const_cast<int*>(REG_IDS), ptrs, REG_COUNT);
    }

    // After a hook: writes back what native code changed. CS:IP are written only when they
    // moved, since a new program counter makes the engine restart its translation.
    static void write_back(uc_engine* uc, const Registers& before, const Registers& r) {
        const int ids[] = {UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX,
                           UC_X86_REG_SI, UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_SP,
                           UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS, UC_X86_REG_FLAGS};
        uint64_t values[] = {r.ax, r.bx, r.cx, r.dx, r.si, r.di,
                             r.bp, r.sp, r.ds, r.es, r.ss, uint16_t(r.flags | 0x0002)};
        constexpr int n = sizeof(ids) / sizeof(ids[0]);
        void* ptrs[n];
        for (int i = 0; i < n; ++i) ptrs[i] = &values[i];
        uc_reg_write_batch(uc, const_cast<int*>(ids), ptrs, n);
        if (r.cs != before.cs || r.ip != before.ip) {
            uint64_t cs = r.cs, ip = r.ip;
            uc_reg_write(uc, UC_X86_REG_CS, &cs);
            uc_reg_write(uc, UC_X86_REG_IP, &ip);
        }
    }

    bool unwinding_reaches(const Level& level) const {
        return unwind_target >= 0 && unwind_target <= level.index;
    }

    // After native code ran inside a hook of `level`: when an unwind reaches that level, the
    // guest code is parked on the stop thunk and the engine is stopped.
    void park_if_unwinding(Level& level, Registers& r) {
        if (!unwinding_reaches(level)) return;
        GuestAddress parked = services.thunk_address(ServiceTable::PARKED);
        r.cs = parked.segment;
        r.ip = parked.offset;
    }

    static void on_interrupt(uc_engine* uc, uint32_t intno, void* user) {
        auto& level = *static_cast<Level*>(user);
        Impl& cpu = *level.cpu;
        uint8_t vector = uint8_t(intno);
        if (UnicornProtectedMode::active(uc)) {
            cpu.interrupt_protected(level, vector);
            return;
        }
        Registers before = read_registers(uc);
        Registers r = before;
        if (Service* s = cpu.services.native_interrupt(vector)) {
            s->handler(r);
        } else {
            cpu.services.enter_vector(r, vector);
        }
        cpu.park_if_unwinding(level, r);
        write_back(uc, before, r);
        if (cpu.unwinding_reaches(level)) uc_emu_stop(uc);
        if (cpu.raised_by_cpu(before, vector)) {
            // The engine never forgets the last fault it raised (its own delivery, which
            // this hook replaces, would), so that the next one would become a double fault
            // and the one after that would stop it for good: the level goes on on a fresh
            // engine.
            level.renew = true;
            uc_emu_stop(uc);
        }
    }

    // Whether the CPU raised this real-mode vector as a divide error or another fault that
    // counts toward a double fault, rather than an INT instruction before CS:IP.
    bool raised_by_cpu(const Registers& at, uint8_t vector) const {
        if (vector != cpu_exception::DIVIDE_ERROR && (vector < 0x0A || vector > 0x0E)) return false;
        const uint32_t next = GuestAddress{at.cs, at.ip}.linear();
        return !(memory.read8(next - 2) == 0xCD && memory.read8(next - 1) == vector);
    }

    // An INT n or an exception of a guest in protected mode: through the guest's IDT, never
    // to a native service (DOS and the BIOS are reached from real mode only, as on a PC).
    void interrupt_protected(Level& level, uint8_t vector) {
        UnicornProtectedMode guest(level.uc, memory);
        InterruptSource source = guest.source_of(vector);
        std::optional<uint32_t> error;
        if (source == InterruptSource::Exception) {
            if (vector == 0x08) {
                // The engine raises a double fault for the second fault in a run of its
                // own (it never forgets the first), so that it takes no further exception.
                protected_fault(level, "Double fault");
                return;
            }
            error = guest.error_code(vector);
        }
        if (auto fatal = guest.deliver(vector, source, error)) protected_fault(level, *fatal);
    }

    // Ends the program whose protected-mode code the CPU cannot go on with.
    void protected_fault(Level& level, const std::string& what) {
        uint32_t cs = 0, eip = 0;
        uc_reg_read(level.uc, UC_X86_REG_CS, &cs);
        uc_reg_read(level.uc, UC_X86_REG_EIP, &eip);
        char where[32];
        std::snprintf(where, sizeof where, " at %04X:%08X", cs & 0xFFFF, eip);
        if (fault_handler) fault_handler(what + where);
        if (!unwinding_reaches(level)) unwind_to(level.index);
        uc_emu_stop(level.uc);
    }

    static void on_out(uc_engine* uc, uint32_t port, int size, uint32_t value, void* user) {
        auto& level = *static_cast<Level*>(user);
        Impl& cpu = *level.cpu;
        if (port == layout::THUNK_TRAP_PORT && !UnicornProtectedMode::active(uc)) {
            Registers before = read_registers(uc);
            Registers r = before;
            if (auto index = cpu.services.index_at(GuestAddress{r.cs, r.ip}.linear())) {
                if (*index == ServiceTable::RETURN_TO_NATIVE) {
                    level.returned = true;
                    uc_emu_stop(uc);
                    return;
                }
                if (*index == ServiceTable::PARKED) {
                    uc_emu_stop(uc);
                    return;
                }
                Service* s = &cpu.services[*index];
                if (s->kind == ServiceKind::Interrupt) {
                    // The caller's flags are in the IRET frame; the service sees and sets those.
                    GuestAddress frame_flags{r.ss, uint16_t(r.sp + 4)};
                    r.flags = cpu.memory.read16(frame_flags);
                    s->handler(r);
                    cpu.memory.write16(frame_flags, uint16_t(r.flags | 0x0002));
                } else {
                    s->handler(r);
                }
                cpu.park_if_unwinding(level, r);
                write_back(uc, before, r);
                level.served_trap = GuestAddress{before.cs, before.ip}.linear();
                if (cpu.unwinding_reaches(level)) uc_emu_stop(uc);
                return;
            }
        }
        cpu.ports.out(uint16_t(port), size, value);
    }

    // At the start of each translated block: ends the time slice when the watchdog asked.
    // The engine stops here, on a block boundary, with its state complete; stopping it from
    // the watchdog thread directly can cut a block in half.
    static void on_block(uc_engine* uc, uint64_t, uint32_t, void* user) {
        auto& level = *static_cast<Level*>(user);
        level.served_trap = 0;
        if (level.cpu->slice_due.load(std::memory_order_relaxed)) {
            level.cpu->slice_due.store(false, std::memory_order_relaxed);
            uc_emu_stop(uc);
        }
    }

    static uint32_t on_in(uc_engine*, uint32_t port, int size, void* user) {
        auto& level = *static_cast<Level*>(user);
        Impl& cpu = *level.cpu;
        return cpu.ports.in(uint16_t(port), size);
    }

    // Opens an engine for the level; false when the host has no room for one. The engine
    // ends the whole process when it cannot map its translation buffer, so room for it is
    // tried first.
    bool open_engine(Level& level) {
        void* room =
            mmap(nullptr, ENGINE_ADDRESS_SPACE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room == MAP_FAILED) return false;
        munmap(room, ENGINE_ADDRESS_SPACE);
        std::vector<HostRange> before = executable_mappings();
        uc_engine* uc = nullptr;
        if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) return false;
        level.uc = uc;
        // No exit address: the engine runs until it is stopped. With one, every stop looks
        // up the address before it through the guest's page tables, and in a guest that
        // does not map it the failed walk overwrites CR2 and counts as a page fault, so
        // that the guest's next fault becomes a double fault.
        uc_ctl_exits_enable(uc);
        uint64_t no_exits[1] = {0};
        uc_ctl_set_exits(uc, no_exits, 0);
        uc_mem_map_ptr(uc, 0, memory.size(), UC_PROT_ALL, memory.engine_buffer());
        level.translations.reset();
        for (const HostRange& r : executable_mappings())
            if (std::find(before.begin(), before.end(), r) == before.end()) level.translations = r;
        level.resident_at_open = resident_bytes();
        uc_hook h;
        uc_hook_add(uc, &h, UC_HOOK_INTR, reinterpret_cast<void*>(&on_interrupt), &level, 1, 0);
        uc_hook_add(uc, &h, UC_HOOK_INSN, reinterpret_cast<void*>(&on_out), &level, 1, 0, UC_X86_INS_OUT);
        uc_hook_add(uc, &h, UC_HOOK_INSN, reinterpret_cast<void*>(&on_in), &level, 1, 0, UC_X86_INS_IN);
        uc_hook_add(uc, &h, UC_HOOK_BLOCK, reinterpret_cast<void*>(&on_block), &level, 1, 0);
        return true;
    }

    // An engine that aborted is closed (its guest state went with it); the level gets a
    // fresh one.
    bool replace_engine(Level& level) {
        uc_close(level.uc);
        level.uc = nullptr;
        bool opened = open_engine(level);
        running.store(level.uc);
        return opened;
    }

    // A stopped engine exchanged for a fresh one that goes on with the same real-mode guest
    // state: the registers at their full width, the FPU and the SSE registers (in real
    // mode the segment registers alone give the segment bases; unicorn keeps no segment
    // limits there, so that unreal mode loses nothing).
    void renew_engine(Level& level) {
        // A guest that switched to protected mode has descriptor state that the registers
        // do not carry: its engine is kept.
        uint64_t cr0 = 0;
        uc_reg_read(level.uc, UC_X86_REG_CR0, &cr0);
        if (cr0 & 1) return;
        static const int scalar_ids[] = {
            UC_X86_REG_EAX,    UC_X86_REG_EBX,  UC_X86_REG_ECX,  UC_X86_REG_EDX,   UC_X86_REG_ESI,
            UC_X86_REG_EDI,    UC_X86_REG_EBP,  UC_X86_REG_ESP,  UC_X86_REG_CS,    UC_X86_REG_DS,
            UC_X86_REG_ES,     UC_X86_REG_FS,   UC_X86_REG_GS,   UC_X86_REG_SS,    UC_X86_REG_EIP,
            UC_X86_REG_EFLAGS, UC_X86_REG_FPCW, UC_X86_REG_FPSW, UC_X86_REG_FPTAG, UC_X86_REG_MXCSR};
        constexpr int SCALARS = sizeof(scalar_ids) / sizeof(scalar_ids[0]);
        constexpr int WIDE = 16;  // FP0-FP7 then XMM0-XMM7, 16 bytes of room each
        uint64_t scalars[SCALARS] = {};
        uint8_t wide[WIDE][16] = {};
        auto wide_id = [](int i) { return i < 8 ? UC_X86_REG_FP0 + i : UC_X86_REG_XMM0 + (i - 8); };
        for (int i = 0; i < SCALARS; ++i) uc_reg_read(level.uc, scalar_ids[i], &scalars[i]);
        for (int i = 0; i < WIDE; ++i) uc_reg_read(level.uc, wide_id(i), wide[i]);
        // And what real-mode code may have set of the system registers: the tables (a
        // program back from protected mode has put IDTR back), CR0's other bits, CR3, CR4.
        uc_x86_mmr tables[2] = {};
        uint64_t control[3] = {cr0, 0, 0};
        uc_reg_read(level.uc, UC_X86_REG_IDTR, &tables[0]);
        uc_reg_read(level.uc, UC_X86_REG_GDTR, &tables[1]);
        uc_reg_read(level.uc, UC_X86_REG_CR3, &control[1]);
        uc_reg_read(level.uc, UC_X86_REG_CR4, &control[2]);
        uc_engine* old = level.uc;
        if (!open_engine(level)) return;  // no room for a second engine: this one goes on
        uc_close(old);
        uc_reg_write(level.uc, UC_X86_REG_CR0, &control[0]);
        uc_reg_write(level.uc, UC_X86_REG_CR3, &control[1]);
        uc_reg_write(level.uc, UC_X86_REG_CR4, &control[2]);
        uc_reg_write(level.uc, UC_X86_REG_IDTR, &tables[0]);
        uc_reg_write(level.uc, UC_X86_REG_GDTR, &tables[1]);
        for (int i = 0; i < WIDE; ++i) uc_reg_write(level.uc, wide_id(i), wide[i]);
        for (int i = 0; i < SCALARS; ++i) uc_reg_write(level.uc, scalar_ids[i], &scalars[i]);
        running.store(level.uc);
    }

    // The level's engine, opened when the level is new or lost its engine; nothing when
    // the host has no room for one.
    Level* level_engine(int index) {
        while (int(levels.size()) <= index) {
            auto level = std::make_unique<Level>();
            level->cpu = this;
            level->index = int(levels.size());
            levels.push_back(std::move(level));
        }
        Level* level = levels[size_t(index)].get();
        if (level->uc == nullptr && !open_engine(*level)) return nullptr;
        return level;
    }

    // Closes the engines of ended levels beyond those kept for reuse.
    void close_idle_engines() {
        while (levels.size() > size_t(depth) + IDLE_ENGINES_KEPT) {
            if (levels.back()->uc != nullptr) uc_close(levels.back()->uc);
            levels.pop_back();
        }
    }

    // Moves an engine that stopped inside a served trap past it (see Level::served_trap).
    static void skip_served_trap(Level& level) {
        if (level.served_trap != 0) {
            uint64_t ip = 0, cs = 0;
            uc_reg_read(level.uc, UC_X86_REG_CS, &cs);
            uc_reg_read(level.uc, UC_X86_REG_IP, &ip);
            if (GuestAddress{uint16_t(cs), uint16_t(ip)}.linear() == level.served_trap) {
                ip = uint16_t(ip + 2);  // past the OUT imm8 of the trap
                uc_reg_write(level.uc, UC_X86_REG_IP, &ip);
            }
        }
        level.served_trap = 0;
    }

    void deliver_pending(Level& level) {
        if (pending.empty()) return;
        if (UnicornProtectedMode::active(level.uc)) {
            deliver_pending_protected(level);
            return;
        }
        Registers r = read_registers(level.uc);
        bool delivered = false;
        while (!pending.empty() && (r.flags & FLAG_IF) != 0) {
            uint8_t vector = pending.front();
            pending.pop_front();
            if (Service* s = services.native_interrupt(vector)) {
                s->handler(r);
            } else {
                services.enter_vector(r, vector);
            }
            delivered = true;
            if (unwind_target >= 0) break;
        }
        if (delivered) write_registers(level.uc, r);
    }

    // In protected mode the hardware interrupts (IRQ 0-7 at vectors 08h-0Fh, IRQ 8-15 at
    // 70h-77h, where the BIOS put the interrupt controllers) go through the guest's IDT; the
    // others the PC raises (Ctrl-Break's 1Bh) wait until the guest is back in real mode.
    void deliver_pending_protected(Level& level) {
        UnicornProtectedMode guest(level.uc, memory);
        for (auto it = pending.begin(); it != pending.end();) {
            uint32_t eflags = 0;
            uc_reg_read(level.uc, UC_X86_REG_EFLAGS, &eflags);
            if ((eflags & FLAG_IF) == 0) return;
            const uint8_t vector = *it;
            if (!((vector >= 0x08 && vector <= 0x0F) || (vector >= 0x70 && vector <= 0x77))) {
                ++it;
                continue;
            }
            it = pending.erase(it);
            if (auto fatal = guest.deliver(vector, InterruptSource::External, std::nullopt)) {
                protected_fault(level, *fatal);
                return;
            }
        }
    }

    static std::string describe_fault(uc_err err, const Registers& r, const char* what = nullptr) {
        char where[32];
        std::snprintf(where, sizeof where, " at %04X:%04X", r.cs, r.ip);
        if (what != nullptr) return std::string(what) + where;
        switch (err) {
            case UC_ERR_INSN_INVALID: return std::string("Invalid instruction") + where;
            case UC_ERR_READ_UNMAPPED:
            case UC_ERR_WRITE_UNMAPPED:
            case UC_ERR_FETCH_UNMAPPED: return std::string("Access outside memory") + where;
            default: return std::string("CPU fault (") + uc_strerror(err) + ")" + where;
        }
    }

    RunEnd run_level(Registers& regs, RunMode mode, const std::function<void(int)>* on_start) {
        int index = depth;
        Level* engine = index < MAX_LEVELS ? level_engine(index) : nullptr;
        if (engine == nullptr) return refuse_level(regs, index, on_start);
        Level& level = *engine;
        level.mode = mode;
        level.returned = false;
        write_registers(level.uc, regs);
        ++depth;
        uc_engine* outer = running.exchange(level.uc);
        if (on_start != nullptr) (*on_start)(index);

        RunEnd end = RunEnd::Returned;
        for (;;) {
            if (unwind_target >= 0 && unwind_target <= index) {
                if (unwind_target == index && mode == RunMode::Program) unwind_target = -1;
                end = RunEnd::Unwound;
                break;
            }
            if (level.returned) break;
            skip_served_trap(level);
            deliver_pending(level);
            if (unwind_target >= 0 && unwind_target <= index) continue;
            uint64_t ip = 0, cs = 0;
            uc_reg_read(level.uc, UC_X86_REG_CS, &cs);
            uc_reg_read(level.uc, UC_X86_REG_EIP, &ip);
            bool engine_broken = false;
            // The engine takes the start as selector * 16 + EIP in every mode.
            uc_err err =
                start_guarded(level.uc, (uint64_t(uint16_t(cs)) << 4) + uint32_t(ip), &engine_broken);
            if (engine_broken) {
                // The guest's registers went with the engine; the fault names where the slice began.
                Registers r;
                r.cs = uint16_t(cs);
                r.ip = uint16_t(ip);
                // Without room for a new engine the level has none until it is next
                // used; the unwind below ends its run before the engine is needed.
                replace_engine(level);
                if (fault_handler) fault_handler(describe_fault(UC_ERR_EXCEPTION, r, "Unrunnable code"));
                if (!(unwind_target >= 0 && unwind_target <= index)) unwind_to(index);
                continue;
            }
            if (err == UC_ERR_INSN_INVALID && UnicornProtectedMode::active(level.uc)) {
                interrupt_protected(level, cpu_exception::INVALID_OPCODE);
                continue;
            }
            if (err == UC_ERR_INSN_INVALID) {
                // An invalid opcode is exception 6, entered through the IVT with CS:IP at
                // the instruction, as on the own engine.
                Registers r = read_registers(level.uc);
                if (Service* s = services.native_interrupt(cpu_exception::INVALID_OPCODE))
                    s->handler(r);
                else
                    services.enter_vector(r, cpu_exception::INVALID_OPCODE);
                park_if_unwinding(level, r);
                write_registers(level.uc, r);
                continue;
            }
            if (err != UC_ERR_OK) {
                Registers r = read_registers(level.uc);
                std::string what = describe_fault(err, r);
                if (fault_handler) fault_handler(what);
                if (!(unwind_target >= 0 && unwind_target <= index)) unwind_to(index);
                continue;
            }
            if (level.returned || (unwind_target >= 0 && unwind_target <= index)) continue;
            if (level.renew || translations_outgrown(level)) renew_engine(level);
            level.renew = false;
            ++slice_count;
            for (auto& handler : slice_handlers) handler();
        }
        if (level.uc != nullptr) regs = read_registers(level.uc);
        running.store(outer);
        --depth;
        // A level that ends within its first slice (a program that a batch loop runs again
        // and again) is checked here, once a tick at most.
        uint64_t tick = ticks.load(std::memory_order_relaxed);
        if (level.uc != nullptr && level.checked_tick != tick) {
            level.checked_tick = tick;
            if (translations_outgrown(level)) {
                uc_close(level.uc);
                level.uc = nullptr;  // the level opens a fresh engine when next used
            }
        }
        close_idle_engines();
        return end;
    }

    // Guest code that would nest deeper than MAX_LEVELS, or than the host has room for:
    // a program is started in name only, so that the fault ends it; a hook chain is not
    // run, and the fault ends the program that asked for it.
    RunEnd refuse_level(const Registers& regs, int index, const std::function<void(int)>* on_start) {
        if (on_start != nullptr) (*on_start)(index);
        const char* what = index >= MAX_LEVELS ? "Nesting too deep" : "No host memory for deeper nesting";
        if (fault_handler) fault_handler(describe_fault(UC_ERR_OK, regs, what));
        if (unwind_target < 0 || unwind_target > index - 1) unwind_to(index - 1);
        if (unwind_target >= index) unwind_target = -1;  // nothing ran at this level
        return RunEnd::Unwound;
    }

    // Whether the level's engine has written more of its translation buffer than
    // TRANSLATION_BOUND. It is asked only while the engine is stopped and not inside a
    // hook (such an engine must keep its translations). Engines are renewed rather than
    // flushed, since the engine's own flush writes over its whole translation buffer.
    static bool translations_outgrown(const Level& level) {
        if (level.translations) return resident_beyond(*level.translations, TRANSLATION_BOUND);
        return resident_bytes() > level.resident_at_open + TRANSLATION_BOUND;
    }

    void unwind_to(int level) {
        if (level < 0) level = 0;
        if (unwind_target < 0 || level < unwind_target) unwind_target = level;
        if (uc_engine* uc = running.load()) uc_emu_stop(uc);
    }

    GuestMemory& memory;
    ServiceTable services;
    PortDevices ports;
    std::vector<std::unique_ptr<Level>> levels;
    int depth = 0;
    int unwind_target = -1;
    std::deque<uint8_t> pending;
    std::function<void(const std::string&)> fault_handler;
    std::vector<std::function<void()>> slice_handlers;
    uint64_t slice_count = 0;

    std::atomic<uc_engine*> running{nullptr};
    std::atomic<bool> slice_due{false};
    std::atomic<uint64_t> ticks{0};  // the watchdog's slices so far
    std::thread watchdog;
    std::mutex watchdog_mutex;
    std::condition_variable watchdog_cv;
    bool stopping = false;
};

std::unique_ptr<Cpu::Engine> make_unicorn_engine(GuestMemory& memory) {
    return std::make_unique<UnicornEngine>(memory);
}

UnicornEngine::UnicornEngine(GuestMemory& memory) : impl_(std::make_unique<Impl>(memory)) {}
UnicornEngine::~UnicornEngine() = default;

GuestAddress UnicornEngine::add_service(ServiceKind kind, std::string name, ServiceHandler handler) {
    return impl_->services.add(kind, std::move(name), std::move(handler));
}

RunEnd UnicornEngine::interrupt(uint8_t vector, Registers& regs) {
    if (regs.ss == 0) {
        Registers cur = current_registers();
        regs.ss = cur.ss;
        regs.sp = cur.sp;
    }
    if (Impl::Service* s = impl_->services.native_interrupt(vector)) {
        s->handler(regs);
        return unwinding() ? RunEnd::Unwound : RunEnd::Returned;
    }
    GuestAddress back = impl_->services.thunk_address(ServiceTable::RETURN_TO_NATIVE);
    uint16_t caller_flags = regs.flags;
    regs.cs = back.segment;
    regs.ip = back.offset;
    impl_->services.enter_vector(regs, vector);
    RunEnd end = impl_->run_level(regs, RunMode::Call, nullptr);
    // The hook chain returned with IRET: its flags are the result, but IF is the caller's.
    regs.flags = uint16_t((regs.flags & ~FLAG_IF) | (caller_flags & FLAG_IF));
    return end;
}

RunEnd UnicornEngine::call_far(GuestAddress target, Registers& regs) {
    if (regs.ss == 0) {
        Registers cur = current_registers();
        regs.ss = cur.ss;
        regs.sp = cur.sp;
    }
    GuestAddress back = impl_->services.thunk_address(ServiceTable::RETURN_TO_NATIVE);
    impl_->services.push16(regs, back.segment);
    impl_->services.push16(regs, back.offset);
    regs.cs = target.segment;
    regs.ip = target.offset;
    return impl_->run_level(regs, RunMode::Call, nullptr);
}

void UnicornEngine::run_program(Registers& regs, const std::function<void(int)>& on_start) {
    impl_->run_level(regs, RunMode::Program, &on_start);
}

void UnicornEngine::unwind_to(int level) { impl_->unwind_to(level); }
bool UnicornEngine::unwinding() const { return impl_->unwind_target >= 0; }
int UnicornEngine::depth() const { return impl_->depth; }

Registers UnicornEngine::current_registers() const {
    if (impl_->depth == 0) return Registers{};
    uc_engine* uc = impl_->levels[size_t(impl_->depth - 1)]->uc;
    return uc != nullptr ? Impl::read_registers(uc) : Registers{};
}

void UnicornEngine::inject_interrupt(uint8_t vector) {
    // Like an interrupt controller, one request per vector is latched while it waits, so
    // ticks do not pile up while a program keeps interrupts off.
    auto& pending = impl_->pending;
    if (std::find(pending.begin(), pending.end(), vector) == pending.end()) pending.push_back(vector);
    if (uc_engine* uc = impl_->running.load()) uc_emu_stop(uc);
}

void UnicornEngine::set_fault_handler(std::function<void(const std::string&)> handler) {
    impl_->fault_handler = std::move(handler);
}

void UnicornEngine::raise_fault(const std::string& what) {
    int innermost = impl_->depth - 1;
    if (innermost < 0) return;
    if (impl_->fault_handler) impl_->fault_handler(what);
    if (impl_->unwind_target < 0 || impl_->unwind_target > innermost) unwind_to(innermost);
}

void UnicornEngine::add_slice_handler(std::function<void()> handler) {
    impl_->slice_handlers.push_back(std::move(handler));
}

void UnicornEngine::add_port_device(uint16_t first, uint16_t last, std::function<uint32_t(uint16_t, int)> in,
                                    std::function<void(uint16_t, int, uint32_t)> out) {
    impl_->ports.add(first, last, std::move(in), std::move(out));
}

uint64_t UnicornEngine::slices() const { return impl_->slice_count; }

}  // namespace zorvane
