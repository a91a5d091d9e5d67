// Country formatting of dates, times and numbers.
#include "shell/dialogue/country_format.hpp"

#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/far_strings.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

// Turns dates, times and numbers into display text. format_date and format_time make sure the
// country settings are loaded and then take order and separators from them, while date_text and
// time_text feed them the DOS clock and report an error if any step gives nothing. Weekday names
// and am/pm designators come from the message catalogue. Number grouping does not consult the
// country settings; its caller supplies the separator.
template <typename... Args>
std::string printf_text(DialogueContext& shell, std::string_view format, const Args&... args) {
    auto packed = make_format_args(args...);
    return format_message(format, packed, guest_far_strings(shell.memory()));
}

}  // namespace

std::optional<std::string> format_date(DialogueContext& shell, uint16_t, uint16_t year, uint16_t month,
                                       uint16_t day) {
    ensure_country_info(shell);
    const CountryInfo& info = shell.country.info;
    std::string sep = info.date_separator;
    // The country's code picks the order: 0 month first, 1 day first, 2 year first. With "-" as
    // separator, 7 March 2024 gives 03-07-2024 for code 0. Another code gives an empty string,
    // which callers take as success.
    switch (info.date_format) {
        case 0: return printf_text(shell, "%.2u%s%.2u%s%02u", month, sep, day, sep, year);
        case 1: return printf_text(shell, "%02u%s%02u%s%02u", day, sep, month, sep, year);
        case 2: return printf_text(shell, "%02u%s%02u%s%02u", year, sep, month, sep, day);
        default: return std::string();
    }
}

std::optional<std::string> format_time(DialogueContext& shell, uint16_t flags, uint16_t hour, uint16_t minute,
                                       int second, uint16_t hundredths) {
    ensure_country_info(shell);
    const CountryInfo& info = shell.country.info;
    bool twelve_hour = (info.time_format & 1) == 0;
    bool pm = false;
    if (twelve_hour) {
        // The half of the day is settled before the hour changes: 0 becomes 12 am, 12 stays 12 pm
        // and 13 becomes 1 pm.
        pm = hour >= 12;
        if (pm) hour = uint16_t(hour - 12);
        if (hour == 0) hour = 12;
    }
    std::string sep = info.time_separator;
    std::string text = printf_text(shell, "%2u%s%02u", hour, sep, minute);
    if (second >= 0) {
        text += printf_text(shell, "%s%02u", sep, uint16_t(second));
        if (hundredths != 0) {
            text += printf_text(shell, "%s%-2u", std::string(info.decimal_separator), hundredths);
            for (size_t i = text.size(); i > 0 && text[i - 1] == ' '; --i) text[i - 1] = '0';
        }
    }
    if (twelve_hour) {
        auto designator = fetch_message(shell, pm ? MSG_PM : MSG_AM);
        if (!designator) return std::nullopt;
        // The short form takes the first character that is not white space; the full form keeps
        // the message's own spacing.
        if (flags & 1) {
            size_t first = designator->text.find_first_not_of(" \t\r\n\v\f");
            if (first != std::string::npos) text += designator->text[first];
        } else {
            text += designator->text;
        }
    }
    return text;
}

std::optional<std::string> date_text(DialogueContext& shell) {
    std::optional<std::string> text;
    // The weekday limit keeps the message number within the seven names, which follow each other
    // from Sunday (0).
    if (auto d = dos::get_date(shell); d && d->weekday <= 6) {
        auto date = format_date(shell, 0, d->year, d->month, d->day);
        auto weekday = fetch_message(shell, uint16_t(MSG_WEEKDAY_SUNDAY + d->weekday));
        if (date && weekday) text = weekday->text + " " + *date;
    }
    if (!text) error_message(shell, MSG_OUT_OF_MEMORY);
    return text;
}

std::optional<std::string> time_text(DialogueContext& shell) {
    std::optional<std::string> text;
    if (auto t = dos::get_time(shell))
        text = format_time(shell, 0, t->hour, t->minute, t->second, t->hundredths);
    if (!text) error_message(shell, MSG_OUT_OF_MEMORY);
    return text;
}

std::string format_number_grouped(uint32_t value) { return format_number_grouped(uint64_t(value), ","); }

std::string format_number_grouped(uint64_t value, std::string_view separator) {
    if (separator.empty()) separator = ",";
    std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three, except at the
        // front: 1234567 is split at i = 1 and i = 4, giving 1,234,567.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

}  // namespace zorvane::shell
