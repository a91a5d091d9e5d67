// The typed INT 21h functions of the shell.
#include "shell/dos/int21.hpp"

#include <span>

#include "platform/dos/int21_functions.hpp"

namespace zorvane::shell::dos {

namespace {

// A result register read back as the value of a call that did not fail.
template <typename T>
DosResult<T> value_unless(const DosStatus& status, T value) {
    // Callers run raise() in a statement of its own and only then pass a register in. Inside one
    // argument list the order of evaluation is open, and the register could be read before the
    // interrupt. After a failed call the value passed in means nothing and is dropped for the
    // error.
    if (!status) return status.error();
    return value;
}

// A call that takes one path in DS:DX.
DosStatus path_call(DosContext& dos, uint16_t ax, std::string_view path, uint16_t cx = 0) {
    // The path lands at the start of the scratch buffer, so anything an earlier call left there
    // must already have been read out.
    auto at = scratch_asciiz(dos, path);
    if (!at) return DosError::InsufficientMemory;
    Registers r;
    r.ax = ax;
    r.cx = cx;
    r.ds = at->segment;
    r.dx = at->offset;
    return raise(dos, r);
}

// Where a call's second string or its output goes in the scratch buffer.
constexpr uint16_t SECOND_STRING = 256;

}  // namespace

void call(DosContext& dos, Registers& regs) { dos.port.interrupt(0x21, regs); }

DosStatus raise(DosContext& dos, Registers& regs) {
    // The registers are passed by reference and come back changed, which is how the callers get at
    // their results.
    dos.port.interrupt(0x21, regs);
    // A carry with AX 0 names no error, so GeneralFailure takes its place; AX 2 goes through as
    // error 2.
    if (regs.carry()) return DosError(regs.ax == 0 ? uint16_t(DosError::GeneralFailure) : regs.ax);
    return {};
}

std::optional<GuestAddress> scratch_asciiz(DosContext& dos, std::string_view text, uint16_t at) {
    // The extra 1 is for the terminating zero: a text of 12 characters at offset 256 needs a
    // buffer of at least 269 bytes.
    if (dos.scratch_size == 0 || uint32_t(at) + text.size() + 1 > dos.scratch_size) return std::nullopt;
    // DOS would stop at an embedded zero and act on a shorter name than the caller gave.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    GuestAddress to = dos.scratch.plus(at);
    GuestMemory& m = dos.memory();
    if (!m.copy_to_guest(to, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        return std::nullopt;
    m.write8(to.plus(uint16_t(text.size())), 0);
    return to;
}

DosResult<uint8_t> read_char_no_echo(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::direct_char_input);
    auto s = raise(dos, r);
    return value_unless(s, r.al());
}

DosResult<uint8_t> read_char_checked(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::read_char_without_echo);
    auto s = raise(dos, r);
    return value_unless(s, r.al());
}

void direct_output(DosContext& dos, uint8_t character) {
    Registers r;
    r.ax = int21_ax(Int21::direct_console_io);
    r.dx = character;
    call(dos, r);
}

bool input_waiting(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::input_status);
    call(dos, r);
    return r.al() == 0xFF;
}

uint8_t select_drive(DosContext& dos, uint8_t drive) {
    Registers r;
    r.ax = int21_ax(Int21::select_drive);
    r.dx = drive;
    call(dos, r);
    return r.al();
}

uint8_t current_drive(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::current_drive);
    dos.port.interrupt(0x21, r);
    return r.al();
}

void set_dta(DosContext& dos, GuestAddress dta) {
    Registers r;
    r.ax = int21_ax(Int21::set_dta);
    r.ds = dta.segment;
    r.dx = dta.offset;
    call(dos, r);
}

GuestAddress get_dta(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::get_dta);
    dos.port.interrupt(0x21, r);
    return {r.es, r.bx};
}

DosResult<DiskSpace> free_space(DosContext& dos, uint8_t drive) {
    Registers r;
    r.ax = int21_ax(Int21::free_space);
    r.dx = drive;
    dos.port.interrupt(0x21, r);
    if (r.ax == 0xFFFF) return DosError::InvalidDrive;
    return DiskSpace{r.ax, r.bx, r.cx, r.dx};
}

void set_vector(DosContext& dos, uint8_t vector, GuestAddress handler) {
    Registers r;
    r.ax = int21_ax(Int21::set_vector, vector);
    r.ds = handler.segment;
    r.dx = handler.offset;
    call(dos, r);
}

