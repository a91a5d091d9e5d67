// The numbers of the shell's messages: the interface between the program and the message
// catalogue, whose index they address. The wording belongs to the catalogue. One list
// gives the MSG_ constants, the numbers the catalogue must hold and the choice messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// X(name, number, kind): the constant MSG_<name>; a Choice message's text begins with a
// key table. Ascending by number. A comment names a message's arguments.
#define ZORVANE_MESSAGES(X)                                                               \
    /* Options and errors shared by many commands. */                                     \
    X(UNKNOWN_OPTION, 1, Plain)          /* option name (string) */                       \
    X(MALFORMED_OPTION, 2, Plain)        /* whole option word (string) */                 \
    X(OPTION_TAKES_NO_VALUE, 3, Plain)   /* option name (string) */                       \
    X(OPTION_NEEDS_VALUE, 4, Plain)      /* option name (string) */                       \
    X(OPTION_VALUE_NOT_NUMBER, 5, Plain) /* option name (string) */                       \
    X(NO_PIPE_DIRECTORY, 7, Plain)                                                        \
    X(TOO_MANY_PARAMETERS, 8, Plain) /* first surplus word (string) */                    \
    X(NOT_A_DEVICE, 10, Plain)       /* argument (string) */                              \
    X(NO_MATCHING_FILE, 12, Plain)                                                        \
    X(FILE_NOT_FOUND, 13, Plain) /* file name (string) */                                 \
    X(PARAMETER_MISSING, 14, Plain)                                                       \
    X(DRIVE_NOT_CURRENT, 15, Plain) /* drive letter (char) */                             \
    X(COMMAND_NOT_FOUND, 16, Plain) /* command word (string) */                           \
    X(OUT_OF_MEMORY, 17, Plain)                                                           \
    X(NO_DOS_BLOCK, 18, Plain)                                                            \
    X(BATCH_LINE_TOO_LONG, 20, Plain) /* line number (32-bit), path (string) */           \
    X(BATCH_NOT_OPENED, 21, Plain)    /* path (string) */                                 \
    X(LABEL_NOT_FOUND, 22, Plain)     /* path (string), label (string) */                 \
    X(DIRECTORY_FAILED, 23, Plain)    /* command name, directory (strings) */             \
    X(ENVIRONMENT_FULL, 24, Plain)    /* variable name (string) */                        \
    X(NO_ENVIRONMENT, 26, Plain)                                                          \
    X(SYNTAX_ERROR_NEAR, 30, Plain) /* text (string) */                                   \
    X(SYNTAX_ERROR, 31, Plain)                                                            \
    X(PATH_TOO_LONG, 32, Plain)    /* the path (string) */                                \
    X(COPY_ONTO_ITSELF, 33, Plain) /* file name (string) */                               \
    X(ALIAS_LINE_TOO_LONG, 34, Plain)                                                     \
    X(LINE_TOO_LONG, 35, Plain)                                                           \
    X(INVALID_NUMBER, 36, Plain) /* argument (string) */                                  \
    X(HISTORY_EMPTY, 37, Plain)                                                           \
    X(LH_CHAIN_DESTROYED, 38, Plain)                                                      \
    X(LH_DOS_ERROR, 39, Plain) /* DOS error code (integer) */                             \
    X(LH_NO_REGION, 40, Plain) /* region number (integer) */                              \
    X(ON_OR_OFF, 41, Plain)                                                               \
    X(FOR_BAD_VARIABLE, 42, Plain)                                                        \
    X(FOR_NO_IN, 43, Plain)                                                               \
    X(FOR_NO_SET, 44, Plain)                                                              \
    X(FOR_NO_DO, 45, Plain)                                                               \
    X(FOR_NO_COMMAND, 46, Plain)                                                          \
    X(INPUT_REDIRECTION, 47, Plain)  /* file name (string) */                             \
    X(OUTPUT_REDIRECTION, 48, Plain) /* file name (string) */                             \
    X(INVALID_DATE, 50, Plain)                                                            \
    X(INVALID_TIME, 51, Plain)                                                            \
    X(GOTO_NO_LABEL, 52, Plain)                                                           \
    X(CTTY_BAD_DEVICE, 54, Plain)   /* device name (string) */                            \
    X(CTTY_NOT_SWITCHED, 55, Plain) /* device name (string) */                            \
    X(OPTION_L_UNSUPPORTED, 56, Plain)                                                    \
    X(OPTION_U_UNSUPPORTED, 57, Plain)                                                    \
    X(FILE_NOT_OPENED, 60, Plain)  /* file name (string) */                               \
    X(COPY_READ_ERROR, 61, Plain)  /* source (string) */                                  \
    X(COPY_WRITE_ERROR, 62, Plain) /* destination (string) */                             \
    X(COPY_PLUS_FIRST, 63, Plain)                                                         \
    X(COPY_PLUS_LAST, 64, Plain)                                                          \
    X(COPY_NO_FILE, 65, Plain)                                                            \
    X(COPY_NO_BUFFER, 66, Plain)                                                          \
    X(IF_EXIST_NO_FILE, 67, Plain)                                                        \
    X(IF_ERRORLEVEL_NO_NUMBER, 68, Plain)                                                 \
    X(IF_NO_COMMAND, 70, Plain)                                                           \
    X(ENTRIES_SHOWN, 74, Plain) /* count (unsigned) */                                    \
    X(TAIL_TOO_LONG, 75, Plain)                                                           \
    X(QUOTED_C_OR_K, 76, Plain)                                                           \
    X(SHELL_PATH_COMPLETED, 77, Plain)   /* full path (string) */                         \
    X(CURRENT_DIR_UNREADABLE, 80, Plain) /* drive letter (char) */                        \
    X(ALIAS_SPACE_EXHAUSTED, 83, Plain)                                                   \
    X(INVALID_ALIAS, 86, Plain) /* name (string) */                                       \
    X(CONTEXT_FULL, 88, Plain)                                                            \
    X(CONTEXT_TOO_LARGE, 89, Plain) /* size (32-bit), maximum (unsigned) */               \
    X(CONTEXT_NOT_SET_UP, 90, Plain)                                                      \
    X(PAUSE_PROMPT, 92, Plain)                                                            \
    X(DOSKEY_INFO, 94, Plain)                                                             \
    X(ECHO_STATE, 95, Plain)    /* "on" or "off" */                                       \
    X(VERIFY_STATE, 96, Plain)  /* "on" or "off" */                                       \
    X(BREAK_STATE, 99, Plain)   /* "on" or "off" */                                       \
    X(CURRENT_DATE, 100, Plain) /* weekday and date (string) */                           \
    X(ASK_DATE_MDY, 101, Plain) /* separator, separator */                                \
    X(ASK_DATE_DMY, 102, Plain)                                                           \
    X(ASK_DATE_YMD, 103, Plain)                                                           \
    X(CURRENT_TIME, 104, Plain) /* time (string) */                                       \
    X(PM, 105, Plain)                                                                     \
    X(AM, 106, Plain)                                                                     \
    X(ASK_TIME, 107, Plain)                                                               \
    X(COPY_LINE, 108, Plain)           /* source, "=>" or "=>>", destination */           \
    X(CHOICE_DELETE_ALL, 109, Choice)  /* pattern; 1 deletes */                           \
    X(CHOICE_TRACE, 110, Choice)       /* 1 runs the command */                           \
    X(CHOICE_END_BATCH, 111, Choice)   /* path; 1 ends, 2 goes on, 3 ends all */          \
    X(CHOICE_OVERWRITE, 112, Choice)   /* destination; 1 yes, 2 skip, 3 all */            \
    X(CHOICE_DELETE_FILE, 113, Choice) /* file; 1 yes, 2 skip, 3 all, 4 stop */           \
    X(BATCH_JOB_NAME, 114, Plain)                                                         \
    X(DIRECTORY_STACK_EMPTY, 115, Plain)                                                  \
    X(DIR_VOLUME_DRIVE, 116, Plain) /* drive letter (char) */                             \
    X(DIR_VOLUME_LABEL, 117, Plain) /* label (string) */                                  \
    X(DIR_NO_LABEL, 118, Plain)                                                           \
    X(DIR_SERIAL, 119, Plain) /* high word, low word (unsigned) */                        \
    X(DIR_FILES, 120, Plain)  /* formatted count (string) */                              \
    X(DIR_BYTES, 121, Plain)  /* formatted count (string) */                              \
    X(DIR_GRAND_TOTAL, 122, Plain)                                                        \
    X(DIR_DIRECTORIES, 123, Plain)    /* formatted count (string) */                      \
    X(DIR_FREE, 124, Plain)           /* formatted count (string) */                      \
    X(DIR_SUBDIR_HEADING, 125, Plain) /* path (string) */                                 \
    X(DIR_HEADING, 126, Plain)        /* path (string) */                                 \
    X(DIR_WIDE_CELL, 127, Plain)      /* name (string) */                                 \
    X(DIR_BARE_LINE, 128, Plain)      /* name (string) */                                 \
    X(DIR_DOT_NAME, 129, Plain)       /* name (string) */                                 \
    X(DIR_NAME, 130, Plain)           /* name, extension (strings) */                     \
    X(DIR_DIR_SIZE, 131, Plain)                                                           \
    X(DIR_FILE_SIZE, 132, Plain)   /* formatted size (string) */                          \
    X(COMPLETION_CELL, 133, Plain) /* name (string) */                                    \
    X(PATH_SHOW, 134, Plain)       /* PATH (string) */                                    \
    X(PATH_NONE, 135, Plain)                                                              \
    X(WEEKDAY_SUNDAY, 136, Plain) /* weekday names in order, 0 = Sunday */                \
    X(WEEKDAY_MONDAY, 137, Plain)                                                         \
    X(WEEKDAY_TUESDAY, 138, Plain)                                                        \
    X(WEEKDAY_WEDNESDAY, 139, Plain)                                                      \
    X(WEEKDAY_THURSDAY, 140, Plain)                                                       \
    X(WEEKDAY_FRIDAY, 141, Plain)                                                         \
    X(WEEKDAY_SATURDAY, 142, Plain)                                                       \
    X(DEL_NONE, 143, Plain)                                                               \
    X(DEL_ONE, 144, Plain)                                                                \
    X(DEL_COUNT, 145, Plain) /* count (unsigned) */                                       \
    X(HELP_HEADING, 146, Plain)                                                           \
    X(FEATURES_FIRST, 147, Plain)                                                         \
    X(FEATURE_ALIASES, 148, Plain)                                                        \
    X(FEATURE_HISTORY, 149, Plain)                                                        \
    X(FEATURE_COMPLETION, 150, Plain)                                                     \
    X(FEATURE_DIRECTORY_STACK, 151, Plain)                                                \
    X(FEATURE_LAST_DIRECTORY, 154, Plain)                                                 \
    X(FEATURE_INSTALLABLE, 156, Plain)                                                    \
    X(FEATURES_SWAP, 157, Plain)                                                          \
    X(FEATURE_COUNTRY, 158, Plain)                                                        \
    X(FEATURE_CLOCK, 159, Plain)                                                          \
    X(FEATURES_LAST, 160, Plain)                                                          \
    X(FEATURE_UTILITIES, 161, Plain)                                                      \
    X(STARTUP_SKIPPED, 163, Plain) /* batch file name (string) */                         \
    X(VER_DOS, 164, Plain)         /* major, minor (integers) */                          \
    X(VER_NO_REVISION, 165, Plain)                                                        \
    X(VER_REVISION, 166, Plain) /* three numbers (integers) */                            \
    X(VER_WARRANTY, 167, Plain)                                                           \
    X(VER_DEVELOPERS, 168, Plain)                                                         \
    X(VER_COPYING, 169, Plain)                                                            \
    X(MEMORY_ENVIRONMENT, 172, Plain) /* two numbers (unsigned) */                        \
    X(MEMORY_CONTEXT, 173, Plain)     /* two numbers (unsigned) */                        \
    X(MEMORY_HEAP, 174, Plain)        /* free heap (32-bit) */                            \
    X(MEMORY_ALIASES, 175, Plain)     /* limit, used, count */                            \
    X(MEMORY_HISTORY, 176, Plain)     /* limit, used, count */                            \
    X(MEMORY_DIRSTACK, 177, Plain)    /* limit, used, count */                            \
    X(MEMORY_LASTDIR, 178, Plain)     /* used, count */                                   \
    X(MEMORY_KIND_06, 180, Plain)     /* used, count */                                   \
    X(CHCP_UNREADABLE, 181, Plain)                                                        \
    X(CHCP_NOT_CHANGED, 182, Plain)                                                       \
    X(CHCP_SHOW, 183, Plain) /* active, system code page */                               \
                                                                                          \
    /* Help texts ("/?"), one per internal command; 192 is the shell's own usage text. */ \
    X(HELP_ALIAS, 184, Plain)                                                             \
    X(HELP_BEEP, 185, Plain)                                                              \
    X(HELP_BREAK, 186, Plain)                                                             \
    X(HELP_CALL, 187, Plain)                                                              \
    X(HELP_CD, 188, Plain)                                                                \
    X(HELP_CDD, 189, Plain)                                                               \
    X(HELP_CHCP, 190, Plain)                                                              \
    X(HELP_CLS, 191, Plain)                                                               \
    X(SHELL_USAGE, 192, Plain)                                                            \
    X(HELP_COPY, 193, Plain)                                                              \
    X(HELP_CTTY, 194, Plain)                                                              \
    X(HELP_DATE, 195, Plain)                                                              \
    X(HELP_DEL, 196, Plain)                                                               \
    X(HELP_DIR, 197, Plain)                                                               \
    X(HELP_DOSKEY, 198, Plain)                                                            \
    X(HELP_ECHO, 200, Plain)                                                              \
    X(HELP_EXIT, 201, Plain)                                                              \
    X(HELP_FOR, 202, Plain)                                                               \
    X(HELP_GOTO, 203, Plain)                                                              \
    X(HELP_HISTORY, 204, Plain)                                                           \
    X(HELP_IF, 205, Plain)                                                                \
    X(HELP_LOADHIGH, 206, Plain)                                                          \
    X(HELP_MD, 208, Plain)                                                                \
    X(HELP_PATH, 209, Plain)                                                              \
    X(HELP_PAUSE, 210, Plain)                                                             \
    X(HELP_PROMPT, 211, Plain)                                                            \
    X(HELP_PUSHD, 212, Plain)                                                             \
    X(HELP_POPD, 213, Plain)                                                              \
    X(HELP_DIRS, 214, Plain)                                                              \
    X(HELP_RD, 215, Plain)                                                                \
    X(HELP_REM, 216, Plain)                                                               \
    X(HELP_REN, 217, Plain)                                                               \
    X(HELP_SET, 218, Plain)                                                               \
    X(HELP_SHIFT, 219, Plain)                                                             \
    X(HELP_TIME, 220, Plain)                                                              \
    X(HELP_TRUENAME, 221, Plain)                                                          \
    X(HELP_TYPE, 222, Plain)                                                              \
    X(HELP_VER, 223, Plain)                                                               \
    X(HELP_VERIFY, 224, Plain)                                                            \
    X(HELP_VOL, 226, Plain)                                                               \
    X(HELP_QUESTION, 227, Plain)                                                          \
    X(HELP_WHICH, 228, Plain)                                                             \
    X(HELP_MEMORY, 229, Plain)                                                            \
                                                                                          \
    X(COPY_PLUS_DESTINATION, 230, Plain)                                                  \
    X(DEL_VERBOSE, 231, Plain) /* file name (string) */                                   \
    /* The line editor's history keys, Ctrl-D, long listings; RD and WHICH. */            \
    X(HISTORY_NUMBERED, 232, Plain) /* number (word), line (string) */                    \
    X(HISTORY_LINE_NUMBER, 233, Plain)                                                    \
    X(PERMANENT_SHELL, 234, Plain)                                                        \
    X(CHOICE_LIST_ALL, 235, Choice)    /* number of names (word) */                       \
    X(DIRECTORY_NOT_EMPTY, 236, Plain) /* command name, directory (strings) */            \
    X(WHICH_INTERNAL, 237, Plain)      /* name (string) */                                \
    X(WHICH_NOT_FOUND, 238, Plain)     /* name (string) */

