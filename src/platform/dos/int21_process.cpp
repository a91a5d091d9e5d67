// Processes: EXEC, termination, the PSP, interrupt vectors, version and FCB parsing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/dos/exe_header.hpp"
#include "platform/dos/fcb_name.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"
#include "platform/dos/layout/exec_block.hpp"
#include "platform/dos/layout/psp.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

// Deeper EXEC nesting than this is refused as lack of memory; conventional memory runs
// out long before on any real program chain.
constexpr int MAX_EXEC_DEPTH = 500;
constexpr size_t MAX_ENVIRONMENT = 0x8000;
constexpr size_t MAX_COM_SIZE = 0xFF00 - 2;
constexpr int MAX_TERMINATE_ROUNDS = 4;
constexpr uint8_t CPM_LAST_FUNCTION = 0x24;
// The first segment above the first 64 KiB, where programs with a packed-file loader go.
constexpr uint16_t PACKED_FILE_LOAD_FLOOR = 0x1000;

uint16_t paragraphs_for(uint32_t bytes) { return uint16_t((bytes + 15) / 16); }

OpenFile device_file(DeviceId device, uint8_t access, const char* name) {
    OpenFile f;
    f.device = device;
    f.access = access;
    f.dos_name = name;
    return f;
}

}  // namespace

void DosKernel::build_psp(uint16_t seg, uint16_t memory_top, uint16_t parent, uint16_t environment) {
    uint32_t base = uint32_t(seg) << 4;
    memory_.fill(base, 0, psp::SIZE);
    memory_.write16(base + psp::INT20, 0x20CD);
    memory_.write16(base + psp::MEMORY_TOP, memory_top);
    // CP/M-style call: CALL FAR whose offset is the size of the program's segment and whose
    // address wraps round to the CP/M entry.
    uint32_t segment_bytes = std::min<uint32_t>(uint32_t(uint16_t(memory_top - seg)) * 16, 0x10000);
    uint16_t offered = segment_bytes > psp::CPM_SEGMENT_RESERVE
                           ? uint16_t((segment_bytes - psp::CPM_SEGMENT_RESERVE) & ~0xFu)
                           : 0;
    memory_.write8(base + psp::CPM_CALL, 0x9A);
    memory_.write16(base + psp::CPM_CALL_OFFSET, offered);
    memory_.write16(base + psp::CPM_CALL_SEGMENT, uint16_t((psp::CPM_ENTRY_WRAPPED - offered) >> 4));
    memory_.write16(base + psp::PARENT, parent);
    memory_.fill(base + psp::HANDLES, psp::UNUSED_HANDLE, psp::DEFAULT_HANDLES);
    memory_.write16(base + psp::ENVIRONMENT, environment);
    memory_.write16(base + psp::HANDLE_COUNT, psp::DEFAULT_HANDLES);
    memory_.write32(base + psp::HANDLE_TABLE, far_pointer_value(GuestAddress{seg, psp::HANDLES}));
    memory_.write32(base + psp::PREVIOUS_PSP, 0xFFFFFFFF);
    memory_.write16(base + psp::DOS_VERSION, uint16_t(DOS_VERSION_MAJOR | (DOS_VERSION_MINOR << 8)));
    memory_.write8(base + psp::DOS_CALL, 0xCD);
    memory_.write8(base + psp::DOS_CALL + 1, 0x21);
    memory_.write8(base + psp::DOS_CALL + 2, 0xCB);
    memory_.fill(base + psp::FCB1 + 1, ' ', 11);
    memory_.fill(base + psp::FCB2 + 1, ' ', 11);
    memory_.write8(base + psp::TAIL + 1, 0x0D);
}

void DosKernel::install_standard_handles(uint16_t psp_segment) {
    // Handles 0-2 share one CON entry; 3 is AUX and 4 is PRN.
    auto con = files_.add(device_file(DeviceId::Con, 0x02, "CON"));
    if (con) {
        files_.set_handle(psp_segment, 0, *con);
        files_.set_handle(psp_segment, 1, *con);
        files_.set_handle(psp_segment, 2, *con);
        files_.add_reference(*con);
        files_.add_reference(*con);
    }
    if (auto aux = files_.add(device_file(DeviceId::Aux, 0x02, "AUX")))
        files_.set_handle(psp_segment, 3, *aux);
    if (auto prn = files_.add(device_file(DeviceId::Prn, 0x01, "PRN")))
        files_.set_handle(psp_segment, 4, *prn);
}