GuestAddress get_vector(DosContext& dos, uint8_t vector) {
    Registers r;
    r.ax = int21_ax(Int21::get_vector, vector);
    dos.port.interrupt(0x21, r);
    return {r.es, r.bx};
}

DosResult<Date> get_date(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::get_date);
    auto s = raise(dos, r);
    return value_unless(s, Date{r.dl(), r.dh(), r.cx, r.al()});
}

DosStatus set_date(DosContext& dos, const Date& date) {
    Registers r;
    r.ax = int21_ax(Int21::set_date);
    r.cx = date.year;
    r.set_dh(date.month);
    r.set_dl(date.day);
    auto s = raise(dos, r);
    if (s && r.al() == 0xFF) return DosError::InvalidData;
    return s;
}

DosResult<Time> get_time(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::get_time);
    auto s = raise(dos, r);
    return value_unless(s, Time{r.ch(), r.cl(), r.dh(), r.dl()});
}

DosStatus set_time(DosContext& dos, const Time& time) {
    Registers r;
    r.ax = int21_ax(Int21::set_time);
    r.set_ch(time.hour);
    r.set_cl(time.minute);
    r.set_dh(time.second);
    r.set_dl(time.hundredths);
    auto s = raise(dos, r);
    if (s && r.al() == 0xFF) return DosError::InvalidData;
    return s;
}

DosStatus set_verify(DosContext& dos, bool on) {
    Registers r;
    r.ax = int21_ax(Int21::set_verify, on ? 0x01 : 0x00);
    return raise(dos, r);
}

DosResult<bool> get_verify(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::get_verify);
    r.set_carry(false);
    auto s = raise(dos, r);
    return value_unless(s, r.al() != 0);
}

DosResult<bool> get_break(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::break_and_boot);
    auto s = raise(dos, r);
    return value_unless(s, r.dl() != 0);
}

DosResult<CodePages> get_code_pages(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::code_page, 0x01);
    auto s = raise(dos, r);
    return value_unless(s, CodePages{r.bx, r.dx});
}

DosStatus set_code_page(DosContext& dos, uint16_t active, uint16_t system) {
    Registers r;
    r.ax = int21_ax(Int21::code_page, 0x02);
    r.bx = active;
    r.dx = system;
    return raise(dos, r);
}

DosResult<uint8_t> boot_drive(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::break_and_boot, 0x05);
    auto s = raise(dos, r);
    return value_unless(s, r.dl());
}

DosStatus set_break(DosContext& dos, bool on) {
    Registers r;
    r.ax = int21_ax(Int21::break_and_boot, 0x01);
    r.dx = on ? 1 : 0;
    return raise(dos, r);
}

Version get_version(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::get_version);
    dos.port.interrupt(0x21, r);
    return Version{r.al(), r.ah(), r.bh(), r.bl(), r.cx};
}

namespace {

// AH=3Ch and AH=5Bh take the same registers and give the same result.
DosResult<uint16_t> create_file(DosContext& dos, uint16_t function, std::string_view path,
                                uint16_t attributes) {
    // This cannot go through path_call, which keeps its registers to itself, while the new handle
    // has to be read from AX.
    auto at = scratch_asciiz(dos, path);
    if (!at) return DosError::InsufficientMemory;
    Registers r;
    r.ax = function;
    r.cx = attributes;
    r.ds = at->segment;
    r.dx = at->offset;
    auto s = raise(dos, r);
    return value_unless(s, r.ax);
}

}  // namespace

DosResult<uint16_t> create(DosContext& dos, std::string_view path, uint16_t attributes) {
    return create_file(dos, int21_ax(Int21::create_file), path, attributes);
}

DosResult<uint16_t> create_new(DosContext& dos, std::string_view path, uint16_t attributes, TempLife life) {
    return create_file(dos,
                       int21_ax(Int21::create_new_file, life == TempLife::GoesUnlessRenamed ? 0x01 : 0x00),
                       path, attributes);
}

DosResult<uint16_t> open(DosContext& dos, std::string_view path, uint8_t mode) {
    auto at = scratch_asciiz(dos, path);
    if (!at) return DosError::InsufficientMemory;
    Registers r;
    r.ax = int21_ax(Int21::open_file, mode);
    r.ds = at->segment;
    r.dx = at->offset;
    auto s = raise(dos, r);
    return value_unless(s, r.ax);
}

