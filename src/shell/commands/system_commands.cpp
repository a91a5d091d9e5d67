// System commands: BEEP, BREAK, VERIFY, CLS, VER and the ? summary of internal commands.
#include <cstdio>

#include "platform/dos/dos_version.hpp"
#include "platform/machine/verify.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/core/xms_swap.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dos/bios_calls.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// The OEM number with which the family's own kernel answers INT 21h 30h.
constexpr uint8_t KERNEL_OEM_ID = ZORVANE_OEM_NUMBER;

// A program that the system drive holds when its utilities are there.
constexpr std::string_view UTILITY_MARKER = "Z:\\HELP.COM";

const char* on_off(bool on) { return on ? "on" : "off"; }

// The text in what completes the sentence: "set the verify state" gives "DOS does not set the
// verify state in this version of Zorvane." It goes to standard error, so redirected output stays
// free of it.
void report_dos_gap(Shell& shell, const char* what) {
    write_text(shell, STDERR_HANDLE, std::string("DOS does not ") + what + " in this version of Zorvane.\n");
}

// With no option given each flag stays false, and VER prints just the banner.
struct VerOptions {
    bool show_dos_version = false;
    bool show_text_w = false;
    bool show_text_d = false;
    bool show_text_c = false;
};

constexpr OptionRow<VerOptions> VER_OPTIONS[] = {
    {"R", &VerOptions::show_dos_version},
    {"W", &VerOptions::show_text_w},
    {"D", &VerOptions::show_text_d},
    {"C", &VerOptions::show_text_c},
};

}  // namespace

uint16_t beep_command(Shell& shell, std::string_view) {
    bios::beep(shell);
    return 0;
}

namespace {

// A DOS switch that BREAK and VERIFY show and set: how DOS reads and sets it, the message
// that shows it and what the report of a missing DOS service names.
struct DosSwitch {
    DosResult<bool> (*get)(DosContext& dos);
    DosStatus (*set)(DosContext& dos, bool on);
    uint16_t state_message;
    const char* report_gap;  // "report the break state"
    const char* set_gap;     // "set the break state"
};

uint16_t switch_command(Shell& shell, std::string_view arguments, const DosSwitch& sw) {
    const std::string text(arguments);
    OnOff choice = parse_on_off(text.c_str());
    switch (choice) {
        case OnOff::Empty:
        case OnOff::Missing: {
            auto on = sw.get(shell);
            if (!on) {
                report_dos_gap(shell, sw.report_gap);
                return 1;
            }
            print_message(shell, sw.state_message, on_off(*on));
            return 0;
        }
        case OnOff::On:
        case OnOff::Off: {
            if (!sw.set(shell, choice == OnOff::On)) {
                report_dos_gap(shell, sw.set_gap);
                return 1;
            }
            return 0;
        }
        case OnOff::Other: error_message(shell, MSG_ON_OR_OFF); return 1;
    }
    UNREACHABLE("an on/off word without a case");
}

constexpr DosSwitch BREAK_SWITCH{dos::get_break, dos::set_break, MSG_BREAK_STATE, "report the break state",
                                 "set the break state"};
constexpr DosSwitch VERIFY_SWITCH{dos::get_verify, dos::set_verify, MSG_VERIFY_STATE,
                                  "report the verify state", "set the verify state"};

}  // namespace

uint16_t break_command(Shell& shell, std::string_view arguments) {
    return switch_command(shell, arguments, BREAK_SWITCH);
}

uint16_t verify_command(Shell& shell, std::string_view arguments) {
    return switch_command(shell, arguments, VERIFY_SWITCH);
}

uint16_t cls_command(Shell& shell, std::string_view) {
    // The size is asked for on each call, so the clear fits the present video mode. Corners count
    // from 0: 80 columns by 25 rows give 79 and 24 as the lower right corner.
    bios::ScreenShape screen = bios::screen_shape(shell);
    // Scroll the whole screen blank in light grey on black, then the cursor to the top.
    bios::scroll_up(shell, 0, 0x07, {0, 0}, {uint8_t(screen.columns - 1), uint8_t(screen.rows - 1)});
    // The BIOS scroll leaves the cursor where it was, so it has to be moved separately, on the
    // page being shown.
    bios::set_cursor(shell, screen.active_page, {0, 0});
    return 0;
}

uint16_t ver_command(Shell& shell, std::string_view arguments) {
    print_banner(shell);
    VerOptions o;
    const std::string text(arguments);
    const char* p = text.c_str();
    const OptionHandler options = option_table_handler(VER_OPTIONS, o);
    for (;;) {
        p = skip_delimiters(p);
        if (*p == 0) break;
        const char* end = skip_word(p);
        std::string word = unquote_copy(p, end);
        p = end;
        OptionStatus status = scan_one_option(shell, options, word);
        if (status != OptionStatus::Ok && status != OptionStatus::Keep && status != OptionStatus::NotAnOption)
            return 1;
    }
    if (o.show_dos_version) {
        dos::Version v = dos::get_version(shell);
        print_message(shell, MSG_VER_DOS, uint16_t(v.major), uint16_t(v.minor));
        if (v.oem == KERNEL_OEM_ID) {
            if (v.revision_high == 0xFF)
                print_message(shell, MSG_VER_NO_REVISION);
            else
                print_message(shell, MSG_VER_REVISION, uint16_t(v.revision_low >> 8),
                              uint16_t(v.revision_low & 0xFF), uint16_t(v.revision_high));
        }
    }
    if (o.show_text_w) print_message(shell, MSG_VER_WARRANTY);
    if (o.show_text_d) print_message(shell, MSG_VER_DEVELOPERS);
    if (o.show_text_c) print_message(shell, MSG_VER_COPYING);
    return 0;
}

uint16_t command_summary(Shell& shell, std::string_view) {
    print_message(shell, MSG_HELP_HEADING);
    std::string listing;
    int column = 0;
    for (const InternalCommand& row : shell.commands) {
        if (++column == 8) {
            listing += row.name;
            listing += "\n";
            column = 0;
        } else {
            char cell[16];
            std::snprintf(cell, sizeof cell, "%-10s", row.name);
            listing += cell;
        }
    }
    if (column != 0) listing += "\n";
    print_text(shell, listing);
    for (uint16_t number :
         {MSG_FEATURES_FIRST, MSG_FEATURE_ALIASES, MSG_FEATURE_HISTORY, MSG_FEATURE_COMPLETION,
          MSG_FEATURE_DIRECTORY_STACK, MSG_FEATURE_LAST_DIRECTORY, MSG_FEATURE_INSTALLABLE})
        print_message(shell, number);
    if (shell.session.swap_mode != SwapMode::Unavailable && shell.options.default_swap_mode)
        print_message(shell, MSG_FEATURES_SWAP);
    for (uint16_t number : {MSG_FEATURE_COUNTRY, MSG_FEATURE_CLOCK}) print_message(shell, number);
    // The system drive's utilities are named when they are there.
    if (path_attributes(shell, UTILITY_MARKER) != 0) print_message(shell, MSG_FEATURE_UTILITIES);
    print_message(shell, MSG_FEATURES_LAST);
    print_text(shell, "\n");
    return 0;
}

}  // namespace zorvane::shell
