// Parsing of the launcher's options.
#include "host/host_options.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "platform/bios/headless_backend.hpp"
#include "platform/dos/country_tables.hpp"

namespace zorvane {

// Turns the launcher's words into a HostOptions, or into an error message and an empty optional at
// the first word that fails. parse_host_options walks the words once and hands the values of
// --drive, --xms and --memory to parsers of their own, while --files, --country and --codepage
// share a 16-bit number parser and then check the number against limits or tables. Checks that tie
// two options together wait until the walk has ended, so word order does not matter to them.
// Functions that take an error pointer write through it untested, so it must point to a string.
std::optional<uint64_t> parse_drive_size(const std::string& value) {
    // KiB without a suffix, or with K, M or G; at least one allocation unit.
    std::string digits = value;
    // The unit starts at 1024 so that a bare number and one ending in K come out the same: 1440
    // and 1440K both give 1440 * 1024 = 1474560 bytes.
    uint64_t unit = 1024;
    // back() needs a character to look at, so an empty value passes this by and is refused by the
    // length test below. toupper lets k, m and g work too.
    if (!digits.empty()) {
        switch (std::toupper(static_cast<unsigned char>(digits.back()))) {
            case 'K': digits.pop_back(); break;
            case 'M':
                unit = uint64_t(1) << 20;
                digits.pop_back();
                break;
            case 'G':
                unit = uint64_t(1) << 30;
                digits.pop_back();
                break;
            default: break;
        }
    }
    // A lone K, M or G is empty by now and is refused. Eight digits are enough to write 64G in KiB
    // (67108864), and they bound the product below: 99999999 * 2^30 is about 1.07 * 10^17, far
    // under what 64 bits hold.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint64_t n = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
    }
    uint64_t bytes = n * unit;
    // Zero is refused here, so a caller that gets a value gets at least 1024 bytes. 64G itself
    // passes and 65G does not.
    if (bytes == 0 || bytes > (uint64_t(64) << 30)) return std::nullopt;
    return bytes;
}

// Reads the letter, then the directory, then the settings in whatever order they come; a setting
// given twice keeps its later value. Whether the directory exists is not looked at here. On
// failure the half-filled config is dropped and the reason is in *error.
std::optional<DriveConfig> parse_drive_option(const std::string& value, std::string* error) {
    // The size test has to come first, because value[1] is read right after it. Two characters are
    // enough: C= passes and leaves an empty directory.
    if (value.size() < 2 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
        *error = "--drive wants X=DIR, got '" + value + "'";
        return std::nullopt;
    }
    DriveConfig d;
    // The letter is stored in upper case, which the search for a free letter in host_program.cpp
    // relies on: it compares letters directly.
    d.letter = char(std::toupper(static_cast<unsigned char>(value[0])));
    std::string rest = value.substr(2);
    // The directory is everything up to the first ",ro", ",label=" or ",size=" suffix.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        // Every comma ends a part, and the last part is added before the loop stops, so parts
        // holds at least one entry and parts[0] exists even for C=. For C=games,ro,size=2M the
        // parts are games, ro and size=2M.
        size_t comma = rest.find(',', start);
        parts.push_back(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        // After a comma at the very end, start equals rest.size(), which find and substr both
        // accept. The empty part that results is refused below as an unknown setting.
        start = comma + 1;
    }
    d.host_dir = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "ro") {
            d.read_only = true;
        } else if (p.rfind("label=", 0) == 0) {
            // rfind from position 0 matches at the front or not at all, which makes it a prefix
            // test. The 6 is the length of "label=" and must change with it; an empty label is
            // accepted.
            d.label = p.substr(6);
        } else if (p.rfind("size=", 0) == 0) {
            // parse_drive_size gives no reason for a refusal, so the message is written here, with
            // the text after "size=" as the user typed it.
            auto bytes = parse_drive_size(p.substr(5));
            if (!bytes) {
                *error = "--drive size wants a size such as 100K, 1440K or 2M (at most 64G), got '" +
                         p.substr(5) + "'";
                return std::nullopt;
            }
            d.capacity = *bytes;
        } else {
            *error = "unknown --drive setting '" + p + "'";
            return std::nullopt;
        }
    }
    return d;
}