DosStatus close(DosContext& dos, uint16_t handle) {
    Registers r;
    r.ax = int21_ax(Int21::close_file);
    r.bx = handle;
    return raise(dos, r);
}

void close_owned(DosContext& dos, uint16_t handle) {
    // The one place that lets a close's error go (see the header).
    static_cast<void>(close(dos, handle));
}

DosResult<uint16_t> read(DosContext& dos, uint16_t handle, GuestAddress to, uint16_t count) {
    Registers r;
    r.ax = int21_ax(Int21::read_file);
    r.bx = handle;
    r.cx = count;
    r.ds = to.segment;
    r.dx = to.offset;
    auto s = raise(dos, r);
    return value_unless(s, r.ax);
}

DosResult<uint16_t> write(DosContext& dos, uint16_t handle, GuestAddress from, uint16_t count) {
    Registers r;
    r.ax = int21_ax(Int21::write_file);
    r.bx = handle;
    r.cx = count;
    r.ds = from.segment;
    r.dx = from.offset;
    auto s = raise(dos, r);
    return value_unless(s, r.ax);
}

DosStatus delete_file(DosContext& dos, std::string_view path) {
    return path_call(dos, int21_ax(Int21::delete_file), path);
}

DosResult<uint32_t> seek(DosContext& dos, uint16_t handle, Seek origin, int32_t offset) {
    Registers r;
    r.ax = int21_ax(Int21::seek_file, uint8_t(origin));
    r.bx = handle;
    r.cx = uint16_t(uint32_t(offset) >> 16);
    r.dx = uint16_t(uint32_t(offset));
    auto s = raise(dos, r);
    return value_unless(s, (uint32_t(r.dx) << 16) | r.ax);
}

DosResult<uint16_t> get_attributes(DosContext& dos, std::string_view path) {
    auto at = scratch_asciiz(dos, path);
    if (!at) return DosError::InsufficientMemory;
    Registers r;
    r.ax = int21_ax(Int21::file_attributes);
    r.ds = at->segment;
    r.dx = at->offset;
    auto s = raise(dos, r);
    return value_unless(s, r.cx);
}

DosStatus set_attributes(DosContext& dos, std::string_view path, uint16_t attributes) {
    return path_call(dos, int21_ax(Int21::file_attributes, 0x01), path, attributes);
}

DosResult<uint16_t> device_information(DosContext& dos, uint16_t handle) {
    Registers r;
    r.ax = int21_ax(Int21::ioctl);
    r.bx = handle;
    auto s = raise(dos, r);
    return value_unless(s, r.dx);
}

DosStatus set_device_information(DosContext& dos, uint16_t handle, uint16_t info) {
    Registers r;
    r.ax = int21_ax(Int21::ioctl, 0x01);
    r.bx = handle;
    r.dx = info;
    return raise(dos, r);
}

DosResult<bool> removable_media(DosContext& dos, uint8_t drive) {
    Registers r;
    r.ax = int21_ax(Int21::ioctl, 0x08);
    r.bx = drive;
    auto s = raise(dos, r);
    return value_unless(s, r.ax == 0);
}

DosResult<uint16_t> duplicate_handle(DosContext& dos, uint16_t handle) {
    Registers r;
    r.ax = int21_ax(Int21::duplicate_handle);
    r.bx = handle;
    auto s = raise(dos, r);
    return value_unless(s, r.ax);
}

DosStatus force_duplicate(DosContext& dos, uint16_t handle, uint16_t onto) {
    Registers r;
    r.ax = int21_ax(Int21::force_duplicate_handle);
    r.bx = handle;
    r.cx = onto;
    return raise(dos, r);
}

namespace {

DosStatus rename_call(DosContext& dos, uint16_t ax, std::string_view from, std::string_view to) {
    auto a = scratch_asciiz(dos, from);
    auto b = scratch_asciiz(dos, to, SECOND_STRING);
    // The first name has offsets 0 to 255, its zero included. A name of 255 characters just fits;
    // one of 256 would have its zero overwritten by the second name. The test may follow the
    // copying because DOS has not been called yet.
    if (!a || !b || from.size() >= SECOND_STRING) return DosError::InsufficientMemory;
    Registers r;
    r.ax = ax;
    r.ds = a->segment;
    r.dx = a->offset;
    r.es = b->segment;
    r.di = b->offset;
    return raise(dos, r);
}

}  // namespace

