// MORE: shows text a screen at a time. It reads its standard input (MORE < FILE, or the
// end of a pipe) or the files named, and after each screenful waits with "-- More --" for
// a key. The screen's size is the BIOS data area's; paging happens when the output is the
// console, so that MORE into a file copies the text whole.
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "utilities/pager.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;

constexpr std::string_view USAGE =
    "Shows text one screen at a time.\n"
    "\n"
    "MORE [drive:][path]filename...\n"
    "MORE < [drive:][path]filename\n"
    "command | MORE\n"
    "\n"
    "After each screen, \"-- More --\" waits for a key; Ctrl-C stops.\n";

constexpr std::string_view PROMPT = "-- More --";

bool page_handle(UtilityContext& u, Pager& pager, uint16_t handle) {
    LineReader reader(u, handle);
    while (auto line = reader.next())
        if (!pager.show(*line)) return false;
    return reader.error() == DosError::None;
}

}  // namespace

uint8_t more_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    if (!line.switches.empty()) {
        invalid_switch(u, line.switches.front());
        return FAILED;
    }
    Pager pager(u, PROMPT);
    uint8_t status = OK;
    if (line.words.empty()) {
        if (!page_handle(u, pager, shell::STDIN_HANDLE)) status = FAILED;
    }
    for (const std::string& word : line.words) {
        std::string name = unquote(word);
        auto handle = shell::dos::open(u, name, shell::dos::OPEN_READ);
        if (!handle) {
            static_cast<void>(pager.finish());  // its error is kept for the last flush
            complain(u, std::string(dos_error_text(handle.error())) + " - " + name + "\n");
            status = FAILED;
            continue;
        }
        bool shown = page_handle(u, pager, *handle);
        (void)shell::dos::close(u, *handle);
        if (!shown) {
            status = FAILED;
            break;
        }
    }
    if (DosError e = pager.finish(); e != DosError::None) {
        complain(u, "MORE: the text cannot be written: " + std::string(dos_error_text(e)) + "\n");
        return FAILED;
    }
    return status;
}

}  // namespace zorvane::utilities