DosResult<DosKernel::ProgramFile> DosKernel::read_program(const std::string& dos_path) {
    DosError err = DosError::None;
    auto path = drives_.canonical(dos_path, current_drive(), &err);
    if (!path) return err == DosError::InvalidDrive ? DosError::PathNotFound : err;
    auto host = drives_.host_path(*path, &err);
    if (!host) return err;
    UniqueFd fd(drives_.open_beneath(path->drive, *host, O_RDONLY, 0));
    if (!fd.valid()) return DosError::FileNotFound;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? DosError::AccessDenied : DosError::FileNotFound;
    std::vector<uint8_t> file(size_t(std::min<off_t>(st.st_size, off_t(GuestMemory::REAL_MODE_END))));
    size_t got = 0;
    while (got < file.size()) {
        ssize_t n = pread(fd.get(), file.data() + got, file.size() - got, off_t(got));
        if (n <= 0) break;
        got += size_t(n);
    }
    fd.reset();
    file.resize(got);
    ProgramFile program;
    program.path = std::move(*path);
    program.is_exe = is_exe_signature(file);
    if (program.is_exe) program.exe = DOS_TRY_VALUE(parse_exe_header(file, file.size()));
    program.bytes = std::move(file);
    return program;
}

DosError DosKernel::place_exe_image(const ProgramFile& program, uint16_t load_segment, uint16_t relocation,
                                    uint32_t room) {
    const ExeLayout& exe = program.exe;
    const std::vector<uint8_t>& file = program.bytes;
    // A fix-up outside the memory the image may use is a bad format; it is checked before
    // anything is written, so a refused image leaves memory as it was.
    for (uint16_t i = 0; i < exe.relocation_count; ++i) {
        size_t at = exe.relocation_offset + size_t(i) * 4;
        uint32_t where =
            uint32_t(file[at + 2] | (file[at + 3] << 8)) * 16 + uint32_t(file[at] | (file[at + 1] << 8));
        if (where + 2 > room) return DosError::BadFormat;
    }
    uint32_t base = uint32_t(load_segment) << 4;
    if (!GuestMemory::range_ok(base, std::max(exe.image_size, room))) return DosError::InsufficientMemory;
    memory_.copy_to_guest(base, std::span<const uint8_t>(file).subspan(exe.image_offset, exe.file_bytes));
    memory_.fill(base + exe.file_bytes, 0, exe.image_size - exe.file_bytes);
    for (uint16_t i = 0; i < exe.relocation_count; ++i) {
        size_t at = exe.relocation_offset + size_t(i) * 4;
        uint32_t where =
            uint32_t(file[at + 2] | (file[at + 3] << 8)) * 16 + uint32_t(file[at] | (file[at + 1] << 8));
        memory_.write16(base + where, uint16_t(memory_.read16(base + where) + relocation));
    }
    return DosError::None;
}

