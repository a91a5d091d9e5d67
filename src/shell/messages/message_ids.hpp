// The numbers of the shell's messages: the interface between the program and the message
// catalogue, whose index they address. The wording belongs to the catalogue.
#pragma once

#include <cstdint>

namespace zorvane::shell {

// Options and errors shared by many commands.
inline constexpr uint16_t MSG_UNKNOWN_OPTION = 1;           // option name (string)
inline constexpr uint16_t MSG_MALFORMED_OPTION = 2;         // whole option word (string)
inline constexpr uint16_t MSG_OPTION_TAKES_NO_VALUE = 3;    // option name (string)
inline constexpr uint16_t MSG_OPTION_NEEDS_VALUE = 4;       // option name (string)
inline constexpr uint16_t MSG_OPTION_VALUE_NOT_NUMBER = 5;  // option name (string)
inline constexpr uint16_t MSG_NO_PIPE_DIRECTORY = 7;
inline constexpr uint16_t MSG_TOO_MANY_PARAMETERS = 8;  // first surplus word (string)
inline constexpr uint16_t MSG_NOT_A_DEVICE = 10;        // argument (string)
inline constexpr uint16_t MSG_NO_MATCHING_FILE = 12;
inline constexpr uint16_t MSG_FILE_NOT_FOUND = 13;  // file name (string)
inline constexpr uint16_t MSG_PARAMETER_MISSING = 14;
inline constexpr uint16_t MSG_DRIVE_NOT_CURRENT = 15;  // drive letter (char)
inline constexpr uint16_t MSG_COMMAND_NOT_FOUND = 16;  // command word (string)
inline constexpr uint16_t MSG_OUT_OF_MEMORY = 17;
inline constexpr uint16_t MSG_NO_DOS_BLOCK = 18;
inline constexpr uint16_t MSG_BATCH_LINE_TOO_LONG = 20;  // line number (32-bit), path (string)
inline constexpr uint16_t MSG_BATCH_NOT_OPENED = 21;     // path (string)
inline constexpr uint16_t MSG_LABEL_NOT_FOUND = 22;      // path (string), label (string)
inline constexpr uint16_t MSG_DIRECTORY_FAILED = 23;     // command name, directory (strings)
inline constexpr uint16_t MSG_ENVIRONMENT_FULL = 24;     // variable name (string)
inline constexpr uint16_t MSG_NO_ENVIRONMENT = 26;
inline constexpr uint16_t MSG_SYNTAX_ERROR_NEAR = 30;  // text (string)
inline constexpr uint16_t MSG_SYNTAX_ERROR = 31;
inline constexpr uint16_t MSG_PATH_TOO_LONG = 32;     // the path (string)
inline constexpr uint16_t MSG_COPY_ONTO_ITSELF = 33;  // file name (string)
inline constexpr uint16_t MSG_ALIAS_LINE_TOO_LONG = 34;
inline constexpr uint16_t MSG_LINE_TOO_LONG = 35;
inline constexpr uint16_t MSG_INVALID_NUMBER = 36;  // argument (string)
inline constexpr uint16_t MSG_HISTORY_EMPTY = 37;
inline constexpr uint16_t MSG_LH_CHAIN_DESTROYED = 38;
inline constexpr uint16_t MSG_LH_DOS_ERROR = 39;  // DOS error code (integer)
inline constexpr uint16_t MSG_LH_NO_REGION = 40;  // region number (integer)
inline constexpr uint16_t MSG_ON_OR_OFF = 41;
inline constexpr uint16_t MSG_FOR_BAD_VARIABLE = 42;
inline constexpr uint16_t MSG_FOR_NO_IN = 43;
inline constexpr uint16_t MSG_FOR_NO_SET = 44;
inline constexpr uint16_t MSG_FOR_NO_DO = 45;
inline constexpr uint16_t MSG_FOR_NO_COMMAND = 46;
inline constexpr uint16_t MSG_INPUT_REDIRECTION = 47;   // file name (string)
inline constexpr uint16_t MSG_OUTPUT_REDIRECTION = 48;  // file name (string)
inline constexpr uint16_t MSG_INVALID_DATE = 50;
inline constexpr uint16_t MSG_INVALID_TIME = 51;
inline constexpr uint16_t MSG_GOTO_NO_LABEL = 52;
inline constexpr uint16_t MSG_CTTY_BAD_DEVICE = 54;    // device name (string)
inline constexpr uint16_t MSG_CTTY_NOT_SWITCHED = 55;  // device name (string)
inline constexpr uint16_t MSG_OPTION_L_UNSUPPORTED = 56;
inline constexpr uint16_t MSG_OPTION_U_UNSUPPORTED = 57;
inline constexpr uint16_t MSG_FILE_NOT_OPENED = 60;   // file name (string)
inline constexpr uint16_t MSG_COPY_READ_ERROR = 61;   // source (string)
inline constexpr uint16_t MSG_COPY_WRITE_ERROR = 62;  // destination (string)
inline constexpr uint16_t MSG_COPY_PLUS_FIRST = 63;
inline constexpr uint16_t MSG_COPY_PLUS_LAST = 64;
inline constexpr uint16_t MSG_COPY_NO_FILE = 65;
inline constexpr uint16_t MSG_COPY_NO_BUFFER = 66;
inline constexpr uint16_t MSG_IF_EXIST_NO_FILE = 67;
inline constexpr uint16_t MSG_IF_ERRORLEVEL_NO_NUMBER = 68;
inline constexpr uint16_t MSG_IF_NO_COMMAND = 70;
inline constexpr uint16_t MSG_ENTRIES_SHOWN = 74;  // count (unsigned)
inline constexpr uint16_t MSG_TAIL_TOO_LONG = 75;
inline constexpr uint16_t MSG_QUOTED_C_OR_K = 76;
inline constexpr uint16_t MSG_SHELL_PATH_COMPLETED = 77;    // full path (string)
inline constexpr uint16_t MSG_CURRENT_DIR_UNREADABLE = 80;  // drive letter (char)
inline constexpr uint16_t MSG_ALIAS_SPACE_EXHAUSTED = 83;
inline constexpr uint16_t MSG_INVALID_ALIAS = 86;  // name (string)
inline constexpr uint16_t MSG_CONTEXT_FULL = 88;
inline constexpr uint16_t MSG_CONTEXT_TOO_LARGE = 89;  // size (32-bit), maximum (unsigned)
inline constexpr uint16_t MSG_CONTEXT_NOT_SET_UP = 90;
inline constexpr uint16_t MSG_PAUSE_PROMPT = 92;
inline constexpr uint16_t MSG_DOSKEY_INFO = 94;
inline constexpr uint16_t MSG_ECHO_STATE = 95;     // "on" or "off"
inline constexpr uint16_t MSG_VERIFY_STATE = 96;   // "on" or "off"
inline constexpr uint16_t MSG_BREAK_STATE = 99;    // "on" or "off"
inline constexpr uint16_t MSG_CURRENT_DATE = 100;  // weekday and date (string)
inline constexpr uint16_t MSG_ASK_DATE_MDY = 101;  // separator, separator
inline constexpr uint16_t MSG_ASK_DATE_DMY = 102;
inline constexpr uint16_t MSG_ASK_DATE_YMD = 103;
inline constexpr uint16_t MSG_CURRENT_TIME = 104;  // time (string)
inline constexpr uint16_t MSG_PM = 105;
inline constexpr uint16_t MSG_AM = 106;
inline constexpr uint16_t MSG_ASK_TIME = 107;
inline constexpr uint16_t MSG_COPY_LINE = 108;           // source, "=>" or "=>>", destination
inline constexpr uint16_t MSG_CHOICE_DELETE_ALL = 109;   // pattern; 1 deletes
inline constexpr uint16_t MSG_CHOICE_TRACE = 110;        // 1 runs the command
inline constexpr uint16_t MSG_CHOICE_END_BATCH = 111;    // path; 1 ends, 2 goes on, 3 ends all
inline constexpr uint16_t MSG_CHOICE_OVERWRITE = 112;    // destination; 1 yes, 2 skip, 3 all
inline constexpr uint16_t MSG_CHOICE_DELETE_FILE = 113;  // file; 1 yes, 2 skip, 3 all, 4 stop
inline constexpr uint16_t MSG_BATCH_JOB_NAME = 114;
inline constexpr uint16_t MSG_DIRECTORY_STACK_EMPTY = 115;
inline constexpr uint16_t MSG_DIR_VOLUME_DRIVE = 116;  // drive letter (char)
inline constexpr uint16_t MSG_DIR_VOLUME_LABEL = 117;  // label (string)
inline constexpr uint16_t MSG_DIR_NO_LABEL = 118;
inline constexpr uint16_t MSG_DIR_SERIAL = 119;  // high word, low word (unsigned)
inline constexpr uint16_t MSG_DIR_FILES = 120;   // formatted count (string)
inline constexpr uint16_t MSG_DIR_BYTES = 121;   // formatted count (string)
inline constexpr uint16_t MSG_DIR_GRAND_TOTAL = 122;
inline constexpr uint16_t MSG_DIR_DIRECTORIES = 123;     // formatted count (string)
inline constexpr uint16_t MSG_DIR_FREE = 124;            // formatted count (string)
inline constexpr uint16_t MSG_DIR_SUBDIR_HEADING = 125;  // path (string)
inline constexpr uint16_t MSG_DIR_HEADING = 126;         // path (string)
inline constexpr uint16_t MSG_DIR_WIDE_CELL = 127;       // name (string)
inline constexpr uint16_t MSG_DIR_BARE_LINE = 128;       // name (string)
inline constexpr uint16_t MSG_DIR_DOT_NAME = 129;        // name (string)
inline constexpr uint16_t MSG_DIR_NAME = 130;            // name, extension (strings)
inline constexpr uint16_t MSG_DIR_DIR_SIZE = 131;
inline constexpr uint16_t MSG_DIR_FILE_SIZE = 132;    // formatted size (string)
inline constexpr uint16_t MSG_COMPLETION_CELL = 133;  // name (string)
inline constexpr uint16_t MSG_PATH_SHOW = 134;        // PATH (string)
inline constexpr uint16_t MSG_PATH_NONE = 135;
inline constexpr uint16_t MSG_WEEKDAY_SUNDAY = 136;  // 136 + weekday, 0 = Sunday
inline constexpr uint16_t MSG_WEEKDAY_SATURDAY = 142;
inline constexpr uint16_t MSG_DEL_NONE = 143;
inline constexpr uint16_t MSG_DEL_ONE = 144;
inline constexpr uint16_t MSG_DEL_COUNT = 145;  // count (unsigned)
inline constexpr uint16_t MSG_HELP_HEADING = 146;
inline constexpr uint16_t MSG_FEATURES_FIRST = 147;
inline constexpr uint16_t MSG_FEATURE_ALIASES = 148;
inline constexpr uint16_t MSG_FEATURE_HISTORY = 149;
inline constexpr uint16_t MSG_FEATURE_COMPLETION = 150;
inline constexpr uint16_t MSG_FEATURE_DIRECTORY_STACK = 151;
inline constexpr uint16_t MSG_FEATURE_LAST_DIRECTORY = 154;
inline constexpr uint16_t MSG_FEATURE_INSTALLABLE = 156;
inline constexpr uint16_t MSG_FEATURES_SWAP = 157;
inline constexpr uint16_t MSG_FEATURE_COUNTRY = 158;
inline constexpr uint16_t MSG_FEATURE_CLOCK = 159;
inline constexpr uint16_t MSG_FEATURES_LAST = 160;
inline constexpr uint16_t MSG_FEATURE_UTILITIES = 161;
inline constexpr uint16_t MSG_STARTUP_SKIPPED = 163;  // batch file name (string)
inline constexpr uint16_t MSG_VER_DOS = 164;          // major, minor (integers)
inline constexpr uint16_t MSG_VER_NO_REVISION = 165;
inline constexpr uint16_t MSG_VER_REVISION = 166;  // three numbers (integers)
inline constexpr uint16_t MSG_VER_WARRANTY = 167;
inline constexpr uint16_t MSG_VER_DEVELOPERS = 168;
inline constexpr uint16_t MSG_VER_COPYING = 169;
inline constexpr uint16_t MSG_MEMORY_ENVIRONMENT = 172;  // two numbers (unsigned)
inline constexpr uint16_t MSG_MEMORY_CONTEXT = 173;      // two numbers (unsigned)
inline constexpr uint16_t MSG_MEMORY_HEAP = 174;         // free heap (32-bit)
inline constexpr uint16_t MSG_MEMORY_ALIASES = 175;      // limit, used, count
inline constexpr uint16_t MSG_MEMORY_HISTORY = 176;      // limit, used, count
inline constexpr uint16_t MSG_MEMORY_DIRSTACK = 177;     // limit, used, count
inline constexpr uint16_t MSG_MEMORY_LASTDIR = 178;      // used, count
inline constexpr uint16_t MSG_MEMORY_KIND_06 = 180;      // used, count
inline constexpr uint16_t MSG_CHCP_UNREADABLE = 181;
inline constexpr uint16_t MSG_CHCP_NOT_CHANGED = 182;
inline constexpr uint16_t MSG_CHCP_SHOW = 183;  // active, system code page

// Help texts ("/?"), one per internal command; 192 is the shell's own usage text.
inline constexpr uint16_t MSG_HELP_ALIAS = 184;
inline constexpr uint16_t MSG_HELP_BEEP = 185;
inline constexpr uint16_t MSG_HELP_BREAK = 186;
inline constexpr uint16_t MSG_HELP_CALL = 187;
inline constexpr uint16_t MSG_HELP_CD = 188;
inline constexpr uint16_t MSG_HELP_CDD = 189;
inline constexpr uint16_t MSG_HELP_CHCP = 190;
inline constexpr uint16_t MSG_HELP_CLS = 191;
inline constexpr uint16_t MSG_SHELL_USAGE = 192;
inline constexpr uint16_t MSG_HELP_COPY = 193;
inline constexpr uint16_t MSG_HELP_CTTY = 194;
inline constexpr uint16_t MSG_HELP_DATE = 195;
inline constexpr uint16_t MSG_HELP_DEL = 196;
inline constexpr uint16_t MSG_HELP_DIR = 197;
inline constexpr uint16_t MSG_HELP_DOSKEY = 198;
inline constexpr uint16_t MSG_HELP_ECHO = 200;
inline constexpr uint16_t MSG_HELP_EXIT = 201;
inline constexpr uint16_t MSG_HELP_FOR = 202;
inline constexpr uint16_t MSG_HELP_GOTO = 203;
inline constexpr uint16_t MSG_HELP_HISTORY = 204;
inline constexpr uint16_t MSG_HELP_IF = 205;
inline constexpr uint16_t MSG_HELP_LOADHIGH = 206;
inline constexpr uint16_t MSG_HELP_MD = 208;
inline constexpr uint16_t MSG_HELP_PATH = 209;
inline constexpr uint16_t MSG_HELP_PAUSE = 210;
inline constexpr uint16_t MSG_HELP_PROMPT = 211;
inline constexpr uint16_t MSG_HELP_PUSHD = 212;
inline constexpr uint16_t MSG_HELP_POPD = 213;
inline constexpr uint16_t MSG_HELP_DIRS = 214;
inline constexpr uint16_t MSG_HELP_RD = 215;
inline constexpr uint16_t MSG_HELP_REM = 216;
inline constexpr uint16_t MSG_HELP_REN = 217;
inline constexpr uint16_t MSG_HELP_SET = 218;
inline constexpr uint16_t MSG_HELP_SHIFT = 219;
inline constexpr uint16_t MSG_HELP_TIME = 220;
inline constexpr uint16_t MSG_HELP_TRUENAME = 221;
inline constexpr uint16_t MSG_HELP_TYPE = 222;
inline constexpr uint16_t MSG_HELP_VER = 223;
inline constexpr uint16_t MSG_HELP_VERIFY = 224;
inline constexpr uint16_t MSG_HELP_VOL = 226;
inline constexpr uint16_t MSG_HELP_QUESTION = 227;
inline constexpr uint16_t MSG_HELP_WHICH = 228;
inline constexpr uint16_t MSG_HELP_MEMORY = 229;

inline constexpr uint16_t MSG_COPY_PLUS_DESTINATION = 230;
inline constexpr uint16_t MSG_DEL_VERBOSE = 231;  // file name (string)

// One past the highest number the shell shows.
inline constexpr uint16_t MESSAGE_COUNT = 232;

// The numbers the shell uses, in order: the catalogue must hold a text for each.
inline constexpr uint16_t USED_MESSAGES[] = {
    1,   2,   3,   4,   5,   7,   8,   10,  12,  13,  14,  15,  16,  17,  18,  20,  21,  22,  23,  24,
    26,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,
    50,  51,  52,  54,  55,  56,  57,  60,  61,  62,  63,  64,  65,  66,  67,  68,  70,  74,  75,  76,
    77,  80,  83,  86,  88,  89,  90,  92,  94,  95,  96,  99,  100, 101, 102, 103, 104, 105, 106, 107,
    108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
    128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147,
    148, 149, 150, 151, 154, 156, 157, 158, 159, 160, 161, 163, 164, 165, 166, 167, 168, 169, 172, 173,
    174, 175, 176, 177, 178, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194,
    195, 196, 197, 198, 200, 201, 202, 203, 204, 205, 206, 208, 209, 210, 211, 212, 213, 214, 215, 216,
    217, 218, 219, 220, 221, 222, 223, 224, 226, 227, 228, 229, 230, 231,
};

// The choice messages, whose texts begin with a key table.
inline constexpr uint16_t CHOICE_MESSAGES[] = {109, 110, 111, 112, 113};

}  // namespace zorvane::shell