namespace {

// The largest XMS size: well inside the 32-bit addresses that XMS hands out.
constexpr uint32_t MAX_XMS_KIB = 1024 * 1024;

// Accepts plain decimal digits, with no sign, blank or suffix. It writes no message and lets 0
// through; the callers add their own range or table check and their own error text.
std::optional<uint16_t> parse_number16(const std::string& value) {
    // Five digits are enough for 65535, and the largest such number, 99999, fits n easily, so the
    // loop cannot overflow.
    if (value.empty() || value.size() > 5) return std::nullopt;
    uint32_t n = 0;
    for (char c : value) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        n = n * 10 + uint32_t(c - '0');
    }
    // Without this test the cast below would wrap: 65537 would come back as 1.
    if (n > 0xFFFF) return std::nullopt;
    return uint16_t(n);
}

// Joins the codes in the form "1, 33, 44" for the --country error. The separator goes in front of
// an entry, and the still empty list tells that the first one needs none.
std::string known_country_codes() {
    std::string list;
    for (const auto& c : known_countries()) list += (list.empty() ? "" : ", ") + std::to_string(c.code);
    return list;
}

// Builds the list for the --codepage error in the same way as known_country_codes.
std::string known_code_page_numbers() {
    std::string list;
    for (const auto& t : known_code_pages()) list += (list.empty() ? "" : ", ") + std::to_string(t.code_page);
    return list;
}

}  // namespace

// The result is in KiB whatever the suffix: 4096 and 4096K give 4096, and 16M gives 16 * 1024 =
// 16384. Zero is a valid result, distinct from the empty optional that marks a failure.
std::optional<uint32_t> parse_xms_size(const std::string& value, std::string* error) {
    std::string digits = value;
    uint64_t unit = 1;
    if (!digits.empty() && (digits.back() == 'K' || digits.back() == 'k')) {
        digits.pop_back();
    } else if (!digits.empty() && (digits.back() == 'M' || digits.back() == 'm')) {
        digits.pop_back();
        unit = 1024;
    }
    uint64_t n = 0;
    // A bad length or a non-digit clears ok, but the loop still runs to the end. n may then wrap
    // or hold nonsense, which does no harm because it is unsigned and is not used once ok is
    // false. With ten digits at most, n * unit stays near 10^13 and fits.
    bool ok = !digits.empty() && digits.size() <= 10;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) ok = false;
        n = n * 10 + uint64_t(c - '0');
    }
    // The limit is applied after scaling: 1024M is 1048576 KiB and passes, while 1025M is 1049600
    // KiB and is refused.
    if (!ok || n * unit > MAX_XMS_KIB) {
        *error = "--xms wants a size such as 16M, 4096K or 0 (at most 1024M), got '" + value + "'";
        return std::nullopt;
    }
    return uint32_t(n * unit);
}

// A bare number already means MiB, so the M is dropped without scaling: 16 and 16M both give 16. A
// K or G stays in the digits and fails the digit test.
std::optional<uint32_t> parse_memory_size(const std::string& value, std::string* error) {
    std::string digits = value;
    if (!digits.empty() && (digits.back() == 'M' || digits.back() == 'm')) digits.pop_back();
    uint32_t n = 0;
    // Five digits keep n at 99999 or less. A longer value may wrap n, but ok is false by then and
    // the value is refused whatever n holds.
    bool ok = !digits.empty() && digits.size() <= 5;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) ok = false;
        n = n * 10 + uint32_t(c - '0');
    }
    // Both limits are themselves allowed. The message is built from the same constants, so it
    // follows them when they change.
    if (!ok || n < GuestMemory::MIN_MIB || n > GuestMemory::MAX_MIB) {
        *error = "--memory wants a size in MiB from " + std::to_string(GuestMemory::MIN_MIB) + " to " +
                 std::to_string(GuestMemory::MAX_MIB) + ", got '" + value + "'";
        return std::nullopt;
    }
    return n;
}