namespace zorvane::shell {

enum class MessageKind : uint8_t { Plain, Choice };

#define ZORVANE_MESSAGE_CONSTANT(name, number, kind) inline constexpr uint16_t MSG_##name = number;
ZORVANE_MESSAGES(ZORVANE_MESSAGE_CONSTANT)
#undef ZORVANE_MESSAGE_CONSTANT

struct MessageEntry {
    uint16_t number;
    MessageKind kind;
};

// Every message the shell shows, in order: the catalogue must hold a text for each.
#define ZORVANE_MESSAGE_ENTRY(name, number, kind) MessageEntry{number, MessageKind::kind},
inline constexpr MessageEntry MESSAGES[] = {ZORVANE_MESSAGES(ZORVANE_MESSAGE_ENTRY)};
#undef ZORVANE_MESSAGE_ENTRY

namespace message_list {

constexpr bool ascending() {
    for (size_t i = 1; i < std::size(MESSAGES); ++i)
        if (MESSAGES[i].number <= MESSAGES[i - 1].number) return false;
    return true;
}
static_assert(ascending(), "the message list is not in ascending order of number");

template <MessageKind kind>
constexpr size_t count() {
    size_t n = 0;
    for (const MessageEntry& m : MESSAGES) n += m.kind == kind ? 1 : 0;
    return n;
}

template <MessageKind kind>
constexpr std::array<uint16_t, count<kind>()> numbers() {
    std::array<uint16_t, count<kind>()> out{};
    size_t n = 0;
    for (const MessageEntry& m : MESSAGES)
        if (m.kind == kind) out[n++] = m.number;
    return out;
}

}  // namespace message_list

// One past the highest number the shell shows.
inline constexpr uint16_t MESSAGE_COUNT = uint16_t(std::end(MESSAGES)[-1].number + 1);

// The choice messages, whose texts begin with a key table.
inline constexpr auto CHOICE_MESSAGES = message_list::numbers<MessageKind::Choice>();

}  // namespace zorvane::shell
