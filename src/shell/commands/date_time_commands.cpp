// DATE and TIME.
#include "shell/commands/date_time_commands.hpp"

#include <string>

#include "platform/machine/verify.hpp"
#include "platform/machine/virtual_clock.hpp"

#include "shell/core/command_line.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dialogue/country_format.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

constexpr size_t MAX_REPLY = 39;

// An empty string passes, so text that the number parser has used up completely counts as having
// nothing left over.
bool only_white_space(const char* p) {
    for (; *p != 0; ++p)
        if (!is_white_space(*p)) return false;
    return true;
}

// One line from standard input, at most MAX_REPLY characters kept; empty at the end of input.
std::string read_reply(Shell& shell) {
    std::string line;
    read_input_line(shell, line, MAX_REPLY);
    return line;
}

// The /D and /T switch of both commands: never ask for a new date or time.
struct DateTimeOptions {
    bool never_ask = false;
};

// Both letters set the same field, so each command accepts either one: DATE /T and DATE /D act
// alike.
constexpr OptionRow<DateTimeOptions> DATE_TIME_OPTIONS[] = {
    {"D", &DateTimeOptions::never_ask},
    {"T", &DateTimeOptions::never_ask},
};

// The points where DATE and TIME differ; run_date_time holds the flow they share. The handlers
// fill this by position, so a reordered field must be reordered there too. A current_text without
// a value ends the command with status 1, and a false from set_from_text leads to invalid_message
// and another round.
struct DateTimeCommand {
    uint16_t show_message;
    std::optional<std::string> (*current_text)(DialogueContext&);
    void (*ask)(Shell&);
    uint16_t invalid_message;
    bool (*set_from_text)(Shell&, const char*);
};

void ask_date(Shell& shell) {
    const CountryInfo& info = shell.country.info;
    // Formats 0 to 2 are added to the first message number, so the three questions must stay
    // numbered consecutively in that order. A larger format falls back to 0, in step with
    // parse_date, which reads everything but 1 and 2 as month first.
    uint16_t question = uint16_t(MSG_ASK_DATE_MDY + (info.date_format <= 2 ? info.date_format : 0));
    std::string sep = info.date_separator;
    print_message(shell, question, sep, sep);
}

void ask_time(Shell& shell) { print_message(shell, MSG_ASK_TIME); }

uint16_t run_date_time(Shell& shell, std::string_view args, const DateTimeCommand& command) {
    DateTimeOptions options;
    // ask_date reads shell.country.info directly, so this has to come before the first question.
    ensure_country_info(shell);
    std::string text_buffer(args);
    const char* rest = text_buffer.c_str();
    if (OptionStatus status =
            scan_leading_options(shell, rest, option_table_handler(DATE_TIME_OPTIONS, options));
        status != OptionStatus::Ok)
        return command_status(status);
    const bool never_ask = options.never_ask;
    std::string reply = rest;
    trim_trailing_spaces(reply);
    bool have_text = !reply.empty();
    // With a date or time on the command line the current one is not shown, and the loop starts by
    // trying that text.
    if (!have_text) {
        auto current = command.current_text(shell);
        if (!current) return 1;
        print_message(shell, command.show_message, *current);
    }
    // Text from the command line gets one try; once it is refused, have_text is cleared and later
    // rounds read replies instead.
    for (;;) {
        if (!have_text) {
            if (never_ask) return 0;
            command.ask(shell);
            reply = read_reply(shell);
            // Checked before the reply is used, so that a break ends the command with 1 and the
            // reply sets nothing.
            if (check_break(shell, BreakCheck::Command)) return 1;
        }
        if (command.set_from_text(shell, reply.c_str())) return 0;
        error_message(shell, command.invalid_message);
        have_text = false;
    }
}

}  // namespace

