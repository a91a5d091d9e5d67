// CHOICE: asks for one key of a set and ends with the key's place in the set as its exit
// code, for the menus of batch files (IF ERRORLEVEL). With /T a default is taken when no
// key comes in time. Keys come through DOS, so a pipe, a key script or the keyboard can
// answer.
#include <algorithm>

#include "shell/dos/bios_calls.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

constexpr uint8_t FAILED = 255;
constexpr uint8_t CTRL_C = 0x03;
constexpr uint8_t CTRL_Z = 0x1A;
constexpr unsigned MAX_TIMEOUT_SECONDS = 99;
// How long one wait for a key lasts while a timeout runs.
constexpr uint32_t POLL_MILLISECONDS = 50;
constexpr uint32_t HUNDREDTHS_PER_DAY = 24u * 60 * 60 * 100;

constexpr std::string_view USAGE =
    "Waits for a key among a set of choices; the exit code is the key's place in the set.\n"
    "\n"
    "CHOICE [/C[:]choices] [/N] [/S] [/T[:]c,nn] [text]\n"
    "\n"
    "  /C[:]choices  the keys allowed (YN when not given)\n"
    "  /N            the choices and the ? are not shown after the text\n"
    "  /S            the keys are told apart by their case\n"
    "  /T[:]c,nn     choice c is taken after nn seconds (0 to 99) without a key\n"
    "  text          the question shown\n"
    "\n"
    "The exit code is 1 for the first choice, 2 for the second and so on; 0 when the\n"
    "question was broken off with Ctrl-C, 255 on an error.\n";

struct Settings {
    std::string choices = "YN";
    bool show_choices = true;
    bool case_sensitive = false;
    std::optional<char> default_choice;
    unsigned timeout_seconds = 0;
    std::string text;
};

uint32_t hundredths_of_day(const shell::dos::Time& t) {
    return ((uint32_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

// Hundredths of a second on the clock: the day's, which start again at midnight.
uint32_t clock_now(UtilityContext& u) {
    auto t = shell::dos::get_time(u);
    return t ? hundredths_of_day(*t) : 0;
}

bool same_key(const Settings& s, char a, char b) {
    return s.case_sensitive ? a == b : shell::ascii_upper(a) == shell::ascii_upper(b);
}

// The key's place in the choices, from 1; 0 when it is none of them.
uint8_t place_of(const Settings& s, char key) {
    for (size_t i = 0; i < s.choices.size(); ++i)
        if (same_key(s, s.choices[i], key)) return uint8_t(i + 1);
    return 0;
}

// Parses "c,nn" of /T.
bool parse_timeout(std::string_view value, Settings& s) {
    if (value.size() < 3 || value[1] != ',') return false;
    std::string_view digits = value.substr(2);
    if (digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    unsigned seconds = 0;
    for (char c : digits) seconds = seconds * 10 + unsigned(c - '0');
    if (seconds > MAX_TIMEOUT_SECONDS) return false;
    s.default_choice = value[0];
    s.timeout_seconds = seconds;
    return true;
}

// The settings of the command line, or the exit code of a bad one (after saying why).
std::optional<uint8_t> parse_settings(UtilityContext& u, const CommandLine& line, Settings& s) {
    for (const Switch& sw : line.switches) {
        if (auto v = switch_value(sw, 'C')) {
            if (v->empty()) {
                complain(u, "CHOICE: the choices are missing; the form is /C[:]choices\n");
                return FAILED;
            }
            s.choices = *v;
        } else if (switch_is(sw, "N")) {
            s.show_choices = false;
        } else if (switch_is(sw, "S")) {
            s.case_sensitive = true;
        } else if (auto t = switch_value(sw, 'T')) {
            if (!parse_timeout(*t, s)) {
                complain(u, "CHOICE: the timeout's form is /T[:]c,nn (nn from 0 to 99 seconds)\n");
                return FAILED;
            }
        } else {
            invalid_switch(u, sw);
            return FAILED;
        }
    }
    for (size_t i = 0; i < s.choices.size(); ++i) {
        uint8_t c = uint8_t(s.choices[i]);
        if (c <= ' ' || c == CTRL_Z || place_of(s, s.choices[i]) != i + 1) {
            complain(u, "CHOICE: the choices must be different keys that can be shown\n");
            return FAILED;
        }
    }
    if (!s.case_sensitive)
        for (char& c : s.choices) c = shell::ascii_upper(c);
    if (s.default_choice && place_of(s, *s.default_choice) == 0) {
        complain(u, "CHOICE: the timeout's default is not one of the choices\n");
        return FAILED;
    }
    for (const std::string& word : line.words) {
        if (!s.text.empty()) s.text += ' ';
        s.text += unquote(word);
    }
    return std::nullopt;
}

std::string prompt_of(const Settings& s) {
    std::string prompt = s.text;
    if (s.show_choices) {
        if (!prompt.empty()) prompt += ' ';
        prompt += '[';
        for (size_t i = 0; i < s.choices.size(); ++i) {
            if (i > 0) prompt += ',';
            prompt += s.choices[i];
        }
        prompt += "]?";
    }
    return prompt;
}

// Waits for a key while the timeout runs: true when one can be read, false when the time
// is up.
bool key_before(UtilityContext& u, uint32_t start, uint32_t hundredths) {
    for (;;) {
        if (shell::dos::input_waiting(u)) return true;
        uint32_t now = clock_now(u);
        uint32_t gone = (now + HUNDREDTHS_PER_DAY - start) % HUNDREDTHS_PER_DAY;
        if (gone >= hundredths) return false;
        if (!shell::bios::wait_milliseconds(u, POLL_MILLISECONDS)) {
            // Without the BIOS wait the clock is polled; DOS lets other work run meanwhile.
            continue;
        }
    }
}

// The answer: the key's place, 0 after a Ctrl-C the batch file went on from.
uint8_t ask(UtilityContext& u, const Settings& s) {
    say(u, prompt_of(s));
    uint32_t start = clock_now(u);
    uint32_t limit = s.timeout_seconds * 100;
    for (;;) {
        if (s.default_choice && !key_before(u, start, limit)) {
            say(u, std::string(1, s.choices[place_of(s, *s.default_choice) - 1]) + "\n");
            return place_of(s, *s.default_choice);
        }
        auto key = shell::dos::read_char_checked(u);
        if (!key) {
            complain(u,
                     "\nCHOICE: the keys cannot be read: " + std::string(dos_error_text(key.error())) + "\n");
            return FAILED;
        }
        if (*key == 0) {
            // An extended key: its scan code follows, and it is no choice.
            if (!shell::dos::read_char_checked(u)) return FAILED;
            shell::bios::beep(u);
            continue;
        }
        if (*key == CTRL_C) {
            // DOS has asked about the break, and the batch file goes on.
            say(u, "\n");
            return 0;
        }
        uint8_t place = place_of(s, char(*key));
        if (place != 0) {
            say(u, std::string(1, s.choices[place - 1]) + "\n");
            return place;
        }
        if (*key == CTRL_Z) {
            // The input has ended: no key can come any more.
            if (s.default_choice) {
                say(u, std::string(1, s.choices[place_of(s, *s.default_choice) - 1]) + "\n");
                return place_of(s, *s.default_choice);
            }
            say(u, "\n");
            complain(u, "CHOICE: the input ended before a choice was made\n");
            return FAILED;
        }
        shell::bios::beep(u);
    }
}

}  // namespace

uint8_t choice_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return 0;
    }
    Settings s;
    if (auto failed = parse_settings(u, line, s)) return *failed;
    return ask(u, s);
}

}  // namespace zorvane::utilities