DosStatus rename(DosContext& dos, std::string_view from, std::string_view to) {
    return rename_call(dos, int21_ax(Int21::rename_file), from, to);
}

DosStatus replace_file(DosContext& dos, std::string_view from, std::string_view to) {
    return rename_call(dos, int21_ax(Int21::rename_file, 0x01), from, to);
}

DosResult<TempFile> create_temp_file(DosContext& dos, std::string_view directory, TempLife life) {
    // The directory, and room behind it for the name DOS adds.
    constexpr size_t NAME_ROOM = 14;
    if (directory.size() + NAME_ROOM > dos.scratch_size) return DosError::PathNotFound;
    auto at = scratch_asciiz(dos, directory);
    if (!at) return DosError::InsufficientMemory;
    Registers r;
    r.ax = int21_ax(Int21::create_temp_file, life == TempLife::GoesUnlessRenamed ? 0x01 : 0x00);
    r.cx = 0;
    r.ds = at->segment;
    r.dx = at->offset;
    if (auto s = raise(dos, r); !s) return s.error();
    uint16_t handle = r.ax;
    auto path = dos.memory().read_asciiz(*at, directory.size() + NAME_ROOM);
    if (!path) {
        close_owned(dos, handle);
        return DosError::PathNotFound;
    }
    return TempFile{handle, *path};
}

DosResult<FileStamp> get_file_stamp(DosContext& dos, uint16_t handle) {
    Registers r;
    r.ax = int21_ax(Int21::file_date_time);
    r.bx = handle;
    auto s = raise(dos, r);
    return value_unless(s, FileStamp{r.cx, r.dx});
}

DosStatus set_file_stamp(DosContext& dos, uint16_t handle, FileStamp stamp) {
    Registers r;
    r.ax = int21_ax(Int21::file_date_time, 0x01);
    r.bx = handle;
    r.cx = stamp.time;
    r.dx = stamp.date;
    return raise(dos, r);
}

DosResult<uint32_t> serial_number(DosContext& dos, uint8_t drive) {
    constexpr uint16_t INFO_SIZE = 24;
    if (dos.scratch_size < INFO_SIZE) return DosError::InsufficientMemory;
    Registers r;
    r.ax = int21_ax(Int21::serial_number);
    r.bx = drive;
    r.ds = dos.scratch.segment;
    r.dx = dos.scratch.offset;
    if (auto s = raise(dos, r); !s) return s.error();
    return dos.memory().read32(dos.scratch.plus(2));
}

DosStatus make_directory(DosContext& dos, std::string_view path) {
    return path_call(dos, int21_ax(Int21::make_directory), path);
}
DosStatus remove_directory(DosContext& dos, std::string_view path) {
    return path_call(dos, int21_ax(Int21::remove_directory), path);
}
DosStatus change_directory(DosContext& dos, std::string_view path) {
    return path_call(dos, int21_ax(Int21::change_directory), path);
}

DosResult<std::string> current_directory(DosContext& dos, uint8_t drive) {
    // DOS writes at most 64 bytes, the terminator included.
    if (dos.scratch_size < 64) return DosError::InsufficientMemory;
    Registers r;
    r.ax = int21_ax(Int21::current_directory);
    r.dx = drive;
    r.ds = dos.scratch.segment;
    r.si = dos.scratch.offset;
    if (auto s = raise(dos, r); !s) return s.error();
    auto path = dos.memory().read_asciiz(dos.scratch, 63);
    if (!path) return DosError::InvalidData;
    return *path;
}

DosResult<std::string> true_name(DosContext& dos, std::string_view path) {
    if (path.size() >= SECOND_STRING || dos.scratch_size < SECOND_STRING + 128)
        return DosError::InsufficientMemory;
    auto at = scratch_asciiz(dos, path);
    if (!at) return DosError::InsufficientMemory;
    Registers r;
    r.ax = int21_ax(Int21::true_name);
    r.ds = r.es = at->segment;
    r.si = at->offset;
    r.di = uint16_t(at->offset + SECOND_STRING);
    if (auto s = raise(dos, r); !s) return s.error();
    auto name = dos.memory().read_asciiz(at->plus(SECOND_STRING), 127);
    if (!name) return DosError::InvalidData;
    return *name;
}

DosStatus find_first(DosContext& dos, std::string_view pattern, uint16_t attributes) {
    return path_call(dos, int21_ax(Int21::find_first), pattern, attributes);
}

DosStatus find_next(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::find_next);
    return raise(dos, r);
}

