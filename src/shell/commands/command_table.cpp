// The internal command table as data.
#include "shell/commands/command_table.hpp"
#include "shell/commands/env_commands.hpp"

#include <cstring>

#include "shell/commands/context_commands.hpp"
#include "shell/commands/date_time_commands.hpp"
#include "shell/commands/loadhigh.hpp"
#include "shell/commands/memory_commands.hpp"
#include "shell/dos/handle_io.hpp"

namespace zorvane::shell {

namespace {

// Ties each command word to its follow flags, its handler and a number, in a constant array that
// internal_commands hands out as a view. The short constants only keep the rows narrow. Synonyms
// have rows of their own that repeat the same flags, handler and number, so a change to one such
// row has to be made in the other as well.
constexpr uint16_t S = CMD_FOLLOW_STANDARD;
// Only ECHO and PATH use this. echo_command looks at the character right after its name itself,
// which is how "ECHO." comes to print an empty line.
constexpr uint16_t A = CMD_FOLLOW_ANY;
constexpr uint16_t P = CMD_FOLLOW_PATH;

// The rows are not sorted (MEMORY stands before MD, and "?" between VOL and WHICH), so a binary
// search by name would miss entries. CALL, GOTO and SHIFT, the commands that change the batch
// stack or its contexts, add CMD_BATCH_FLOW to their follow flags.
constexpr InternalCommand INTERNAL_COMMANDS[] = {
    {"ALIAS", S, alias_command, 184},
    {"BEEP", S, beep_command, 185},
    {"BREAK", S, break_command, 186},
    {"CALL", P | CMD_BATCH_FLOW, call_command, 187},
    {"CD", P, cd_command, 188},
    {"CHDIR", P, cd_command, 188},
    {"CDD", P, cdd_command, 189},
    {"CHCP", S, chcp_command, 190},
    {"CLS", S, cls_command, 191},
    {"COPY", P, copy_command, 193},
    {"CTTY", S, ctty_command, 194},
    {"DATE", S, cmd_date, 195},
    {"DEL", P, del_command, 196},
    {"DIR", P, dir_command, 197},
    {"DIRS", S, dirs_command, 214},
    {"DOSKEY", S, doskey_command, 198},
    {"ECHO", A, echo_command, 200},
    {"ERASE", P, del_command, 196},
    {"EXIT", S, exit_command, 201},
    {"FOR", S, for_command, 202},
    {"GOTO", S | CMD_BATCH_FLOW, goto_command, 203},
    {"HISTORY", S, history_command, 204},
    {"IF", S, if_command, 205},
    {"LH", P, loadhigh_command, 206},
    {"LOADHIGH", P, loadhigh_command, 206},
    {"MEMORY", S, memory_command, 229},
    {"MD", P, md_command, 208},
    {"MKDIR", P, md_command, 208},
    {"PATH", A, path_command, 209},
    {"PAUSE", S, pause_command, 210},
    {"PROMPT", S, prompt_command, 211},
    {"PUSHD", P, pushd_command, 212},
    {"POPD", S, popd_command, 213},
    {"RD", P, rd_command, 215},
    {"REM", S, rem_command, 216},
    {"REN", P, ren_command, 217},
    {"RENAME", P, ren_command, 217},
    {"RMDIR", P, rd_command, 215},
    {"SET", S, set_command, 218},
    {"SHIFT", S | CMD_BATCH_FLOW, shift_command, 219},
    {"TIME", S, cmd_time, 220},
    {"TRUENAME", P, truename_command, 221},
    {"TYPE", P, type_command, 222},
    {"VER", S, ver_command, 223},
    {"VERIFY", S, verify_command, 224},
    {"VOL", S, vol_command, 226},
    {"?", S, command_summary, 227},
    {"WHICH", S, which_command, 228},
};

}  // namespace

// The array has static storage, so the view stays valid for the whole run, and its length follows
// the number of rows.
std::span<const InternalCommand> internal_commands() { return INTERNAL_COMMANDS; }

}  // namespace zorvane::shell
