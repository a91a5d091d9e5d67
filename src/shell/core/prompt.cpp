// The prompt: the PROMPT variable (or $P$G) with its $ codes interpreted.
#include "shell/core/shell_core.hpp"
#include "shell/dialogue/country_format.hpp"
#include "shell/dialogue/current_directory.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/environment/environment.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

// Scans the prompt text once, gathering plain characters and decoded $ codes in a buffer that is
// written when the text ends. $P, $D and $T write the buffer early and start it again with the
// text they look up, so the output keeps the order of the codes.
void print_prompt(Shell& shell) {
    std::string name = "PROMPT";
    std::string text = get_env_var(shell, name).value_or("$P$G");
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') {
            out.push_back(text[i]);
            continue;
        }
        // The character after $ is consumed here; a lone $ at the end of the text prints nothing.
        if (++i >= text.size()) break;
        char code = ascii_upper(text[i]);
        switch (code) {
            case '$': out.push_back('$'); break;
            case 'B': out.push_back('|'); break;
            case 'E': out.push_back('\x1B'); break;
            case 'G': out.push_back('>'); break;
            case 'H': out.push_back('\b'); break;
            case 'L': out.push_back('<'); break;
            case 'Q': out.push_back('='); break;
            case 'V': out += "Zorvane"; break;
            case '_': out.push_back('\n'); break;
            // Drives count from 0, so drive 2 gives C.
            case 'N': out.push_back(char('A' + dos::current_drive(shell))); break;
            case 'P': {
                write_text(shell, STDOUT_HANDLE, out);
                out.clear();
                // Without a directory the buffer stays empty and the codes after $P still print.
                if (auto dir = current_directory_text(shell, 0)) out = *dir;
                break;
            }
            case 'D':
            case 'T': {
                // A text that cannot be built has shown message 17; nothing is written for it.
                write_text(shell, STDOUT_HANDLE, out);
                out.clear();
                auto variable = code == 'D' ? date_text(shell) : time_text(shell);
                if (variable) out = *variable;
                break;
            }
            // An unknown code vanishes with its $: A$XB prints AB.
            default: break;
        }
    }
    write_text(shell, STDOUT_HANDLE, out);
}

}  // namespace zorvane::shell