DosResult<uint16_t> allocate(DosContext& dos, uint16_t paragraphs) {
    Registers r;
    r.ax = int21_ax(Int21::allocate_memory);
    r.bx = paragraphs;
    auto s = raise(dos, r);
    return value_unless(s, r.ax);
}

uint16_t largest_free_block(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::allocate_memory);
    r.bx = 0xFFFF;
    if (raise(dos, r)) {
        // All of it was free: give the block back and report its size. A block that cannot
        // be given back stays the shell's, so nothing is free then.
        return free(dos, r.ax) ? 0xFFFF : 0;
    }
    return r.bx;
}

DosStatus free(DosContext& dos, uint16_t segment) {
    Registers r;
    r.ax = int21_ax(Int21::free_memory);
    r.es = segment;
    return raise(dos, r);
}

DosStatus resize(DosContext& dos, uint16_t segment, uint16_t paragraphs) {
    Registers r;
    r.ax = int21_ax(Int21::resize_memory);
    r.es = segment;
    r.bx = paragraphs;
    return raise(dos, r);
}

DosResult<uint16_t> get_strategy(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::allocation_strategy);
    auto s = raise(dos, r);
    return value_unless(s, r.ax);
}

DosStatus set_strategy(DosContext& dos, uint16_t strategy) {
    Registers r;
    r.ax = int21_ax(Int21::allocation_strategy, 0x01);
    r.bx = strategy;
    return raise(dos, r);
}

DosResult<bool> get_umb_link(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::allocation_strategy, 0x02);
    // A DOS that does not know the function and leaves the flags alone reports failure.
    r.set_carry(true);
    auto s = raise(dos, r);
    return value_unless(s, r.al() != 0);
}

DosStatus set_umb_link(DosContext& dos, bool linked) {
    Registers r;
    r.ax = int21_ax(Int21::allocation_strategy, 0x03);
    r.bx = linked ? 1 : 0;
    return raise(dos, r);
}

DosResult<GuestAddress> parse_fcb_name(DosContext& dos, GuestAddress from, GuestAddress fcb) {
    Registers r;
    r.ax = int21_ax(Int21::parse_filename, 0x01);
    r.ds = from.segment;
    r.si = from.offset;
    r.es = fcb.segment;
    r.di = fcb.offset;
    call(dos, r);
    if (r.al() == 0xFF) return DosError::InvalidDrive;
    return GuestAddress{r.ds, r.si};
}

DosStatus exec(DosContext& dos, std::string_view path, GuestAddress parameter_block) {
    auto at = scratch_asciiz(dos, path);
    if (!at) return DosError::InsufficientMemory;
    Registers r;
    r.ax = int21_ax(Int21::exec);
    r.ds = at->segment;
    r.dx = at->offset;
    r.es = parameter_block.segment;
    r.bx = parameter_block.offset;
    return raise(dos, r);
}

void terminate(DosContext& dos, uint8_t exit_code) {
    Registers r;
    r.ax = int21_ax(Int21::terminate_with_code, exit_code);
    dos.port.interrupt(0x21, r);
    // DOS always ends the process here; should it ever return, the process is gone anyway.
    throw ProcessUnwound{};
}

void end_process(DosContext& dos, uint8_t exit_code) {
    Registers r;
    r.ax = int21_ax(Int21::terminate_with_code, exit_code);
    // DOS always ends the process here; should it ever return, the process is gone anyway.
    (void)dos.port.interrupt_ending(0x21, r);
}

uint16_t return_code(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::get_return_code);
    dos.port.interrupt(0x21, r);
    return r.ax;
}

DosResult<GuestAddress> list_of_lists(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::list_of_lists);
    auto s = raise(dos, r);
    return value_unless(s, GuestAddress{r.es, r.bx});
}

uint16_t get_psp(DosContext& dos) {
    Registers r;
    r.ax = int21_ax(Int21::get_psp_address);
    dos.port.interrupt(0x21, r);
    return r.bx;
}

DosStatus extended_country_info(DosContext& dos, uint8_t function, GuestAddress buffer, uint16_t size) {
    Registers r;
    r.ax = int21_ax(Int21::extended_country_info, function);
    r.bx = 0xFFFF;
    r.dx = 0xFFFF;
    r.cx = size;
    r.es = buffer.segment;
    r.di = buffer.offset;
    return raise(dos, r);
}

}  // namespace zorvane::shell::dos
