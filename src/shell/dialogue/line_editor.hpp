// The command-line editor: one line read key by key, echoed and edited on the text screen,
// with the template keys, history recall and file-name completion. The editor itself only
// keeps the line and decides what each key does; everything it reads, writes and asks goes
// through an EditorConsole, which the shell binds to DOS and the BIOS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/dialogue/keyboard.hpp"

namespace zorvane::shell {

// Key codes: a character 01h-FFh, or KEY_EXTENDED + the scan code of an extended key
// (Ctrl-C is KEY_CTRL_C).
inline constexpr uint16_t KEY_CTRL_A = 0x01;
inline constexpr uint16_t KEY_CTRL_D = 0x04;
inline constexpr uint16_t KEY_CTRL_E = 0x05;
inline constexpr uint16_t KEY_BACKSPACE = 0x08;
inline constexpr uint16_t KEY_CTRL_K = 0x0B;
inline constexpr uint16_t KEY_CTRL_U = 0x15;
inline constexpr uint16_t KEY_CTRL_W = 0x17;
inline constexpr uint16_t KEY_TAB = 0x09;
inline constexpr uint16_t KEY_ENTER = 0x0D;
inline constexpr uint16_t KEY_ESC = 0x1B;
inline constexpr uint16_t KEY_F1 = 0x13B;
inline constexpr uint16_t KEY_F3 = 0x13D;
inline constexpr uint16_t KEY_F5 = 0x13F;
inline constexpr uint16_t KEY_F7 = 0x141;
inline constexpr uint16_t KEY_F8 = 0x142;
inline constexpr uint16_t KEY_F9 = 0x143;
inline constexpr uint16_t KEY_HOME = 0x147;
inline constexpr uint16_t KEY_UP = 0x148;
inline constexpr uint16_t KEY_LEFT = 0x14B;
inline constexpr uint16_t KEY_RIGHT = 0x14D;
inline constexpr uint16_t KEY_END = 0x14F;
inline constexpr uint16_t KEY_DOWN = 0x150;
inline constexpr uint16_t KEY_INS = 0x152;
inline constexpr uint16_t KEY_DEL = 0x153;
inline constexpr uint16_t KEY_ALT_F7 = 0x16E;
inline constexpr uint16_t KEY_CTRL_LEFT = 0x173;
inline constexpr uint16_t KEY_CTRL_RIGHT = 0x174;

// A place on the screen, 0-based.
struct ScreenPosition {
    int column = 0;
    int row = 0;
};

struct ScreenSize {
    int columns = 80;
    int rows = 25;
};

// The normal (underline) cursor while inserting, the solid (block) one while overwriting.
enum class EditCursor : uint8_t { Normal, Solid };

// A directory entry that completion found: its name and attribute byte.
struct FoundName {
    std::string name;
    uint8_t attribute = 0;
};

// What the editor needs from the shell and the console.
class EditorConsole {
public:
    virtual ~EditorConsole() = default;
    // The next key; nothing when the input has ended.
    virtual std::optional<uint16_t> read_key() = 0;
    // Whether another key is already waiting.
    virtual bool key_waiting() = 0;
    // Whether a break (Ctrl-C, Ctrl-Break) is pending; asking clears it.
    virtual bool take_break() = 0;
    // Text to standard output (a line feed goes out as CR LF).
    virtual void write(std::string_view text) = 0;
    virtual ScreenPosition cursor() = 0;
    virtual void set_cursor(ScreenPosition position) = 0;
    virtual ScreenSize screen_size() = 0;
    virtual void set_cursor_shape(EditCursor shape) = 0;
    virtual void beep() = 0;
    virtual bool echo_on() = 0;
    virtual void set_echo_on() = 0;
    virtual void print_prompt() = 0;
    virtual std::optional<std::string> history_get(int relative) = 0;
    virtual void history_add(const std::string& line) = 0;
    virtual void history_clear() = 0;
    // One line of the numbered history list (F7), and the question for a number (F9).
    virtual void show_history_line(int number, const std::string& line) = 0;
    virtual void ask_line_number() = 0;
    // Asked before a listing of more names than fit on the screen: whether to show them.
    virtual bool confirm_listing(size_t count) = 0;
    // The entries that a search pattern finds (hidden and system entries not included).
    virtual std::vector<FoundName> find_names(const std::string& pattern) = 0;
    // One cell of the match listing (message 133) with its text.
    virtual void show_match_cell(const std::string& text) = 0;
};

struct EditedLine {
    std::string text;
    bool input_ended = false;    // the input ended before Enter; text is what was typed
    bool end_requested = false;  // Ctrl-D on an empty line: the user wants the shell to end
};

// Reads one line of at most max_length characters (254 for the command line).
EditedLine read_edited_line(EditorConsole& console, size_t max_length);

// The text-only half of the first Tab: the word at the end of the line, its directory part
// and the pattern to search for, and the completed line for the names found.
struct CompletionWord {
    std::string directory;    // up to and including the last "\" or ":"
    std::string pattern;      // the word with "*" or "*.*" behind it
    bool lower_case = false;  // the line ends in a lower-case letter
    size_t word_start = 0;
};
CompletionWord completion_word(std::string_view line);

// Whether an entry completes and lists as a directory: the directory bit, with no
// attribute beside it but the archive bit.
bool completes_as_directory(uint8_t attribute);

struct Completion {
    std::string line;     // the line with the word replaced, at most max_length characters
    bool unique = false;  // false: ambiguous or cut short, the editor beeps
    bool found = false;   // false: no entry matched; the line is unchanged
};
Completion complete_line(std::string_view line, const std::vector<FoundName>& names, size_t max_length);

}  // namespace zorvane::shell