DosError DosKernel::exec(const ExecRequest& q) {
    if (cpu_.depth() >= MAX_EXEC_DEPTH) return DosError::InsufficientMemory;
    ProgramFile program = DOS_TRY_VALUE(read_program(q.path));
    const DosPath* path = &program.path;
    const std::vector<uint8_t>& file = program.bytes;
    bool is_exe = program.is_exe;
    const ExeLayout& exe = program.exe;
    if (!is_exe && file.empty()) {
        // An empty file holds no program: started, it would run whatever memory held.
        return DosError::BadFormat;
    } else if (!is_exe && file.size() > MAX_COM_SIZE) {
        return DosError::InsufficientMemory;
    }

    std::string full_name = std::string(1, char('A' + path->drive)) + ":\\" + path->components;
    uint16_t parent = current_psp();
    uint16_t strategy = allocation_strategy();
    // Loading high links upper memory for the two allocations only.
    struct UpperLink {
        MemoryArena& arena;
        bool restore;
        ~UpperLink() {
            // Unlinking what this call linked cannot be refused: upper memory is present.
            if (restore) static_cast<void>(arena.link_upper_memory(false));
        }
    };
    bool high = q.load_high && arena_.upper_memory_present();
    UpperLink upper_link{arena_, high && !arena_.upper_memory_linked()};
    if (high) static_cast<void>(arena_.link_upper_memory(true));  // present, so it links

    // The child's environment: the parent's strings, a count word of 1, the program's path.
    uint16_t source_env = q.environment;
    if (source_env == 0)
        source_env = parent ? memory_.read16(GuestAddress{parent, psp::ENVIRONMENT}) : master_environment_;
    std::vector<uint8_t> env;
    if (source_env != 0) {
        uint32_t base = uint32_t(source_env) << 4;
        size_t n = 0;
        bool ended = false;
        while (n < MAX_ENVIRONMENT && GuestMemory::range_ok(base, n + 1)) {
            uint8_t c = memory_.read8(base + uint32_t(n));
            env.push_back(c);
            ++n;
            if (c == 0 && (n == 1 || env[n - 2] == 0)) {
                ended = true;
                break;
            }
        }
        if (!ended) return DosError::BadEnvironment;
    } else {
        env.push_back(0);
    }
    env.push_back(1);
    env.push_back(0);
    env.insert(env.end(), full_name.begin(), full_name.end());
    env.push_back(0);
    // Both blocks belong to the system until the child's PSP exists.
    auto env_block = arena_.allocate(paragraphs_for(uint32_t(env.size())), mcb::OWNER_DOS,
                                     high ? uint16_t(STRATEGY_HIGH_FIRST | (strategy & 0x03)) : strategy);
    if (env_block.error != DosError::None) return env_block.error;
    memory_.copy_to_guest(GuestAddress{env_block.segment, 0}, env);
    // The master environment is only the source of the first program's copy. Once that is
    // made its block goes back to DOS, where it joins the room of the copy when the first
    // shell moves its variables to a larger block: a hole below the shell that takes the
    // shell's environment while a program runs.
    if (source_env == master_environment_ && master_environment_ != 0) {
        release_block(master_environment_);
        master_environment_ = 0;
    }

    // The program's block: COM programs get the largest block; EXE programs what their
    // header asks for, between the minimum and the maximum allocation.
    uint16_t min_paras, max_paras;
    bool image_at_top = is_exe && exe.min_alloc == 0 && exe.max_alloc == 0;
    if (is_exe) {
        uint32_t image = uint32_t(psp::PARAGRAPHS) + paragraphs_for(exe.image_size);
        min_paras = uint16_t(std::min<uint32_t>(0xFFFF, image + exe.min_alloc));
        max_paras = uint16_t(std::min<uint32_t>(0xFFFF, image + exe.max_alloc));
        if (image_at_top) max_paras = 0xFFFF;
        if (image + exe.min_alloc > 0xFFFF) {
            release_block(env_block.segment);
            return DosError::InsufficientMemory;
        }
    } else {
        min_paras = paragraphs_for(uint32_t(psp::SIZE + file.size() + 0x100));
        max_paras = 0xFFFF;
    }
    if (max_paras < min_paras) max_paras = min_paras;
    // A packed-file loader of EXEPACK's kind unpacks its program with segment arithmetic
    // that wraps round at 1 MiB when the program lies in the first 64 KiB, as it does on a
    // PC with A20 off; with A20 on it reads the high memory area instead and reports the
    // file as corrupt. Such a program is loaded above 64 KiB: the free memory below is held
    // while its block is chosen, then given back to it.
    struct HeldMemory {
        MemoryArena& arena;
        std::vector<uint16_t> blocks;
        void release() {
            for (uint16_t b : blocks) static_cast<void>(arena.free(b));
            blocks.clear();
        }
        ~HeldMemory() { release(); }
    } held{arena_, {}};
    if (is_exe && !high && has_packed_file_loader(exe, file))
        held.blocks = arena_.hold_free_below(PACKED_FILE_LOAD_FLOOR, mcb::OWNER_DOS);
    MemoryArena::Allocation block;
    // Upper memory first (a load high, or the strategy 80h that LOADHIGH sets): a program
    // that asks for more than any block holds, as every COM program does, takes the
    // largest upper block that holds its minimum before conventional memory is tried.
    bool upper_first = high || ((strategy & STRATEGY_HIGH_FIRST) != 0 && arena_.upper_memory_linked());
    if (upper_first) {
        uint16_t upper_only = uint16_t(STRATEGY_HIGH_ONLY | (strategy & 0x03));
        block = arena_.allocate(max_paras, mcb::OWNER_DOS, upper_only);
        if (block.error == DosError::InsufficientMemory && block.largest >= min_paras)
            block = arena_.allocate(block.largest, mcb::OWNER_DOS, upper_only);
    }
    if (!upper_first || block.error != DosError::None) {
        block = arena_.allocate(max_paras, mcb::OWNER_DOS, strategy);
        if (block.error == DosError::InsufficientMemory && block.largest >= min_paras)
            block = arena_.allocate(block.largest, mcb::OWNER_DOS, strategy);
    }
    if (block.error != DosError::None && !held.blocks.empty()) {
        // No room above 64 KiB: the program goes where it fits, as on DOS.
        held.release();
        block = arena_.allocate(max_paras, mcb::OWNER_DOS, strategy);
        if (block.error == DosError::InsufficientMemory && block.largest >= min_paras)
            block = arena_.allocate(block.largest, mcb::OWNER_DOS, strategy);
    }
    held.release();
    if (block.error != DosError::None) {
        release_block(env_block.segment);
        return block.error;
    }
    uint16_t seg = block.segment;
    uint16_t block_paras = arena_.mcb(uint16_t(seg - 1))->size;

    // Load the image, then relocate it; a relocation outside the block is a bad format. A
    // header that asks for no memory beyond the image (minimum and maximum allocation 0)
    // is loaded as high as it goes: at the top of its block, which is all the memory there
    // is, leaving the room between its PSP and its image to the program.
    uint16_t load_seg = uint16_t(seg + psp::PARAGRAPHS);
    if (image_at_top) load_seg = uint16_t(seg + block_paras - paragraphs_for(exe.image_size));
    if (is_exe) {
        uint32_t room = uint32_t(uint16_t(seg + block_paras - load_seg)) * 16;
        if (DosError e = place_exe_image(program, load_seg, load_seg, room); e != DosError::None) {
            release_block(seg);
            release_block(env_block.segment);
            return e;
        }
    } else {
        memory_.copy_to_guest(GuestAddress{seg, psp::SIZE}, file);
    }

    build_psp(seg, uint16_t(seg + block_paras), parent ? parent : seg, env_block.segment);
    uint32_t base = uint32_t(seg) << 4;
    memory_.write32(base + psp::TERMINATE_VECTOR, far_pointer_value(q.return_address));
    memory_.write32(base + psp::BREAK_VECTOR, memory_.read32(layout::ivt_entry(0x23)));
    memory_.write32(base + psp::CRITICAL_VECTOR, memory_.read32(layout::ivt_entry(0x24)));
    // The tail and the FCBs are copied as DOS copies them, with offsets that wrap round
    // inside their segments, so a pointer near the end of memory gives guest bytes only.
    uint8_t tail[128];
    memory_.read_wrapping(q.command_tail, tail);
    uint8_t tail_length = std::min<uint8_t>(tail[0], 126);
    tail[0] = tail_length;
    tail[tail_length + 1] = 0x0D;
    memory_.copy_to_guest(base + psp::TAIL, std::span<const uint8_t>(tail, size_t(tail_length) + 2));
    uint8_t fcb[16];
    memory_.read_wrapping(q.fcb1, fcb);
    memory_.copy_to_guest(base + psp::FCB1, fcb);
    uint8_t fcb1_drive = fcb[0];
    memory_.read_wrapping(q.fcb2, fcb);
    memory_.copy_to_guest(base + psp::FCB2, fcb);
    uint8_t fcb2_drive = fcb[0];

    arena_.set_owner(seg, seg);
    arena_.set_owner(env_block.segment, seg);
    std::string base_name = path->components.substr(path->components.find_last_of('\\') + 1);
    arena_.set_name(seg, base_name.substr(0, std::min<size_t>(8, base_name.find('.'))));
    if (parent)
        files_.inherit(parent, seg);
    else
        install_standard_handles(seg);

    if (upper_link.restore) static_cast<void>(arena_.link_upper_memory(false));
    upper_link.restore = false;

    Registers regs;
    auto drive_ok = [&](uint8_t d) { return d == 0 || (drives_.drive(d - 1) != nullptr); };
    regs.set_al(drive_ok(fcb1_drive) ? 0 : 0xFF);
    regs.set_ah(drive_ok(fcb2_drive) ? 0 : 0xFF);
    regs.ds = regs.es = seg;
    if (is_exe) {
        regs.ss = uint16_t(load_seg + exe.ss);
        regs.sp = exe.sp;
        regs.cs = uint16_t(load_seg + exe.cs);
        regs.ip = exe.ip;
    } else {
        regs.cs = regs.ss = seg;
        regs.ip = psp::SIZE;
        regs.sp = block_paras >= 0x1000 ? 0xFFFE : uint16_t(block_paras * 16 - 2);
        memory_.write16(GuestAddress{seg, regs.sp}, 0);
    }
    regs.flags = 0x0202;

    GuestAddress parent_dta = dta();
    set_current_psp(seg);
    set_dta(GuestAddress{seg, psp::TAIL});
    if (q.mode == ExecMode::LoadOnly) {
        // The caller starts the program itself: it gets the start registers (AX on the
        // child's stack, as DOS leaves it) and the child's PSP stays current.
        regs.sp = uint16_t(regs.sp - 2);
        memory_.write16(GuestAddress{regs.ss, regs.sp}, regs.ax);
        memory_.write32(q.start_block.plus(0x0E), far_pointer_value(GuestAddress{regs.ss, regs.sp}));
        memory_.write32(q.start_block.plus(0x12), far_pointer_value(GuestAddress{regs.cs, regs.ip}));
        processes_.push_back({seg, parent, cpu_.depth() - 1, parent_dta, true});
        return DosError::None;
    }
    size_t records_before = processes_.size();
    // The child runs outside the EXEC call that started it: InDOS is clear while it runs.
    GuestAddress in_dos = kernel_data::at(kernel_data::INDOS_FLAG);
    uint8_t in_dos_before = memory_.read8(in_dos);
    memory_.write8(in_dos, 0);
    auto start = [&](int level) { processes_.push_back({seg, parent, level, parent_dta}); };
    cpu_.run_program(regs, start);
    // DOS goes on at the terminate address the ended process's PSP held (now INT 22h).
    // That is this call's return unless the process set its own, as the shell's resident
    // part does: its code runs then, on a stack of the kernel's, and when it ends the
    // process again (after putting the parent's address back) the call returns. A
    // terminate address that keeps coming back is given up after a few rounds.
    for (int round = 0; round < MAX_TERMINATE_ROUNDS; ++round) {
        GuestAddress resume = far_pointer_address(memory_.read32(layout::ivt_entry(0x22)));
        if (resume == q.return_address || cpu_.unwinding() || processes_.size() > records_before) break;
        Registers at_terminate;
        at_terminate.cs = resume.segment;
        at_terminate.ip = resume.offset;
        at_terminate.ss = kernel_data::SEGMENT;
        at_terminate.sp = kernel_data::TERMINATE_STACK_TOP;
        at_terminate.ds = at_terminate.es = parent ? parent : seg;
        at_terminate.flags = 0x0002;
        cpu_.run_program(at_terminate, start);
    }
    memory_.write8(in_dos, in_dos_before);
    // A run cut short from outside (the machine stopping) leaves the record behind.
    while (processes_.size() > records_before) {
        ProcessRun run = processes_.back();
        processes_.pop_back();
        end_process(run, 0xFF, EndType::Normal, 0);
    }
    return DosError::None;
}