namespace {

// The memory that holds an XMS driver of xms_kib above the high memory area, in MiB.
uint32_t memory_for_xms(uint32_t xms_kib) {
    // The driver's memory begins at REAL_MODE_END, so everything below that address is added to
    // the size asked for. The cast makes the product 64 bits wide, so it cannot wrap for any
    // 32-bit size.
    uint64_t bytes = uint64_t(xms_kib) * 1024 + GuestMemory::REAL_MODE_END;
    // Adding one byte less than a MiB before dividing rounds up, since a partly used MiB must be
    // there as a whole. 16384 KiB alone is exactly 16 MiB, so with REAL_MODE_END added the result
    // is more than 16.
    return uint32_t((bytes + GuestMemory::MIB - 1) / GuestMemory::MIB);
}

}  // namespace

// Goes through the words with the index i, which also moves past a value that stands as its own
// word. An option that sets a single field may be repeated and the last one counts, while --drive
// and --env add to a list. --help and --version only set flags, so a bad option after them still
// fails the whole parse.
std::optional<HostOptions> parse_host_options(const std::vector<std::string>& args, std::string* error) {
    HostOptions o;
    // Records that the user chose the memory size. o.memory_mib cannot tell this by itself,
    // because its default looks the same as --memory with that number.
    bool memory_given = false;
    // Keeps the --xms value as typed, for the message after the loop that compares it with
    // --memory.
    std::string xms_text;
    // Host options come first: they end at the first word that is not one, or at "--",
    // and every word after that is the shell's, however it looks ("/C echo --version").
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            // Steps over the "--" so that it does not reach the shell; the words after it go there
            // untouched.
            ++i;
            break;
        }
        if (a == "-h") {
            o.show_help = true;
            continue;
        }
        if (a == "-q") {
            o.quiet = true;
            continue;
        }
        // A word such as "dir" or "/C", or one with a single dash other than -h and -q, ends the
        // host options. i stays on it, so it becomes the first shell argument.
        if (a.rfind("--", 0) != 0) break;
        std::string name = a, value;
        bool has_value = false;
        // The cut is at the first "=", so later ones stay in the value: --drive=C=games gives the
        // name --drive and the value C=games.
        if (size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        // Makes sure that value is filled, either from NAME=VALUE or from the next word.
        // has_value, not an empty value, decides this, so --log= counts as given and does not take
        // the next word.
        auto need_value = [&]() -> bool {
            if (has_value) return true;
            if (i + 1 >= args.size()) {
                *error = name + " needs a value";
                return false;
            }
            // The next word is taken whatever it looks like, even if it starts with "--". Moving i
            // here keeps the loop from reading the value again as an option.
            value = args[++i];
            return true;
        };
        if (name == "--help") {
            o.show_help = true;
        } else if (name == "--version") {
            o.show_version = true;
        } else if (name == "--drive") {
            if (!need_value()) return std::nullopt;
            // The parser has already written its message to *error, so a failure is passed
            // straight on; --xms and --memory do the same.
            auto d = parse_drive_option(value, error);
            if (!d) return std::nullopt;
            o.drives.push_back(*d);
        } else if (name == "--shell") {
            if (!need_value()) return std::nullopt;
            o.shell = value;
        } else if (name == "--umb") {
            if (!need_value()) return std::nullopt;
            if (value != "on" && value != "off") {
                *error = "--umb wants on or off";
                return std::nullopt;
            }
            o.upper_memory = value == "on";
        } else if (name == "--xms") {
            if (!need_value()) return std::nullopt;
            auto kib = parse_xms_size(value, error);
            if (!kib) return std::nullopt;
            o.xms_kib = *kib;
            xms_text = value;
        } else if (name == "--memory") {
            if (!need_value()) return std::nullopt;
            auto mib = parse_memory_size(value, error);
            if (!mib) return std::nullopt;
            o.memory_mib = *mib;
            memory_given = true;
        } else if (name == "--files") {
            if (!need_value()) return std::nullopt;
            auto n = parse_number16(value);
            // The range check follows FileTable's constants, but the numbers in the message are
            // written out, here and in host_usage, and have to be changed along with them.
            if (!n || *n < FileTable::MIN_FILES || *n > FileTable::MAX_FILES) {
                *error = "--files wants a number from 8 to 255, got '" + value + "'";
                return std::nullopt;
            }
            o.files = *n;
        } else if (name == "--country") {
            if (!need_value()) return std::nullopt;
            auto code = parse_number16(value);
            // The number test must come first, since *code may be read only when there is one. A
            // well-formed number that is not in the table gets the same message as a word that is
            // no number.
            if (!code || find_country(*code) == nullptr) {
                *error =
                    "--country: unknown country code '" + value + "' (known: " + known_country_codes() + ")";
                return std::nullopt;
            }
            o.country = *code;
        } else if (name == "--codepage") {
            if (!need_value()) return std::nullopt;
            auto page = parse_number16(value);
            if (!page || find_code_page(*page) == nullptr) {
                *error = "--codepage: unsupported code page '" + value +
                         "' (known: " + known_code_page_numbers() + ")";
                return std::nullopt;
            }
            o.code_page = *page;
        } else if (name == "--names") {
            if (!need_value()) return std::nullopt;
            if (value != "lower" && value != "upper") {
                *error = "--names wants lower or upper";
                return std::nullopt;
            }
            o.name_case = value == "lower" ? NameCase::Lower : NameCase::Upper;
        } else if (name == "--printer") {
            if (!need_value()) return std::nullopt;
            o.printer = value;
        } else if (name == "--history") {
            if (!need_value()) return std::nullopt;
            // An empty history field stands for the default file, so --history= could not be told
            // from the option being absent.
            if (value.empty()) {
                *error = "--history wants a file or none";
                return std::nullopt;
            }
            o.history = value;
        } else if (name == "--log") {
            if (!need_value()) return std::nullopt;
            o.log_path = value;
        } else if (name == "--log-all") {
            o.log_all = true;
        } else if (name == "--console") {
            if (!need_value()) return std::nullopt;
            if (value != "terminal" && value != "stream" && value != "headless") {
                *error = "--console wants terminal, stream or headless";
                return std::nullopt;
            }
            o.console = value;
        } else if (name == "--screen") {
            if (!need_value()) return std::nullopt;
            if (value == "terminal") {
                o.screen_sizing = ScreenSizing::FollowHost;
            } else if (parse_screen_size(value, &o.screen_columns, &o.screen_rows)) {
                // Set explicitly although it is the default, because an earlier --screen terminal
                // may have changed it: the last --screen counts.
                o.screen_sizing = ScreenSizing::Fixed;
            } else {
                *error = "--screen wants COLSxROWS or terminal, got '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--ansi") {
            if (!need_value()) return std::nullopt;
            if (value != "on" && value != "off") {
                *error = "--ansi wants on or off";
                return std::nullopt;
            }
            o.ansi = value == "on" ? Ansi::On : Ansi::Off;
        } else if (name == "--keys") {
            if (!need_value()) return std::nullopt;
            o.keys = value;
        } else if (name == "--screen-dump") {
            if (!need_value()) return std::nullopt;
            o.screen_dump = value;
        } else if (name == "--quiet") {
            o.quiet = true;
        } else if (name == "--trace") {
            o.trace = true;
        } else if (name == "--env") {
            if (!need_value()) return std::nullopt;
            // Without an "=", find gives npos and substr returns the whole value, so this is the
            // name in both forms, NAME=VALUE and NAME.
            std::string variable = value.substr(0, value.find('='));
            // Blanks are refused in the name alone: "A B=1" fails, "A=B 1" is fine. An empty name,
            // as in "=1", fails too.
            if (variable.empty() || variable.find_first_of(" \t") != std::string::npos) {
                *error = "--env wants NAME=VALUE or NAME, got '" + value + "'";
                return std::nullopt;
            }
            // The text is kept whole; host_variables splits it again and looks up a bare NAME in
            // the host's environment.
            o.environment.push_back(value);
        } else if (name == "--autoexec") {
            if (!need_value()) return std::nullopt;
            if (value.empty()) {
                *error = "--autoexec wants a file or none";
                return std::nullopt;
            }
            o.autoexec = value;
        } else if (name == "--raw-output") {
            o.raw_output = true;
        } else if (name == "--fast-clock") {
            o.fast_clock = true;
        } else if (name == "--count-instructions") {
            o.count_instructions = true;
        } else if (name == "--cpu") {
            if (!need_value()) return std::nullopt;
            o.cpu = parse_cpu_engine(value);
            // The field is assigned before the test, which is harmless because a failure returns
            // nothing and drops o. An empty o.cpu must not get past here, as it means that --cpu
            // was not given.
            if (!o.cpu) {
                *error = "--cpu wants own or unicorn";
                return std::nullopt;
            }
        } else if (name == "--cpu-model") {
            if (!need_value()) return std::nullopt;
            o.cpu_model = parse_cpu_model(value);
            if (!o.cpu_model) {
                *error = "--cpu-model wants 386 or 486";
                return std::nullopt;
            }
        } else {
            *error = "unknown option " + name + " (see --help)";
            return std::nullopt;
        }
    }
    // Tested after the loop so that --log-all may stand before --log. An empty file name counts as
    // no log.
    if (o.log_all && o.log_path.empty()) {
        *error = "--log-all wants --log FILE";
        return std::nullopt;
    }
    // An XMS size chooses the memory that holds it unless --memory is given too, which
    // must then hold it.
    if (o.xms_kib != 0 && o.xms_kib != XMS_ALL_EXTENDED_MEMORY) {
        uint32_t needed = memory_for_xms(o.xms_kib);
        if (!memory_given) {
            // Memory is raised when needed but not lowered: a small --xms keeps the default size,
            // and a large one lifts it to what memory_for_xms returns.
            o.memory_mib = std::max(o.memory_mib, needed);
        } else if (needed > o.memory_mib) {
            *error = "--xms " + xms_text + " needs --memory " + std::to_string(needed) + " or more (" +
                     std::to_string(o.memory_mib) + " MiB leave " +
                     std::to_string((o.memory_mib * GuestMemory::MIB - GuestMemory::REAL_MODE_END) / 1024) +
                     "K above the high memory area)";
            return std::nullopt;
        }
    }
    // i is at most args.size(): need_value moves it only when another word exists, and "--" moves
    // it one past itself. When host options use up every word, the range is empty and so are the
    // shell's arguments.
    o.shell_arguments.assign(args.begin() + std::ptrdiff_t(i), args.end());
    return o;
}