// Parts that were not typed come from today's date, and record is written only for Valid. In
// format 0 the numbers 5 and 20 mean May 20; in format 1 they mean day 5 of month 20, which is
// Invalid.
DateParse parse_date(Shell& shell, const char* text, dos::Date& record) {
    uint16_t numbers[3] = {};
    int count = 0;
    const char* rest = parse_number_list(text, 3, &count, numbers);
    if (rest == nullptr || !only_white_space(rest) || count == 0) return DateParse::NotADate;
    dos::Date today = dos::get_date(shell).value_or(dos::Date{});
    uint32_t day = today.day, month = today.month, year = today.year;
    uint16_t format = country_info(shell).date_format;
    switch (count) {
        case 1: day = numbers[0]; break;
        case 2:
            if (format == 1) {
                day = numbers[0];
                month = numbers[1];
            } else {
                month = numbers[0];
                day = numbers[1];
            }
            break;
        default:
            if (format == 1) {
                day = numbers[0], month = numbers[1], year = numbers[2];
            } else if (format == 2) {
                year = numbers[0], month = numbers[1], day = numbers[2];
            } else {
                month = numbers[0], day = numbers[1], year = numbers[2];
            }
            break;
    }
    // Short years fall into 1980 to 2099: 79 becomes 2079, 80 becomes 1980 and 199 becomes 2099.
    // From 200 on the year is taken as typed and left to the check below.
    if (year < 80)
        year += 2000;
    else if (year < 200)
        year += 1900;
    // The calendar check is the clock's own, so that every date DOS would refuse is refused
    // here first.
    if (year > 0xFFFF || month > 12 || day > 31 ||
        !valid_dos_date(uint16_t(year), uint8_t(month), uint8_t(day)))
        return DateParse::Invalid;
    // The range test above must stay ahead of these casts: a typed month of 257 would otherwise
    // narrow to 1.
    record.day = uint8_t(day);
    record.month = uint8_t(month);
    record.year = uint16_t(year);
    // This is still today's weekday, not that of the typed date.
    record.weekday = today.weekday;
    return DateParse::Valid;
}

// Seconds and hundredths that were not typed stay 0 from the initialised array. Leftover text is
// tested before the count, so it gives NotATime even when no number was found.
TimeParse parse_time(Shell&, const char* text, dos::Time& record) {
    uint16_t numbers[4] = {};
    int count = 0;
    const char* p = parse_number_list(text, 4, &count, numbers);
    if (p == nullptr) return TimeParse::NotATime;
    int half = 0;  // -1 am, +1 pm
    char c = ascii_upper(*p);
    // The suffix is am, pm, a.m. or p.m. in either case. A lone a or p is not skipped, so the
    // white space test below refuses it.
    if (c == 'A' || c == 'P') {
        if (ascii_upper(p[1]) == 'M') {
            half = c == 'A' ? -1 : 1;
            p += 2;
        } else if (p[1] == '.' && ascii_upper(p[2]) == 'M' && p[3] == '.') {
            half = c == 'A' ? -1 : 1;
            p += 4;
        }
    }
    if (!only_white_space(p)) return TimeParse::NotATime;
    if (count == 0) return TimeParse::NoNumber;
    if (count == 1) return TimeParse::OneNumber;
    uint32_t hour = numbers[0], minute = numbers[1], second = numbers[2], hundredths = numbers[3];
    // 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13. 13 pm becomes 25 and fails the range
    // test, while 13 am stays 13.
    if (half < 0 && hour == 12) hour = 0;
    if (half > 0 && hour != 12) hour += 12;
    if (hour >= 24 || minute >= 60 || second >= 60 || hundredths > 99) return TimeParse::OutOfRange;
    record.hour = uint8_t(hour);
    record.minute = uint8_t(minute);
    record.second = uint8_t(second);
    record.hundredths = uint8_t(hundredths);
    return TimeParse::Valid;
}

bool set_date_from_text(Shell& shell, const char* text) {
    dos::Date record;
    switch (parse_date(shell, text, record)) {
        case DateParse::Valid: return dos::set_date(shell, record).ok();  // DOS may still refuse it
        case DateParse::NotADate: return true;
        case DateParse::Invalid: return false;
    }
    UNREACHABLE("a date parse outcome without a case");
}

// Stricter than the date: only a reply without numbers keeps the clock and ends the command. A
// single number, or text that is no time, returns false and so brings the error message.
bool set_time_from_text(Shell& shell, const char* text) {
    dos::Time record;
    switch (parse_time(shell, text, record)) {
        case TimeParse::Valid: return dos::set_time(shell, record).ok();
        case TimeParse::NoNumber: return true;
        case TimeParse::OneNumber:
        case TimeParse::NotATime:
        case TimeParse::OutOfRange: return false;
    }
    UNREACHABLE("a time parse outcome without a case");
}

uint16_t cmd_date(Shell& shell, std::string_view args) {
    return run_date_time(shell, args,
                         {MSG_CURRENT_DATE, date_text, ask_date, MSG_INVALID_DATE, set_date_from_text});
}

uint16_t cmd_time(Shell& shell, std::string_view args) {
    return run_date_time(shell, args,
                         {MSG_CURRENT_TIME, time_text, ask_time, MSG_INVALID_TIME, set_time_from_text});
}

}  // namespace zorvane::shell