void DosKernel::release_block(uint16_t segment) { static_cast<void>(arena_.free(segment)); }

void DosKernel::end_process(const ProcessRun& run, uint8_t exit_code, EndType type,
                            uint16_t keep_paragraphs) {
    uint32_t base = uint32_t(run.psp) << 4;
    memory_.write32(layout::ivt_entry(0x22), memory_.read32(base + psp::TERMINATE_VECTOR));
    memory_.write32(layout::ivt_entry(0x23), memory_.read32(base + psp::BREAK_VECTOR));
    memory_.write32(layout::ivt_entry(0x24), memory_.read32(base + psp::CRITICAL_VECTOR));
    if (type == EndType::Resident) {
        arena_.resize(run.psp, std::max<uint16_t>(keep_paragraphs, psp::PARAGRAPHS));
    } else {
        files_.close_all(run.psp);
        close_fcb_files(run.psp);
        arena_.free_owned_by(run.psp);
    }
    memory_.write16(kernel_data::at(kernel_data::RETURN_CODE), uint16_t(exit_code | (uint16_t(type) << 8)));
    set_current_psp(run.parent_psp);
    set_dta(run.parent_dta);
}

void DosKernel::terminate(uint8_t exit_code, EndType type, uint16_t keep_paragraphs) {
    // A program loaded with 4B01h whose parent made its own PSP current again and ends
    // before starting it goes with the parent.
    uint16_t ending = current_psp();
    while (processes_.size() > 1 && processes_.back().started_by_parent && processes_.back().psp != ending) {
        ProcessRun unstarted = processes_.back();
        processes_.pop_back();
        end_process(unstarted, 0, EndType::Normal, 0);
    }
    if (processes_.empty()) return;
    ProcessRun run = processes_.back();
    processes_.pop_back();
    if (run.started_by_parent) {
        // No EXEC waits for it: the parent goes on at the child's terminate address, on the
        // stack of the parent's last DOS call.
        GuestAddress code = far_pointer_address(memory_.read32(GuestAddress{run.psp, psp::TERMINATE_VECTOR}));
        GuestAddress stack =
            far_pointer_address(memory_.read32(GuestAddress{run.parent_psp, psp::SAVED_STACK}));
        end_process(run, exit_code, type, keep_paragraphs);
        resume_ = Resume{code, stack};
        return;
    }
    end_process(run, exit_code, type, keep_paragraphs);
    cpu_.unwind_to(run.level);
}

