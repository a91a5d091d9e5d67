// Kernel start-up, the INT 21h entry and dispatcher, and the vectors the kernel owns.
#include "platform/dos/kernel.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/cpu/exceptions.hpp"
#include "platform/dos/kernel_data.hpp"
#include "platform/dos/layout/psp.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

ArenaLayout arena_layout(bool upper_memory) {
    return ArenaLayout{layout::FIRST_MCB_SEGMENT, layout::CONVENTIONAL_END_SEGMENT, upper_memory,
                       layout::UMB_FIRST_MCB_SEGMENT, layout::UMB_END_SEGMENT};
}

const char* int21_function_name(uint8_t function) {
    switch (function) {
        // clang-format off
#define ZORVANE_NAME_CASE(number, function, name) case number: return name;
#define ZORVANE_UNSERVED_NAME_CASE(number, name) case number: return name;
        // clang-format on
        ZORVANE_INT21_FUNCTIONS(ZORVANE_NAME_CASE)
        ZORVANE_INT21_UNSERVED(ZORVANE_UNSERVED_NAME_CASE)
#undef ZORVANE_UNSERVED_NAME_CASE
#undef ZORVANE_NAME_CASE
        default: return "no DOS function";
    }
}

// A function number served and listed as not served as well would be named by whichever
// comes first; the duplicate case labels above refuse that already, and this says why.
constexpr bool unserved_list_is_apart() {
    constexpr uint8_t served[] = {
#define ZORVANE_SERVED_NUMBER(number, function, name) number,
        ZORVANE_INT21_FUNCTIONS(ZORVANE_SERVED_NUMBER)
#undef ZORVANE_SERVED_NUMBER
    };
    constexpr uint8_t unserved[] = {
#define ZORVANE_UNSERVED_NUMBER(number, name) number,
        ZORVANE_INT21_UNSERVED(ZORVANE_UNSERVED_NUMBER)
#undef ZORVANE_UNSERVED_NUMBER
    };
    for (uint8_t a : served)
        for (uint8_t b : unserved)
            if (a == b) return false;
    return true;
}
static_assert(unserved_list_is_apart(), "a function the kernel serves is listed as not served");

}  // namespace

DosKernel::DosKernel(GuestMemory& memory, Cpu& cpu, ConsoleIo& console, KernelConfig config)
    : memory_(memory),
      cpu_(cpu),
      console_(console),
      config_(std::move(config)),
      arena_(memory, arena_layout(config_.upper_memory)),
      files_(memory, config_.files),
      own_clock_(config_.clock ? nullptr : std::make_unique<VirtualClock>()),
      clock_(config_.clock ? config_.clock : own_clock_.get()) {}

DosKernel::~DosKernel() = default;