// Returns one string literal, so the pointer stays valid for the whole run and must not be freed.
// Defaults, ranges and the lists of countries and code pages are written out by hand here, so a
// change to the constants or tables has to be repeated in this text.
const char* host_usage() {
    return "Usage: zorvane [host options] [--] [shell options and command]\n"
           "       zorvane [host options] [/C] HOST/PATH/PROG.EXE|.COM|.BAT [arguments]\n"
           "\n"
           "Runs a DOS command interpreter in a small virtual PC. A first word that is a\n"
           "host path to a COM, EXE or BAT file maps its folder as drive C: (or the first\n"
           "free letter when --drive C= is given) and runs it there.\n"
           "\n"
           "Host options come first; they end at the first word that is not one, or at --.\n"
           "The words after them are the shell's command line (with --shell, they follow\n"
           "that program's own arguments).\n"
           "\n"
           "Host options:\n"
           "  --drive X=DIR[,ro][,label=NAME][,size=N]\n"
           "                                   map drive X to a host directory (C: is the\n"
           "                                   current directory unless given); X= alone is\n"
           "                                   a drive with no medium; size= gives it a\n"
           "                                   capacity (KiB, or with K, M or G: 1440K, 2M)\n"
           "  --shell 'PATH ARGS'              the first program the PC runs, as a SHELL=\n"
           "                                   line names it (default Z:\\COMMAND.COM)\n"
           "  --umb on|off                     upper memory blocks (default on)\n"
           "  --memory N                       the PC's memory in MiB, 2 to 2048 (default 16, or\n"
           "                                   what --xms needs)\n"
           "  --xms SIZE                       extended memory of the XMS driver, at the top of\n"
           "                                   memory: KiB, or with K or M (default: all above\n"
           "                                   the high memory area); 0 turns XMS off\n"
           "  --files N                        files open at once in the whole PC, as\n"
           "                                   FILES= sets it: 8 to 255 (default 40)\n"
           "  --country N                      country code: 1, 33, 44, 49 or 81 (default 1)\n"
           "  --codepage N                     code page: 437 or 850 (default 437)\n"
           "  --names lower|upper              case of the host names of files and\n"
           "                                   directories DOS creates (default lower)\n"
           "  --printer FILE                   append PRN (LPT1) output to FILE; without it\n"
           "                                   the printer is not ready\n"
           "  --history FILE|none              the file that keeps the command history of an\n"
           "                                   interactive shell between runs (default\n"
           "                                   $XDG_STATE_HOME/zorvane/history); none: no file\n"
           "  --env NAME=VALUE, --env NAME     set NAME in the first shell's environment, or\n"
           "                                   copy it from the host's (repeatable); nothing\n"
           "                                   else of the host's environment reaches the PC\n"
           "  --autoexec FILE|none             the start-up batch file of an interactive shell\n"
           "                                   (default $XDG_CONFIG_HOME/zorvane/autoexec.bat\n"
           "                                   when it exists); none: no start-up file\n"
           "  -q, --quiet                      no banner and no command summary\n"
           "  --trace                          write each line the shell runs to stderr, after\n"
           "                                   expansion: NAME.BAT:LINE: text, or + text\n"
           "  --log FILE                       report unsupported DOS calls to FILE\n"
           "  --log-all                        with --log: report every DOS call with its\n"
           "                                   answer, and multiplex calls nothing answered\n"
           "  --console=terminal|stream|headless  the console back end (default: terminal\n"
           "                                   when stdin and stdout are terminals)\n"
           "  --raw-output                     stream: write the guest's bytes unchanged\n"
           "  --screen COLSxROWS|terminal      the PC's text screen (default 80x25), shown at\n"
           "                                   the top left of a larger terminal; terminal:\n"
           "                                   the terminal's size, followed as it changes\n"
           "  --ansi on|off                    interpret ANSI escape sequences written to the\n"
           "                                   console device (default on)\n"
           "  --keys SCRIPT                    headless: the keys typed, e.g. 'dir{Enter}'\n"
           "  --screen-dump FILE               headless: write the final screen to FILE\n"
           "  --fast-clock                     waits move the virtual clock instead of sleeping\n"
           "  --cpu own|unicorn                the CPU engine: our own interpreter or the\n"
           "                                   unicorn emulator (default: ZORVANE_CPU when\n"
           "                                   set, else own)\n"
           "  --cpu-model 386|486              the processor of the own engine: a 486 with its\n"
           "                                   coprocessor (default) or a 386 without one\n"
           "  --count-instructions             at the end, report on stderr how many guest\n"
           "                                   instructions ran (own CPU engine)\n"
           "  --help, -h                       show this text\n"
           "  --version                        show the version\n"
           "\n"
           "The exit status is the exit code of the first program. When that is the shell\n"
           "and it ends normally (status 0), it is the status of the shell's last command\n"
           "line: the exit code of the program it ran, 127 when the command was not found,\n"
           "1 when an internal command failed, 130 when a break ended it, else 0 (EXIT n\n"
           "ends the shell with n). Other shell statuses are passed on unchanged;\n"
           "2 means the PC or its first program could not be started;\n"
           "125 means a permanent shell (/P) stopped the PC when its input had ended;\n"
           "126 that the PC halted with interrupts off where no input could wake it.\n"
           "\n"
           "In the terminal, Ctrl-] stops the PC at once; Ctrl-\\ is a prefix for keys a\n"
           "terminal cannot send: Ctrl-\\ b Ctrl-Break, Ctrl-\\ a KEY Alt+KEY, Ctrl-\\ c KEY\n"
           "Ctrl+KEY, Ctrl-\\ s KEY Shift+KEY, Ctrl-\\ Ctrl-\\ and Ctrl-\\ ] the keys themselves.\n";
}

}  // namespace zorvane