void DosKernel::apply_resume(Registers& r) {
    if (!resume_) return;
    // The service call that ended the child returns to the terminate address instead, on
    // the stack the parent had when it made its last DOS call, with interrupts on.
    r.ss = resume_->stack.segment;
    r.sp = resume_->stack.offset;
    r.cs = resume_->code.segment;
    r.ip = resume_->code.offset;
    r.flags = 0x0202;
    resume_.reset();
}

int DosKernel::run_first_program(const std::string& command_line, std::string* error, FirstLoad load) {
    size_t start = command_line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        if (error) *error = "no program named";
        return 1;
    }
    size_t end = command_line.find_first_of(" \t", start);
    std::string program =
        command_line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string tail = end == std::string::npos ? "" : command_line.substr(end);
    if (tail.size() > 126) {
        // A DOS command tail holds 126 characters; cut short, it would be another command.
        if (error) *error = "the command line of " + program + " is longer than 126 characters";
        return 1;
    }

    // The master environment: empty until the shell fills its own; high with the shell.
    if (master_environment_ == 0) {
        bool upper = load == FirstLoad::HighWhenItFits && arena_.upper_memory_present();
        // Upper memory is present, so linking and unlinking it cannot be refused.
        if (upper) static_cast<void>(arena_.link_upper_memory(true));
        auto a = arena_.allocate(1, mcb::OWNER_DOS, upper ? STRATEGY_HIGH_FIRST : STRATEGY_FIRST_FIT);
        if (upper) static_cast<void>(arena_.link_upper_memory(false));
        if (a.error != DosError::None) {
            if (error) *error = "no memory for the environment";
            return 1;
        }
        master_environment_ = a.segment;
        memory_.fill(uint32_t(a.segment) << 4, 0, 16);
    }

    // The command tail and the two FCBs go through guest memory, as a parent's would.
    using namespace kernel_data;
    GuestAddress tail_at = at(TABLES);
    GuestAddress fcb1_at = at(TABLES + 0x80);
    GuestAddress fcb2_at = at(TABLES + 0x90);
    memory_.write8(tail_at, uint8_t(tail.size()));
    memory_.copy_to_guest(tail_at.plus(1),
                          std::span(reinterpret_cast<const uint8_t*>(tail.data()), tail.size()));
    memory_.write8(tail_at.plus(uint16_t(tail.size() + 1)), 0x0D);
    for (GuestAddress fcb : {fcb1_at, fcb2_at}) {
        memory_.fill(fcb.linear(), 0, 16);
        memory_.fill(fcb.linear() + 1, ' ', 11);
    }
    Registers r;
    r.ds = tail_at.segment;
    r.si = uint16_t(tail_at.offset + 1);
    r.es = fcb1_at.segment;
    r.di = fcb1_at.offset;
    // 29h reports a name's bad drive in AL, never as an error: the FCBs are filled either way.
    r.ax = int21_ax(Int21::parse_filename, 0x01);
    static_cast<void>(int21_parse_filename(r));
    r.es = fcb2_at.segment;
    r.di = fcb2_at.offset;
    r.ax = int21_ax(Int21::parse_filename, 0x01);
    static_cast<void>(int21_parse_filename(r));

    ExecRequest q;
    q.path = program;
    q.command_tail = tail_at;
    q.fcb1 = fcb1_at;
    q.fcb2 = fcb2_at;
    q.return_address = far_pointer_address(memory_.read32(layout::ivt_entry(0x22)));
    q.load_high = load == FirstLoad::HighWhenItFits;
    DosError e = exec(q);
    console_.flush();
    if (e != DosError::None) {
        if (error) {
            switch (e) {
                case DosError::FileNotFound:
                case DosError::PathNotFound: *error = "program not found: " + program; break;
                case DosError::InsufficientMemory: *error = "not enough memory for " + program; break;
                case DosError::BadFormat: *error = "not a valid program: " + program; break;
                default:
                    *error = "cannot run " + program + " (DOS error " + std::to_string(int(e)) + ")";
                    break;
            }
        }
        return 1;
    }
    return memory_.read8(kernel_data::at(kernel_data::RETURN_CODE));
}