// Host resources come first, so a bad printer path or drive returns false before the guest's
// kernel data and vectors are written. A country that cannot be installed fails later, with those
// already in place.
bool DosKernel::start(std::string* error) {
    drives_.set_name_case(config_.name_case);
    if (!config_.printer.empty()) {
        // Opening the file here makes a bad path fail at start-up rather than at the first print;
        // O_APPEND keeps what earlier runs wrote.
        printer_fd_.reset(open(config_.printer.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
        if (!printer_fd_.valid()) {
            if (error) *error = "cannot open printer file " + config_.printer + ": " + std::strerror(errno);
            return false;
        }
    }
    bool have_c = false;
    for (auto& d : config_.drives) {
        if (!drives_.mount(d, error)) return false;
        // The letter is compared in upper case, so a drive configured as 'c' also stops the
        // current directory from being mounted as C:.
        if (std::toupper(static_cast<unsigned char>(d.letter)) == 'C') have_c = true;
    }
    if (!have_c) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr) {
            if (error) *error = "cannot read the current directory";
            return false;
        }
        if (!drives_.mount(DriveConfig{'C', cwd, false, ""}, error)) return false;
    }
    arena_.initialise();
    write_kernel_data();
    write_device_headers();
    install_vectors();
    if (!install_country(error)) return false;
    // The handler captures this kernel, so the kernel must outlive every fault the CPU can report
    // through it.
    cpu_.set_fault_handler([this](const std::string& what) {
        std::string text = "\r\n" + what + "\r\n";
        write_console({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        terminate(0xFF, EndType::Normal);
        // The fault leaves no service call to return through: the CPU ends the run.
        resume_.reset();
    });
    return true;
}

void DosKernel::write_kernel_data() {
    using namespace kernel_data;
    memory_.write16(at(LOL_FIRST_MCB), arena_.first_mcb());
    memory_.write16(at(LOL_MAX_SECTOR), 512);
    memory_.write8(at(LOL_LAST_DRIVE), DRIVE_COUNT);
    memory_.write16(at(LOL_FIRST_UMB_MCB), arena_.umb_first_mcb());
    // The NUL device header heads the device chain: next pointer, attribute, name.
    memory_.write32(at(LOL_NUL_DEVICE), 0xFFFFFFFF);
    memory_.write16(at(LOL_NUL_DEVICE + 4), 0x8004);
    const char nul_name[8] = {'N', 'U', 'L', ' ', ' ', ' ', ' ', ' '};
    for (int i = 0; i < 8; ++i) memory_.write8(at(uint16_t(LOL_NUL_DEVICE + 10 + i)), uint8_t(nul_name[i]));
    memory_.write8(at(ALLOC_STRATEGY), STRATEGY_FIRST_FIT);
    char current = config_.current_drive != 0 ? config_.current_drive : config_.boot_drive;
    memory_.write8(at(CURRENT_DRIVE), uint8_t(std::toupper(static_cast<unsigned char>(current)) - 'A'));
    memory_.write8(at(BOOT_DRIVE),
                   uint8_t(std::toupper(static_cast<unsigned char>(config_.boot_drive)) - 'A' + 1));
    memory_.write8(at(SWITCH_CHAR), '/');
}

void DosKernel::install_vectors() {
    GuestAddress iret = cpu_.add_service(ServiceKind::Interrupt, "no handler", [](Registers&) {});
    for (int v = 0; v < 256; ++v) memory_.write32(layout::ivt_entry(uint8_t(v)), far_pointer_value(iret));

    auto set = [&](uint8_t vector, const char* name, ServiceHandler handler) {
        GuestAddress a = cpu_.add_service(ServiceKind::Interrupt, name, std::move(handler));
        memory_.write32(layout::ivt_entry(vector), far_pointer_value(a));
        return a;
    };
    set(cpu_exception::DIVIDE_ERROR, "divide error", [this](Registers& r) {
        static const char text[] = "\r\nDivide overflow\r\n";
        write_console({reinterpret_cast<const uint8_t*>(text), sizeof text - 1});
        terminate(0xFF, EndType::Normal);
        apply_resume(r);
    });
    // The other processor exceptions a program has not hooked end it, with a report that
    // names the instruction. Entered through its thunk (a program's hook chained to it) the
    // handler finds that instruction in the IRET frame; called directly, in CS:IP.
    struct ExceptionReport {
        uint8_t vector;
        const char* what;
    };
    static constexpr ExceptionReport EXCEPTIONS[] = {
        {cpu_exception::INVALID_OPCODE, "Invalid instruction"},
        {cpu_exception::STACK_FAULT, "Stack fault"},
        {cpu_exception::GENERAL_PROTECTION, "General protection fault"},
    };
    for (const ExceptionReport& e : EXCEPTIONS) {
        auto thunk = std::make_shared<GuestAddress>();
        *thunk = set(e.vector, e.what, [this, thunk, what = e.what](Registers& r) {
            Registers site = r;
            if (GuestAddress{r.cs, r.ip}.linear() == thunk->linear()) {
                site.ip = memory_.read16(GuestAddress{r.ss, r.sp});
                site.cs = memory_.read16(GuestAddress{r.ss, uint16_t(r.sp + 2)});
            }
            char text[64];
            std::snprintf(text, sizeof text, "\r\n%s at %04X:%04X\r\n", what, site.cs, site.ip);
            write_console({reinterpret_cast<const uint8_t*>(text), std::strlen(text)});
            terminate(0xFF, EndType::Normal);
            apply_resume(r);
        });
    }
    set(0x20, "terminate program", [this](Registers& r) {
        terminate(0, EndType::Normal);
        apply_resume(r);
    });
    set(0x21, "DOS", [this](Registers& r) { int21(r); });
    // The CP/M entry: a far jump at the place past 1 MiB that the PSP's far call reaches.
    // The PC starts with A20 on, and there every such call arrives; the vector table at
    // linear C0h, where the call lands on an 8086 (or with A20 turned off), keeps the INT
    // 30h and 31h vectors.
    GuestAddress cpm =
        cpu_.add_service(ServiceKind::FarCall, "CP/M call", [this](Registers& r) { cpm_call(r); });
    memory_.write8(psp::CPM_ENTRY_WRAPPED, 0xEA);
    memory_.write32(psp::CPM_ENTRY_WRAPPED + 1, far_pointer_value(cpm));
    set(0x23, "Ctrl-C", [this](Registers& r) {
        terminate(0, EndType::Break);
        apply_resume(r);
    });
    set(0x24, "critical error", [](Registers& r) { r.set_al(3); });  // Fail
    set(0x27, "terminate and stay resident", [this](Registers& r) {
        terminate(0, EndType::Resident, uint16_t((uint32_t(r.dx) + 15) / 16));
        apply_resume(r);
    });
    set(0x29, "fast console output", [this](Registers& r) {
        uint8_t c = r.al();
        write_console({&c, 1});
    });
    if (config_.xms_kib != 0) {
        static_assert(kernel_data::XMS_HANDLE_TABLE + XmsDriver::HANDLE_TABLE_SIZE <=
                      kernel_data::XMS_HANDLE_TABLE_END);
        xms_ = std::make_unique<XmsDriver>(memory_, config_.xms_kib,
                                           kernel_data::at(kernel_data::XMS_HANDLE_TABLE));
        xms_->install(cpu_);
    }
    set(0x2F, "multiplex", [this](Registers& r) { multiplex(r); });
}

RunEnd DosKernel::dos_call(Registers& regs) { return cpu_.interrupt(0x21, regs); }

void DosKernel::int21(Registers& r) {
    if (uint16_t psp = current_psp())
        memory_.write32(GuestAddress{psp, psp::SAVED_STACK}, far_pointer_value(GuestAddress{r.ss, r.sp}));
    const Registers entry = r;
    if (logging_all()) log_call(entry);
    // The InDOS flag counts the calls being served, for resident programs that look at it.
    struct InDos {
        GuestMemory& memory;
        InDos(GuestMemory& m) : memory(m) { bump(1); }
        ~InDos() { bump(-1); }
        void bump(int by) {
            GuestAddress flag = kernel_data::at(kernel_data::INDOS_FLAG);
            memory.write8(flag, uint8_t(memory.read8(flag) + by));
        }
    } in_dos{memory_};
    DriveTable::CallScope lookups{drives_};
    for (;;) {
        DosError error = DosError::None;
        break_raised_ = false;
        if (break_checked_at_entry(r) && console_.check_break()) {
            signal_break();
        } else {
            switch (r.ah()) {
#define ZORVANE_DISPATCH_CASE(number, function, name) \
    case number: error = int21_##function(r); break;
                ZORVANE_INT21_FUNCTIONS(ZORVANE_DISPATCH_CASE)
#undef ZORVANE_DISPATCH_CASE
                default:
                    r.set_al(0);
                    error = DosError::InvalidFunction;
                    break;
            }
            if (error == DosError::InvalidFunction) log_unserved(entry);
        }
        bool broken = console_.take_break_request() || break_raised_;
        // The break belongs to this call: once acted on, it must not be seen again by the
        // call this one runs inside (an EXEC whose program a Ctrl-C has ended).
        break_raised_ = false;
        if (broken && !cpu_.unwinding()) {
            // Ctrl-C: INT 23h decides; when its handler returns, the call starts again.
            if (!raise_break(r, entry)) {
                apply_resume(r);
                return;
            }
            continue;
        }
        if (error == DosError::None) {
            r.set_carry(false);
        } else {
            r.set_carry(true);
            r.ax = uint16_t(error);
            record_error(error);
        }
        if (logging_all()) log_answer(entry, r);
        apply_resume(r);
        return;
    }
}

void DosKernel::log_unserved(const Registers& r) const {
    // Every call answered "invalid function": a function the kernel lacks, or a
    // subfunction or value of one it has that it does not serve.
    if (config_.log == nullptr) return;
    std::fprintf(config_.log,
                 "INT 21h AH=%02Xh (%s) not served: AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X BP=%04X "
                 "DS=%04X ES=%04X\n",
                 r.ah(), int21_function_name(r.ah()), r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.bp, r.ds, r.es);
    // Flushing each entry keeps the log complete up to the last call if the host process dies.
    std::fflush(config_.log);
}

void DosKernel::log_call(const Registers& r) const {
    std::fprintf(config_.log,
                 "INT 21h AH=%02Xh (%s): AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X DS=%04X ES=%04X\n",
                 r.ah(), int21_function_name(r.ah()), r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.ds, r.es);
    std::fflush(config_.log);
}

void DosKernel::log_answer(const Registers& entry, const Registers& r) const {
    if (r.carry())
        std::fprintf(config_.log, "  AH=%02Xh -> error %u\n", entry.ah(), unsigned(r.ax));
    else
        std::fprintf(config_.log, "  AH=%02Xh -> ok: AX=%04X BX=%04X CX=%04X DX=%04X\n", entry.ah(), r.ax,
                     r.bx, r.cx, r.dx);
    std::fflush(config_.log);
}

// This and the accessors below read guest memory each time instead of a native copy, so a change a
// program makes to these variables takes effect at once.
uint16_t DosKernel::current_psp() const { return memory_.read16(kernel_data::at(kernel_data::CURRENT_PSP)); }
void DosKernel::set_current_psp(uint16_t segment) {
    memory_.write16(kernel_data::at(kernel_data::CURRENT_PSP), segment);
}
GuestAddress DosKernel::dta() const {
    return far_pointer_address(memory_.read32(kernel_data::at(kernel_data::DTA)));
}
void DosKernel::set_dta(GuestAddress address) {
    memory_.write32(kernel_data::at(kernel_data::DTA), far_pointer_value(address));
}
uint8_t DosKernel::current_drive() const {
    return memory_.read8(kernel_data::at(kernel_data::CURRENT_DRIVE));
}
// The variable is one byte with the break flag right behind it; a 16-bit read would bring that
// flag into the high half of the result.
uint16_t DosKernel::allocation_strategy() const {
    return memory_.read8(kernel_data::at(kernel_data::ALLOC_STRATEGY));
}

}  // namespace zorvane
