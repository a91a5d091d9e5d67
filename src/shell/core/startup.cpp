// Start-up and end of the shell: the entry from the start stub, the process links, the
// shell's own options, COMSPEC, the banner, and the exit or the refusal to exit.
#include <algorithm>
#include <cstring>
#include <exception>

#include "build_date.hpp"
#include "platform/dos/layout/psp.hpp"
#include "platform/machine/verify.hpp"
#include "resident/resident_layout.hpp"
#include "shell/core/command_line.hpp"
#include "shell/core/context_store.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/core/xms_swap.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dialogue/resources.hpp"
#include "shell/dialogue/variables.hpp"
#include "shell/dos/bios_calls.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"
#include "version.hpp"

namespace zorvane::shell {

namespace {

// Bytes of the shell's own block kept behind the image for its guest-side data.
constexpr uint16_t SCRATCH_SIZE = 1024;
// A PSP gives the command tail 128 bytes: one for the length, up to 126 characters and the closing
// carriage return.
constexpr uint16_t MAX_TAIL = 126;

const char* const PRODUCT_NAME = "Zorvane";

// The variables the host gives the first shell (--env). One that does not fit grows the
// block; one that still does not fit is reported and left out.
// The room of the first shell's environment when /E does not give its size.
constexpr uint32_t FIRST_ENVIRONMENT_SIZE = 2048;

void set_host_variables(Shell& shell) {
    for (const auto& [name, value] : shell.host.environment) {
        if (set_env_var(shell, name, value) == 0) continue;
        env_resize_by(shell, 0, int32_t(name.size() + value.size() + 2));
        if (set_env_var(shell, name, value) != 0) error_message(shell, MSG_ENVIRONMENT_FULL, name);
    }
}

const char* const NOT_FOUND_TEXT =
    "Zorvane executable not found.\n"
    "You must specify the complete path to COMMAND.COM\n"
    "as the first argument of COMMAND, for instance:\n"
    "C:\\ZSYS\n";

// Has its own CR LF pairs because it goes out through write_handle, while the texts with a bare \n
// go through print_text.
const char* const REFUSAL_TEXT =
    "\r\n\r\nThe shell is about to be terminated, though, this is\r\n"
    "forbidden (usually by enabling the \"/P\" option).\r\n"
    "You must reboot the system or, if this shell runs in\r\n"
    "a multitasking environment, terminate this process/task manually.\r\n";

// Reads the resident directory that the start stub passes in DS:SI.
bool read_resident_directory(Shell& shell, const Registers& regs) {
    auto& m = shell.memory();
    GuestAddress dir{regs.ds, regs.si};
    // Both words are compared before a field is stored, so a foreign or older block leaves
    // shell.resident as it was.
    if (m.read16(dir.plus(resident::DIR_MAGIC)) != resident::DIRECTORY_MAGIC ||
        m.read16(dir.plus(resident::DIR_VERSION)) != resident::DIRECTORY_VERSION)
        return false;
    ResidentBlock& r = shell.resident;
    r.segment = regs.ds;
    r.swap_area = m.read16(dir.plus(resident::DIR_SWAP_AREA));
    r.pending_break = m.read16(dir.plus(resident::DIR_PENDING_BREAK));
    r.ctrl_c_handler = m.read16(dir.plus(resident::DIR_CTRL_C_HANDLER));
    r.child_ctrl_c_handler = m.read16(dir.plus(resident::DIR_CHILD_CTRL_C_HANDLER));
    r.critical_error_handler = m.read16(dir.plus(resident::DIR_CRITICAL_ERROR_HANDLER));
    r.resident_terminate = m.read16(dir.plus(resident::DIR_RESIDENT_TERMINATE));
    r.resident_end = m.read16(dir.plus(resident::DIR_RESIDENT_END));
    r.permanent_resident_end = m.read16(dir.plus(resident::DIR_PERMANENT_RESIDENT_END));
    r.image_end = m.read16(dir.plus(resident::DIR_IMAGE_END));
    r.enter_swap_stub = m.read16(dir.plus(resident::DIR_ENTER_SWAP_STUB));
    r.swap_call = m.read16(dir.plus(resident::DIR_SWAP_CALL));
    r.fail_handler = m.read16(dir.plus(resident::DIR_FAIL_HANDLER));
    // Everything behind the image is addressed with 16-bit offsets from the resident segment, so
    // the sum must stay within FFFFh. It is formed in 32 bits so that it cannot wrap first: an
    // image_end of F000h (61440) plus 1024 leaves 3071 bytes for the two guards and the context
    // room. The casts in shrink_own_block rely on this check.
    return r.image_end != 0 &&
           uint32_t(r.image_end) + SCRATCH_SIZE + 2 * HEAP_GUARD_SIZE + context_block_bytes_reserved() <=
               0xFFFF;
}

// The shell's block keeps the PSP, the image, the scratch buffer behind it and the room for
// the context segment while a program runs. The areas are placed only when the block
// has become that size.
DosStatus shrink_own_block(Shell& shell) {
    uint32_t bytes = (uint32_t(shell.resident.segment - shell.psp) << 4) + shell.resident.image_end +
                     SCRATCH_SIZE + 2 * HEAP_GUARD_SIZE + context_block_bytes_reserved();
    DOS_TRY(dos::resize(shell, shell.psp, uint16_t((bytes + 15) / 16)));
    // The scratch buffer sits between guard words, which the heap check tests.
    place_guarded_scratch(shell, GuestAddress{shell.resident.segment, shell.resident.image_end},
                          uint16_t(SCRATCH_SIZE + 2 * HEAP_GUARD_SIZE));
    // Behind it, the room that holds the context segment while a program runs.
    shell.context.save_area = GuestAddress{
        shell.resident.segment, uint16_t(shell.resident.image_end + SCRATCH_SIZE + 2 * HEAP_GUARD_SIZE)};
    shell.context.save_area_size = context_block_bytes_reserved();
    return {};
}

}  // namespace

std::string read_command_tail(Shell& shell) {
    auto& m = shell.memory();
    uint8_t length = m.read8(GuestAddress{shell.psp, psp::TAIL});
    // An oversized length is caught before a byte is copied, and the caller gets the same empty
    // text as for a shell started without arguments.
    if (length > MAX_TAIL) {
        error_message(shell, MSG_TAIL_TOO_LONG);
        return {};
    }
    std::string tail(length, '\0');
    for (uint8_t i = 0; i < length; ++i)
        tail[i] = char(m.read8(GuestAddress{shell.psp, uint16_t(psp::TAIL + 1 + i)}));
    // A 0 byte would end the text early; it is no character of a command line.
    tail.erase(std::remove(tail.begin(), tail.end(), '\0'), tail.end());
    return tail;
}

namespace {

// Nothing may escape into the CPU engine that called the shell's service: a shell that
// cannot go on says what stopped it on the host's error stream and ends its process with
// the fatal status (whose end unwinds back here and is let go).
void end_after_fault(Shell& shell, const char* what) {
    report_internal_error(what);
    try {
        shell_exit(shell, FATAL_EXIT_STATUS);
    } catch (...) {
    }
}

}  // namespace

void run_shell_process(Shell& shell, const Registers& regs) {
    try {
        try {
            shell.psp = dos::get_psp(shell);
            if (!read_resident_directory(shell, regs)) return;
            // Without its block the shell has no scratch buffer and nowhere to keep its
            // context: it cannot run.
            if (!shrink_own_block(shell)) fatal_exit(shell, "Memory allocation error");
            shell.breaks.pending_break = GuestAddress{shell.resident.segment, shell.resident.pending_break};
            int status = shell_main(shell);
            // The common way out: no exception is thrown past the frames below.
            shell_end(shell, status);
        } catch (const FatalExit& fatal) {
            // A damaged heap or memory chain: the shell ends with the fatal status.
            shell_end(shell, fatal.status);
        }
    } catch (const ProcessUnwound&) {
        // The process has ended; the service call returns into the unwinding engine.
    } catch (const std::exception& fault) {
        end_after_fault(shell, fault.what());
    } catch (...) {
        end_after_fault(shell, "an exception of unknown type");
    }
}

MayExit may_exit(Shell& shell) {
    return MayExit(shell.memory().read8(shell.resident.swap(resident::MAY_EXIT)));
}

void set_may_exit(Shell& shell, MayExit value) {
    shell.memory().write8(shell.resident.swap(resident::MAY_EXIT), uint8_t(value));
}

int shell_main(Shell& shell) {
    try {
        if (shell_init(shell) == 0) main_loop(shell, LoopMode::Interactive, std::nullopt);
    } catch (const FatalUnwind&) {
    }
    if (may_exit(shell) == MayExit::No) refuse_termination(shell);
    return shell.session.exit_status.value_or(0);
}

namespace {

// The shell's own switches that set a field alone; the others are read below.
constexpr OptionRow<StartupOptions> STARTUP_OPTIONS[] = {
    {"!", &StartupOptions::option_bang},
    {"D", &StartupOptions::skip_autoexec},
    {"F", &StartupOptions::option_f},
    {"L", &StartupOptions::option_l_value},
    {"LOW", &StartupOptions::option_low},
    {"MSG", &StartupOptions::keep_messages},
    {"SWAP", &StartupOptions::default_swap_mode},
    {"U", &StartupOptions::option_u_value},
};

}  // namespace

OptionStatus shell_option_handler(Shell& shell, std::string_view name, char letter, int sign,
                                  std::optional<std::string_view> value) {
    if (auto status = fill_named_option(STARTUP_OPTIONS, shell.options, shell, name, sign, value))
        return *status;
    char key = letter != 0 ? letter : ascii_upper(name.empty() ? char(0) : name[0]);
    bool long_name = letter == 0;
    switch (key) {
        case '?':
            if (long_name) break;
            shell.options.show_help = 1;
            return OptionStatus::Ok;
        // /C and /K end the options, however the word goes on: the rest is the command.
        case 'C': shell.options.init_exit_code = 7; return OptionStatus::StopCommand;
        case 'K': return OptionStatus::StopCommand;
        case 'E': {
            if (long_name) break;
            uint16_t n = 0;
            OptionStatus status = opt_number(shell, name, sign, value, n);
            if (status == OptionStatus::Ok) shell.options.requested_env_size = int16_t(n);
            return status;
        }
        case 'P': {
            if (long_name) break;
            OptionStatus status = OptionStatus::Ok;
            if (value) status = opt_string(shell, name, sign, value, shell.options.autoexec_name);
            set_may_exit(shell, MayExit::No);
            return status;
        }
        case 'Y': {
            if (long_name) break;
            bool trace = shell.session.trace_mode != 0;
            OptionStatus status = opt_bool(shell, name, sign, value, trace);
            shell.session.trace_mode = trace ? 1 : 0;
            return status;
        }
        default: break;
    }
    return refuse_unknown_option(shell, name);
}

void locate_shell_file(Shell& shell, LocateReport report, const std::string& text) {
    const bool verbose = report == LocateReport::Verbose;
    if (text.empty() || text.size() >= 0x7FFF) {
        if (verbose) error_message(shell, MSG_SYNTAX_ERROR);
        return;
    }
    std::string path = text;
    if (!(path.size() >= 3 && path[1] == ':' && path[2] == '\\')) {
        auto full = full_path(shell, path);
        if (!full) {
            if (verbose) error_message(shell, MSG_OUT_OF_MEMORY);
            return;
        }
        path = *full;
        if (verbose) error_message(shell, MSG_SHELL_PATH_COMPLETED, path);
    }
    while (!path.empty() && path.back() == '\\') path.pop_back();
    if (path_attributes(shell, path) & PATH_DIRECTORY) path += "\\COMMAND.COM";
    if (!(path_attributes(shell, path) & PATH_REGULAR)) {
        if (verbose) error_message(shell, MSG_FILE_NOT_OPENED, path);
        return;
    }
    shell.comspec_path = path;
    shell.swp_extension_offset = 0;
    size_t name = file_name_part(*shell.comspec_path);
    size_t dot = shell.comspec_path->find('.', name);
    if (dot != std::string::npos && equal_ignoring_case(shell.comspec_path->substr(dot), ".swp")) {
        shell.comspec_path->replace(dot + 1, 3, "COM");
        shell.swp_extension_offset = uint16_t(dot + 1);
    }
}

int shell_init(Shell& shell) {
    auto& m = shell.memory();
    GuestAddress psp_at{shell.psp, 0};
    // Process links: the resident block remembers what the parent set.
    m.write16(shell.resident.swap(resident::PSP_SEGMENT), shell.psp);
    m.write16(shell.resident.swap(resident::RESIDENT_SEGMENT), shell.resident.segment);
    m.write32(shell.resident.swap(resident::SAVED_TERMINATE_ADDRESS),
              m.read32(psp_at.plus(psp::TERMINATE_VECTOR)));
    m.write32(psp_at.plus(psp::TERMINATE_VECTOR),
              far_pointer_value(GuestAddress{shell.resident.segment, shell.resident.resident_terminate}));
    m.write16(shell.resident.swap(resident::SAVED_PARENT_PSP), m.read16(psp_at.plus(psp::PARENT)));
    m.write16(psp_at.plus(psp::PARENT), shell.psp);
    dos::set_vector(shell, 0x23, GuestAddress{shell.resident.segment, shell.resident.ctrl_c_handler});
    dos::set_vector(shell, 0x24, GuestAddress{shell.resident.segment, shell.resident.critical_error_handler});

    uint16_t env = m.read16(psp_at.plus(psp::ENVIRONMENT));
    if (env != 0 && is_memory_block(shell, uint16_t(env - 1)) == 0)
        m.write16(psp_at.plus(psp::ENVIRONMENT), 0);

    shell.session.trace_mode = 0;
    shell.options.show_banner = 1;
    if (uint16_t p = env_extra_string(shell, 0, 0); p != 0) {
        uint16_t seg = env_segment(shell, 0);
        uint16_t size = block_size_bytes(shell, seg);
        auto text = p < size ? m.read_asciiz(GuestAddress{seg, p}, size_t(size - p - 1)) : std::nullopt;
        if (text) locate_shell_file(shell, LocateReport::Silent, *text);
    }
    env_clear_extra_strings(shell, 0);

    std::string tail = read_command_tail(shell);
    set_may_exit(shell, MayExit::Yes);

    std::optional<std::string> command;
    std::optional<std::string> console_device;
    int words = 0;
    const char* text = tail.c_str();
    for (;;) {
        OptionStatus status =
            scan_leading_options(shell, text,
                                 [&shell](DialogueContext&, std::string_view name, char letter, int sign,
                                          std::optional<std::string_view> value) {
                                     return shell_option_handler(shell, name, letter, sign, value);
                                 });
        if (status == OptionStatus::StopCommand) {
            if (*text == '/')
                command = std::string(text + 2);
            else
                error_message(shell, MSG_QUOTED_C_OR_K);
            break;
        }
        if (status != OptionStatus::Ok) {
            shell.options.show_help = 1;
            break;
        }
        if (*text == 0) break;
        const char* end = skip_word(text);
        std::string word = unquote_copy(text, end);
        text = end;
        ++words;
        if (words == 1) {
            locate_shell_file(shell, LocateReport::Verbose, word);
        } else if (words == 2) {
            console_device = word;
        } else {
            error_message(shell, MSG_TOO_MANY_PARAMETERS, word);
            shell.options.show_help = 1;
            break;
        }
    }
    // A command line that was refused runs nothing of itself, its console device included.
    if (console_device && !shell.options.show_help) run_internal_command(shell, "CTTY", *console_device);

    if (!shell.comspec_path) {
        print_text(shell, std::string(NOT_FOUND_TEXT) + "\n");
        return 1;
    }

    const bool first_shell = is_first_shell(shell);
    shell.env_alloc_flags |= ENV_STARTUP_FLAGS;
    const uint16_t environment = m.read16(GuestAddress{shell.psp, psp::ENVIRONMENT});
    if (shell.options.requested_env_size > 16 && shell.options.requested_env_size < 32767) {
        env_resize(shell, 0, uint32_t(shell.options.requested_env_size));
    } else if (first_shell &&
               (environment == 0 || block_size_bytes(shell, environment) < FIRST_ENVIRONMENT_SIZE)) {
        // The first shell's environment is the one its variables live in for the whole
        // session: it gets room for many (while a program runs it holds only what it uses).
        env_relocate(shell, 0, RELOC_NEW_BLOCK | RELOC_COPY | RELOC_FREE_OLD, FIRST_ENVIRONMENT_SIZE);
    } else if (env_free_size(shell, 0) < 256) {
        env_relocate(shell, 0, RELOC_NEW_BLOCK | RELOC_SIZE_PLUS_USED | RELOC_COPY | RELOC_FREE_OLD, 256);
    }
    const std::string comspec_name = "COMSPEC";
    if (set_env_var(shell, comspec_name, *shell.comspec_path) != 0) {
        env_resize_by(shell, 0, int32_t(shell.comspec_path->size() + 10));
        if (set_env_var(shell, comspec_name, *shell.comspec_path) != 0)
            set_env_var(shell, comspec_name, std::nullopt);
    }
    if (first_shell) {
        // The system drive's programs are found: PATH starts as the directory of the shell's
        // own file (Z:\ for the system's shell), which --env PATH=... and the PATH command
        // replace. The room of a fresh environment always holds it.
        const std::string& own = *shell.comspec_path;
        const std::string directory = own.substr(0, file_name_part(own));
        static_cast<void>(set_env_var(shell, "PATH", directory));
        set_host_variables(shell);
    }
    shell.shell_initialising = false;
    context_store_init(shell);
    xms_swap_init(shell);

    // The EXEC parameter block of the resident block.
    m.write32(shell.resident.swap(resident::EXEC_TAIL),
              far_pointer_value(GuestAddress{shell.psp, psp::TAIL}));
    m.write32(shell.resident.swap(resident::EXEC_FCB1),
              far_pointer_value(shell.resident.swap(resident::FCB1)));
    m.write32(shell.resident.swap(resident::EXEC_FCB2),
              far_pointer_value(shell.resident.swap(resident::FCB2)));

    if (shell.options.option_l_value) error_message(shell, MSG_OPTION_L_UNSUPPORTED);
    if (shell.options.option_u_value) error_message(shell, MSG_OPTION_U_UNSUPPORTED);
    if (shell.session.trace_mode) shell.options.show_banner = 0;
    const bool quiet = first_shell && shell.host.quiet;
    if (quiet) shell.options.show_banner = 0;
    if (shell.options.show_help) print_message(shell, MSG_SHELL_USAGE);
    if ((shell.options.show_help || shell.session.exit_requested) && may_exit(shell) == MayExit::Yes)
        return 7;

    if (may_exit(shell) == MayExit::No) {
        shell.options.init_exit_code = 0;
        std::string name = shell.options.autoexec_name.value_or("\\autoexec.bat");
        shell.options.show_banner = 0;
        if (!quiet) print_banner(shell);
        if (shell.options.skip_autoexec) {
            print_message(shell, MSG_STARTUP_SKIPPED, name);
        } else if (path_attributes(shell, name) != 0) {
            main_loop(shell, LoopMode::Once, name);
        } else {
            if (shell.options.autoexec_name) error_message(shell, MSG_FILE_NOT_FOUND, name);
            run_internal_command(shell, "DATE", "");
            run_internal_command(shell, "TIME", "");
        }
        shell.options.autoexec_name.reset();
    }
    // A shell that stays to read lines from the keyboard gets the lines of earlier runs.
    if (shell.options.init_exit_code == 0) load_lasting_history(shell);
    // An interactive first shell runs the user's start-up batch file before anything else
    // (a permanent shell has its own).
    if (first_shell && shell.host.autoexec && shell.options.init_exit_code != 7 &&
        may_exit(shell) == MayExit::Yes)
        main_loop(shell, LoopMode::Once, *shell.host.autoexec);
    if (command) {
        // What a /C run writes to a host pipe or file is its commands' output alone.
        shell.session.clean_output =
            first_shell && shell.host.clean_output && shell.options.init_exit_code == 7;
        main_loop(shell, LoopMode::Once, *command);
        return shell.options.init_exit_code;
    }
    if (shell.options.show_banner) {
        print_banner(shell);
        print_text(shell, "\n");
        run_internal_command(shell, "?", "");
        print_text(shell, "\n");
    }
    return 0;
}

void shell_cleanup(Shell& shell) {
    // The flag makes a second call harmless, and it is set before the work starts. A segment of 0
    // means that the directory was not taken over, so there are no saved links to restore.
    if (shell.session.cleanup_done || shell.resident.segment == 0) return;
    shell.session.cleanup_done = true;
    auto& m = shell.memory();
    GuestAddress psp_at{shell.psp, 0};
    // Undoes the two PSP changes of shell_init. This must happen before dos::terminate, since DOS
    // takes the parent and the return address from the PSP.
    m.write16(psp_at.plus(psp::PARENT), m.read16(shell.resident.swap(resident::SAVED_PARENT_PSP)));
    m.write32(psp_at.plus(psp::TERMINATE_VECTOR),
              m.read32(shell.resident.swap(resident::SAVED_TERMINATE_ADDRESS)));
    xms_release(shell);
}

bool is_first_shell(Shell& shell) {
    // The first program of the PC is its own parent; a shell started by a program is not.
    return shell.memory().read16(shell.resident.swap(resident::SAVED_PARENT_PSP)) == shell.psp;
}

namespace {

void before_end(Shell& shell, int status) {
    if (status == 0 && is_first_shell(shell) && shell.host_report != nullptr)
        shell.host_report->first_shell_status = shell.session.command_status;
    shell_cleanup(shell);
}

}  // namespace

void shell_exit(Shell& shell, int status) {
    before_end(shell, status);
    dos::terminate(shell, uint8_t(status));
}

void shell_end(Shell& shell, int status) {
    before_end(shell, status);
    dos::end_process(shell, uint8_t(status));
}

void refuse_termination(Shell& shell) {
    if (shell.session.input_ended && shell.host_report != nullptr) {
        // With the input at its end nobody can type to this shell again: refusing for ever
        // would only spin. The refusal is shown once and the PC stops; the host says why.
        write_shown(shell, STDOUT_HANDLE, std::string(REFUSAL_TEXT) + "\r\n");
        shell.host_report->permanent_shell_stopped = true;
        shell.port.stop_machine();
    }
    for (;;) {
        write_shown(shell, STDOUT_HANDLE, std::string(REFUSAL_TEXT) + "\r\n");
        bios::beep(shell);
        if (!bios::wait_milliseconds(shell, 1000)) {
            // Without a BIOS wait the text would repeat without pause; it has been shown,
            // and the shell stays here reading (and ignoring) input for ever.
            for (;;) read_byte(shell, STDIN_HANDLE);
        }
    }
}

void print_banner(Shell& shell) {
    std::string text = std::string("version ") + version::NUMBER + " pl " + version::PATCH_LEVEL +
                       " XMS_Swap [" + ZORVANE_BUILD_DATE + "]";
    // The empty line before it sets it apart on a screen; clean output has none.
    print_text(shell, std::string(shell.session.clean_output ? "" : "\n") + PRODUCT_NAME + " " + text + "\n");
}

}  // namespace zorvane::shell