DosError DosKernel::int21_terminate_program(Registers&) {  // AH=00h
    terminate(0, EndType::Normal);
    return DosError::None;
}

DosError DosKernel::int21_keep_program(Registers& r) {  // AH=31h
    terminate(r.al(), EndType::Resident, r.dx);
    return DosError::None;
}

DosError DosKernel::int21_terminate_with_code(Registers& r) {  // AH=4Ch
    terminate(r.al(), EndType::Normal);
    return DosError::None;
}

DosError DosKernel::int21_get_return_code(Registers& r) {  // AH=4Dh
    GuestAddress at = kernel_data::at(kernel_data::RETURN_CODE);
    r.ax = memory_.read16(at);
    memory_.write16(at, 0);
    return DosError::None;
}

void DosKernel::cpm_call(Registers& r) {
    // Entered by the far call at PSP:05h that a program reached with a near CALL 5: the
    // stack holds the far call's return (PSP:000Ah) and the near one. The far return's
    // segment and the near return's offset become the return of this far call.
    GuestAddress frame{r.ss, r.sp};
    uint16_t segment = memory_.read16(frame.plus(2));
    uint16_t near_return = memory_.read16(frame.plus(4));
    memory_.write16(frame.plus(2), near_return);
    memory_.write16(frame.plus(4), segment);
    r.sp = uint16_t(r.sp + 2);
    // The function is in CL; only the CP/M-compatible ones, 00h-24h, are offered here.
    if (r.cl() > CPM_LAST_FUNCTION) {
        r.set_al(0);
        return;
    }
    r.set_ah(r.cl());
    int21(r);
}

