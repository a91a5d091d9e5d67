// The internal command table as data.
#include "shell/commands/command_table.hpp"
#include "shell/commands/env_commands.hpp"

#include <cstring>

#include "shell/commands/context_commands.hpp"
#include "shell/commands/date_time_commands.hpp"
#include "shell/commands/loadhigh.hpp"
#include "shell/commands/memory_commands.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

// Ties each internal command name to the function that runs it, a follow rule with optional flags,
// and a help message. The data is fixed at compile time, and other code reaches it only through
// the read-only span at the end. These one-letter constants keep the rows short; each row takes
// exactly one of them.
constexpr uint16_t S = CMD_FOLLOW_STANDARD;
// ECHO and PATH use this one. With "." as its argument text, echo_command drops that character,
// sees it was not white space and prints an empty line instead of the echo state.
constexpr uint16_t A = CMD_FOLLOW_ANY;
constexpr uint16_t P = CMD_FOLLOW_PATH;

// Rows are not in strict alphabetical order (CDD follows CHDIR, PUSHD precedes POPD, WHICH comes
// last), so a binary search by name would miss entries. Alternative names such as CD and CHDIR are
// separate rows with the same function, follow rule and help message; change both together. CALL,
// GOTO and SHIFT also carry CMD_BATCH_FLOW.
constexpr InternalCommand INTERNAL_COMMANDS[] = {
    {"ALIAS", S, alias_command, MSG_HELP_ALIAS},
    {"BEEP", S, beep_command, MSG_HELP_BEEP},
    {"BREAK", S, break_command, MSG_HELP_BREAK},
    {"CALL", P | CMD_BATCH_FLOW, call_command, MSG_HELP_CALL},
    {"CD", P, cd_command, MSG_HELP_CD},
    {"CHDIR", P, cd_command, MSG_HELP_CD},
    {"CDD", P, cdd_command, MSG_HELP_CDD},
    {"CHCP", S, chcp_command, MSG_HELP_CHCP},
    {"CLS", S, cls_command, MSG_HELP_CLS},
    {"COPY", P, copy_command, MSG_HELP_COPY},
    {"CTTY", S, ctty_command, MSG_HELP_CTTY},
    {"DATE", S, cmd_date, MSG_HELP_DATE},
    {"DEL", P, del_command, MSG_HELP_DEL},
    {"DIR", P, dir_command, MSG_HELP_DIR},
    {"DIRS", S, dirs_command, MSG_HELP_DIRS},
    {"DOSKEY", S, doskey_command, MSG_HELP_DOSKEY},
    {"ECHO", A, echo_command, MSG_HELP_ECHO},
    {"ERASE", P, del_command, MSG_HELP_DEL},
    {"EXIT", S, exit_command, MSG_HELP_EXIT},
    {"FOR", S, for_command, MSG_HELP_FOR},
    {"GOTO", S | CMD_BATCH_FLOW, goto_command, MSG_HELP_GOTO},
    {"HISTORY", S, history_command, MSG_HELP_HISTORY},
    {"IF", S, if_command, MSG_HELP_IF},
    {"LH", P, loadhigh_command, MSG_HELP_LOADHIGH},
    {"LOADHIGH", P, loadhigh_command, MSG_HELP_LOADHIGH},
    {"MEMORY", S, memory_command, MSG_HELP_MEMORY},
    {"MD", P, md_command, MSG_HELP_MD},
    {"MKDIR", P, md_command, MSG_HELP_MD},
    {"PATH", A, path_command, MSG_HELP_PATH},
    {"PAUSE", S, pause_command, MSG_HELP_PAUSE},
    {"PROMPT", S, prompt_command, MSG_HELP_PROMPT},
    {"PUSHD", P, pushd_command, MSG_HELP_PUSHD},
    {"POPD", S, popd_command, MSG_HELP_POPD},
    {"RD", P, rd_command, MSG_HELP_RD},
    {"REM", S, rem_command, MSG_HELP_REM},
    {"REN", P, ren_command, MSG_HELP_REN},
    {"RENAME", P, ren_command, MSG_HELP_REN},
    {"RMDIR", P, rd_command, MSG_HELP_RD},
    {"SET", S, set_command, MSG_HELP_SET},
    {"SHIFT", S | CMD_BATCH_FLOW, shift_command, MSG_HELP_SHIFT},
    {"TIME", S, cmd_time, MSG_HELP_TIME},
    {"TRUENAME", P, truename_command, MSG_HELP_TRUENAME},
    {"TYPE", P, type_command, MSG_HELP_TYPE},
    {"VER", S, ver_command, MSG_HELP_VER},
    {"VERIFY", S, verify_command, MSG_HELP_VERIFY},
    {"VOL", S, vol_command, MSG_HELP_VOL},
    {"?", S, command_summary, MSG_HELP_QUESTION},
    {"WHICH", S, which_command, MSG_HELP_WHICH},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed, and it stays
// valid for the whole run because the array has static storage.
std::span<const InternalCommand> internal_commands() { return INTERNAL_COMMANDS; }

}  // namespace zorvane::shell
