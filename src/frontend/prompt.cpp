// The prompt: the PROMPT variable (or $P$G) with its $ codes interpreted.
#include "commands/file_names.hpp"
#include "core/shell_core.hpp"
#include "core/shell_io.hpp"
#include "messages/catalogue.hpp"
#include "messages/choice.hpp"
#include "messages/message_ids.hpp"
#include "frontend/environment.hpp"

namespace zorvane::shell {

namespace {

// Expands the prompt template one character at a time into a buffer that goes to standard output
// at the end. Plain characters are copied, and the letter after each $ is folded here so that $p
// and $P select the same case. Codes that can end in an error message empty the buffer first,
// which keeps the screen output in template order.
uint8_t ascii_upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

}  // namespace

void print_prompt(Shell& shell) {
    std::string name = "PROMPT";
    const std::string* value = get_env_var(shell, name);
    // The value is copied because the returned pointer survives only two further lookups.
    std::string text = value ? *value : "$P$G";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') {
            out.push_back(text[i]);
            continue;
        }
        // Steps onto the code letter; a lone $ at the end prints nothing.
        if (++i >= text.size()) break;
        switch (ascii_upper(uint8_t(text[i]))) {
            case '$': out.push_back('$'); break;
            case 'B': out.push_back('|'); break;
            case 'E': out.push_back('\x1B'); break;
            case 'G': out.push_back('>'); break;
            case 'H': out.push_back('\b'); break;
            case 'L': out.push_back('<'); break;
            case 'Q': out.push_back('='); break;
            case 'V': out += "Zorvane"; break;
            case '_': out.push_back('\n'); break;
            case 'N': {
                Registers r;
                r.ax = 0x1900;
                dos(shell, r);
                // DOS function 19h returns 0 for A: in AL, so 2 becomes C.
                out.push_back(char('A' + r.al()));
                break;
            }
            case 'P': {
                write_text(shell, STDOUT_HANDLE, out);
                out.clear();
                if (auto dir = drive_current_dir(shell, 0)) {
                    out = *dir;
                } else {
                    error_message(shell, MSG_OUT_OF_MEMORY);
                }
                break;
            }
            case 'D':
            case 'T':
                // The date and time texts come with the country services; until then the
                // shell cannot build them.
                write_text(shell, STDOUT_HANDLE, out);
                out.clear();
                error_message(shell, MSG_OUT_OF_MEMORY);
                break;
            // An unknown code vanishes together with its $.
            default: break;
        }
    }
    write_text(shell, STDOUT_HANDLE, out);
}

}  // namespace zorvane::shell