DosError DosKernel::int21_exec(Registers& r) {  // AH=4Bh
    if (r.al() != 0x00 && r.al() != 0x01 && r.al() != 0x03) return DosError::InvalidFunction;
    auto path = memory_.read_asciiz(GuestAddress{r.ds, r.dx}, 127);
    if (!path || path->empty()) return DosError::FileNotFound;
    GuestAddress block{r.es, r.bx};
    if (r.al() == 0x03) {
        // Overlay block: load segment, relocation factor.
        return load_overlay(*path, memory_.read16(block), memory_.read16(block.plus(2)));
    }
    ExecRequest q;
    q.mode = r.al() == 0x01 ? ExecMode::LoadOnly : ExecMode::Run;
    q.path = *path;
    q.environment = memory_.read16(block.plus(exec_block::ENVIRONMENT));
    q.command_tail = far_pointer_address(memory_.read32(block.plus(exec_block::COMMAND_TAIL)));
    q.fcb1 = far_pointer_address(memory_.read32(block.plus(exec_block::FCB1)));
    q.fcb2 = far_pointer_address(memory_.read32(block.plus(exec_block::FCB2)));
    q.return_address = GuestAddress{r.cs, r.ip};
    q.start_block = block;
    return exec(q);
}

DosError DosKernel::load_overlay(const std::string& dos_path, uint16_t load_segment, uint16_t relocation) {
    ProgramFile program = DOS_TRY_VALUE(read_program(dos_path));
    if (program.is_exe) return place_exe_image(program, load_segment, relocation, program.exe.image_size);
    // Any other file is an image as it stands, without fix-ups.
    uint32_t base = uint32_t(load_segment) << 4;
    if (!GuestMemory::range_ok(base, program.bytes.size())) return DosError::InsufficientMemory;
    memory_.copy_to_guest(base, program.bytes);
    return DosError::None;
}

DosError DosKernel::int21_set_psp(Registers& r) {  // AH=50h
    set_current_psp(r.bx);
    return DosError::None;
}

DosError DosKernel::int21_get_psp(Registers& r) {  // AH=51h
    r.bx = current_psp();
    return DosError::None;
}

DosError DosKernel::int21_get_psp_address(Registers& r) {  // AH=62h
    r.bx = current_psp();
    return DosError::None;
}

DosError DosKernel::int21_create_psp(Registers& r) {  // AH=26h
    uint16_t source = current_psp();
    if (source == 0) return DosError::None;
    memory_.copy_within(uint32_t(r.dx) << 4, uint32_t(source) << 4, psp::SIZE);
    return DosError::None;
}

DosError DosKernel::int21_create_child_psp(Registers& r) {  // AH=55h
    // A PSP at DX for a program the caller loads itself: memory top SI, the current PSP
    // as its parent, a copy of the parent's inheritable handles; it becomes the current PSP.
    uint16_t parent = current_psp();
    uint16_t environment = parent ? memory_.read16(GuestAddress{parent, psp::ENVIRONMENT}) : 0;
    build_psp(r.dx, r.si, parent, environment);
    uint32_t base = uint32_t(r.dx) << 4;
    memory_.write32(base + psp::TERMINATE_VECTOR, memory_.read32(layout::ivt_entry(0x22)));
    memory_.write32(base + psp::BREAK_VECTOR, memory_.read32(layout::ivt_entry(0x23)));
    memory_.write32(base + psp::CRITICAL_VECTOR, memory_.read32(layout::ivt_entry(0x24)));
    if (parent) files_.inherit(parent, r.dx);
    set_current_psp(r.dx);
    return DosError::None;
}

