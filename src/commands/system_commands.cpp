// System commands: BEEP, BREAK, VERIFY, CLS, VER and the ? summary of internal commands.
#include <cstdio>

#include "core/command_table.hpp"
#include "core/shell_core.hpp"
#include "core/shell_io.hpp"
#include "messages/catalogue.hpp"
#include "messages/choice.hpp"
#include "messages/message_ids.hpp"
#include "commands/option_scanner.hpp"
#include "platform/dos/kernel.hpp"

namespace zorvane::shell {

namespace {

// The OEM number with which the family's own kernel answers INT 21h 30h.
constexpr uint8_t KERNEL_OEM_ID = ZORVANE_OEM_NUMBER;

const char* on_off(bool on) { return on ? "on" : "off"; }

// The second argument is spliced into the middle of the sentence, so it must be a verb phrase such
// as "report the break state".
void report_dos_gap(Shell& shell, const char* what) {
    write_text(shell, STDERR_HANDLE, std::string("DOS does not ") + what + " in this version of Zorvane.\n");
}

// The fields are 16 bits wide to select the flag-word overload of opt_bool. They start at 0
// because a bare option flips its flag: "/r" turns it on, and a second "/r" turns it off again.
struct VerOptions {
    uint16_t show_dos_version = 0;
    uint16_t show_text_w = 0;
    uint16_t show_text_d = 0;
    uint16_t show_text_c = 0;
};

int16_t ver_option(Shell& shell, VerOptions& o, std::string_view name, char letter, int sign,
                   std::optional<std::string_view> value) {
    // The letter is 0 for names longer than one character, so those reach the default case and are
    // refused as unknown.
    switch (letter) {
        case 'R': return opt_bool(shell, name, sign, value, o.show_dos_version);
        case 'W': return opt_bool(shell, name, sign, value, o.show_text_w);
        case 'D': return opt_bool(shell, name, sign, value, o.show_text_d);
        case 'C': return opt_bool(shell, name, sign, value, o.show_text_c);
        default: error_message(shell, MSG_UNKNOWN_OPTION, name); return OPT_FAILED;
    }
}

}  // namespace

uint16_t beep_command(Shell& shell, const char*) {
    beep(shell);
    return 0;
}

// Missing or empty text asks for the state, ON or OFF sets it, and anything else is refused before
// DOS is called.
uint16_t break_command(Shell& shell, const char* arguments) {
    switch (parse_on_off(arguments)) {
        case 0:
        case 1: {
            Registers r;
            // INT 21h function 33h with AL = 0 returns the break flag in DL; AL = 1 below sets it
            // from DL.
            r.ax = 0x3300;
            if (!dos_ok(shell, r)) {
                report_dos_gap(shell, "report the break state");
                return 1;
            }
            print_message(shell, MSG_BREAK_STATE, on_off(r.dl() != 0));
            return 0;
        }
        case 2:
        case 3: {
            Registers r;
            r.ax = 0x3301;
            r.dx = parse_on_off(arguments) == 2 ? 1 : 0;
            if (!dos_ok(shell, r)) {
                report_dos_gap(shell, "set the break state");
                return 1;
            }
            return 0;
        }
        default: error_message(shell, MSG_ON_OR_OFF); return 1;
    }
}

uint16_t verify_command(Shell& shell, const char* arguments) {
    switch (parse_on_off(arguments)) {
        case 0:
        case 1: {
            Registers r;
            r.ax = 0x5400;
            // Function 54h answers in AL, so carry is given a known state before the call.
            r.set_carry(false);
            if (!dos_ok(shell, r)) {
                report_dos_gap(shell, "report the verify state");
                return 1;
            }
            print_message(shell, MSG_VERIFY_STATE, on_off(r.al() != 0));
            return 0;
        }
        case 2:
        case 3: {
            Registers r;
            // Function 2Eh takes the new state in AL itself, so the whole word is chosen here:
            // 2E01h for on, 2E00h for off.
            r.ax = parse_on_off(arguments) == 2 ? 0x2E01 : 0x2E00;
            if (!dos_ok(shell, r)) {
                report_dos_gap(shell, "set the verify state");
                return 1;
            }
            return 0;
        }
        default: error_message(shell, MSG_ON_OR_OFF); return 1;
    }
}

uint16_t cls_command(Shell& shell, const char*) {
    auto& m = shell.kernel.memory();
    // The BIOS data area holds the row count less one at 0040:0084. The sum is cut to 8 bits, so a
    // stored 0 gives 1 and a stored 255 gives 0; both fall below 2 and become 25 rows.
    uint8_t rows = uint8_t(m.read8(GuestAddress{0x0040, 0x0084}) + 1);
    uint16_t columns = m.read16(GuestAddress{0x0040, 0x004A});
    if (rows < 2) rows = 25;
    if (columns == 0) columns = 80;
    uint8_t page = m.read8(GuestAddress{0x0040, 0x0062});
    // Scroll the whole screen blank in light grey on black, then the cursor to the top.
    Registers scroll;
    scroll.ax = 0x0600;
    scroll.bx = 0x0700;
    scroll.cx = 0;
    // The lower right corner, counted from zero, with the row in the high byte: 25 rows and 80
    // columns give 184Fh.
    scroll.dx = uint16_t(((rows - 1) << 8) | uint8_t(columns - 1));
    // An unwound run must leave the command at once, so the cursor call below is not made.
    if (shell.kernel.cpu().interrupt(0x10, scroll) == RunEnd::Unwound) throw ProcessUnwound{};
    Registers cursor;
    cursor.ax = 0x0200;
    // INT 10h function 02h takes the page in BH, so the cursor moves on the page being shown.
    cursor.bx = uint16_t(page << 8);
    cursor.dx = 0;
    if (shell.kernel.cpu().interrupt(0x10, cursor) == RunEnd::Unwound) throw ProcessUnwound{};
    return 0;
}

// The banner comes first, whatever the options are. The flags are gathered before any of the extra
// texts is printed, so a refused option or "/?" leaves those out and returns 1.
uint16_t ver_command(Shell& shell, const char* arguments) {
    print_banner(shell);
    VerOptions o;
    const char* p = arguments;
    for (;;) {
        p = skip_delimiters(p);
        if (*p == 0) break;
        const char* end = skip_word(p);
        std::string word = unquote_copy(p, end);
        p = end;
        int status = scan_one_option(
            shell,
            [&o](Shell& sh, std::string_view name, char letter, int sign, std::optional<std::string_view> value) {
                return ver_option(sh, o, name, letter, sign, value);
            },
            word);
        // Words that are not options are passed over without a message.
        if (status != OPT_OK && status != OPT_KEEP && status != OPT_NOT_AN_OPTION) return 1;
    }
    if (o.show_dos_version) {
        Registers r;
        // AL = 0 asks function 30h for the OEM number in BH. The version comes back with the major
        // number in AL and the minor in AH.
        r.ax = 0x3000;
        dos(shell, r);
        print_message(shell, MSG_VER_DOS, uint16_t(r.al()), uint16_t(r.ah()));
        // BL and CX are read as revision data only under this OEM number, since another DOS may
        // put something else there.
        if (r.bh() == KERNEL_OEM_ID) {
            if (r.bl() == 0xFF)
                print_message(shell, MSG_VER_NO_REVISION);
            else
                print_message(shell, MSG_VER_REVISION, uint16_t(r.ch()), uint16_t(r.cl()), uint16_t(r.bl()));
        }
    }
    // The texts follow this fixed order, not the order in which the options were typed.
    if (o.show_text_w) print_message(shell, MSG_VER_WARRANTY);
    if (o.show_text_d) print_message(shell, MSG_VER_DEVELOPERS);
    if (o.show_text_c) print_message(shell, MSG_VER_COPYING);
    return 0;
}

uint16_t command_summary(Shell& shell, const char*) {
    print_message(shell, MSG_HELP_HEADING);
    std::string listing;
    int column = 0;
    for (const InternalCommand* row = INTERNAL_COMMANDS; row->name != nullptr; ++row) {
        // Eight names make a line: seven padded to ten characters, then the eighth without
        // padding, so no line ends in blanks.
        if (++column == 8) {
            listing += row->name;
            listing += "\n";
            column = 0;
        } else {
            char cell[16];
            std::snprintf(cell, sizeof cell, "%-10s", row->name);
            listing += cell;
        }
    }
    // Closes a partly filled line. Ten names would leave column at 2 and need this; sixteen leave
    // it at 0 and are already closed.
    if (column != 0) listing += "\n";
    print_text(shell, listing);
    for (uint16_t number :
         {MSG_FEATURES_FIRST, MSG_FEATURE_ALIASES, MSG_FEATURE_HISTORY, MSG_FEATURE_COMPLETION,
          MSG_FEATURE_DIRECTORY_STACK, MSG_FEATURE_LAST_DIRECTORY, MSG_FEATURE_INSTALLABLE})
        print_message(shell, number);
    // The swap text needs both conditions and sits between the two fixed groups, so the closing
    // message still comes last.
    if (shell.swap_mode != 2 && shell.default_swap_mode == 1) print_message(shell, MSG_FEATURES_SWAP);
    for (uint16_t number : {MSG_FEATURE_COUNTRY, MSG_FEATURE_CLOCK, MSG_FEATURES_LAST})
        print_message(shell, number);
    print_text(shell, "\n");
    return 0;
}

}  // namespace zorvane::shell