// The null functions: DOS answers them with AL = 0 and does nothing else.
DosError DosKernel::int21_null_18h(Registers& r) {  // AH=18h
    r.set_al(0);
    return DosError::None;
}
DosError DosKernel::int21_null_1dh(Registers& r) {  // AH=1Dh
    return int21_null_18h(r);
}
DosError DosKernel::int21_null_1eh(Registers& r) {  // AH=1Eh
    return int21_null_18h(r);
}
DosError DosKernel::int21_null_20h(Registers& r) {  // AH=20h
    return int21_null_18h(r);
}
DosError DosKernel::int21_null_61h(Registers& r) {  // AH=61h
    return int21_null_18h(r);
}
DosError DosKernel::int21_null_6bh(Registers& r) {  // AH=6Bh
    return int21_null_18h(r);
}

DosError DosKernel::int21_indos_address(Registers& r) {  // AH=34h
    GuestAddress flag = kernel_data::at(kernel_data::INDOS_FLAG);
    r.es = flag.segment;
    r.bx = flag.offset;
    return DosError::None;
}

DosError DosKernel::int21_switch_char(Registers& r) {  // AH=37h
    using namespace kernel_data;
    switch (r.al()) {
        case 0x00: r.set_dl(memory_.read8(at(SWITCH_CHAR))); break;
        case 0x01: memory_.write8(at(SWITCH_CHAR), r.dl()); break;
        // Device names need no \DEV\ prefix, and cannot be made to.
        case 0x02: r.set_dl(0xFF); break;
        case 0x03: break;
        default: r.set_al(0xFF); return DosError::None;
    }
    r.set_al(0x00);
    return DosError::None;
}

DosError DosKernel::int21_list_of_lists(Registers& r) {  // AH=52h
    r.es = kernel_data::SEGMENT;
    r.bx = kernel_data::LIST_OF_LISTS;
    return DosError::None;
}

DosError DosKernel::int21_set_vector(Registers& r) {  // AH=25h
    memory_.write32(layout::ivt_entry(r.al()), far_pointer_value(GuestAddress{r.ds, r.dx}));
    return DosError::None;
}

DosError DosKernel::int21_get_vector(Registers& r) {  // AH=35h
    GuestAddress v = far_pointer_address(memory_.read32(layout::ivt_entry(r.al())));
    r.es = v.segment;
    r.bx = v.offset;
    return DosError::None;
}

DosError DosKernel::int21_get_version(Registers& r) {  // AH=30h
    bool want_flags = r.al() == 0x01;
    r.set_al(DOS_VERSION_MAJOR);
    r.set_ah(DOS_VERSION_MINOR);
    r.set_bh(want_flags ? 0x00 : ZORVANE_OEM_NUMBER);
    r.set_bl(0);
    r.cx = 0;
    return DosError::None;
}

DosError DosKernel::int21_parse_filename(Registers& r) {  // AH=29h
    uint8_t input[128];
    memory_.read_wrapping(GuestAddress{r.ds, r.si}, input);
    size_t n = 0;
    while (n < sizeof input && input[n] != 0 && input[n] != 0x0D) ++n;
    auto valid = [](uint8_t drive, void* self) {
        return static_cast<DosKernel*>(self)->drives_.drive(drive - 1) != nullptr;
    };
    FcbParse p =
        parse_fcb_name(std::string_view(reinterpret_cast<const char*>(input), n), r.al(), valid, this);
    uint32_t fcb = GuestAddress{r.es, r.di}.linear();
    uint8_t control = r.al();
    if (p.has_drive || !(control & FCB_PARSE_KEEP_DRIVE)) memory_.write8(fcb, p.has_drive ? p.drive : 0);
    if (p.has_name || !(control & FCB_PARSE_KEEP_NAME)) memory_.copy_to_guest(fcb + 1, p.name);
    if (p.has_extension || !(control & FCB_PARSE_KEEP_EXTENSION)) memory_.copy_to_guest(fcb + 9, p.extension);
    r.si = uint16_t(r.si + p.consumed);
    r.set_al(p.result);
    return DosError::None;
}

DosError DosKernel::int21_break_and_boot(Registers& r) {  // AH=33h
    using namespace kernel_data;
    switch (r.al()) {
        case 0x00: r.set_dl(memory_.read8(at(BREAK_FLAG))); return DosError::None;
        case 0x01: memory_.write8(at(BREAK_FLAG), r.dl() ? 1 : 0); return DosError::None;
        case 0x05: r.set_dl(memory_.read8(at(BOOT_DRIVE))); return DosError::None;
        case 0x06:
            r.bx = uint16_t(DOS_VERSION_MAJOR | (DOS_VERSION_MINOR << 8));
            r.dx = 0;
            return DosError::None;
        default: r.set_al(0xFF); return DosError::None;
    }
}

}  // namespace zorvane
