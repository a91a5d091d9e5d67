// The parse of an IF line's condition.
#include "shell/batch/if_parse.hpp"

#include "shell/batch/for_parse.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// The number after ERRORLEVEL as DOS reads it: every character up to the next delimiter
// counts as a digit, in 16-bit arithmetic, and the value is taken modulo 256.
uint8_t errorlevel_number(const char*& p) {
    uint16_t value = 0;
    // A character that is no digit still adds its code less that of "0": "1A" gives 1 * 10 + 17 =
    // 27, and "300" comes back as 44.
    for (; *p != 0 && !is_delimiter(*p); ++p) value = uint16_t(value * 10 + (uint8_t(*p) - '0'));
    return uint8_t(value);
}

}  // namespace

IfParse parse_if(const char* text) {
    IfParse parse;
    const char* p = text;
    parse.negate = match_keyword(p, "NOT", 3) == 1;
    const char* command = p;
    if (match_keyword(p, "EXIST", 5)) {
        if (*p == 0) {
            // The error returns leave the command offset at 0, so a caller must look at the
            // condition before using it.
            parse.condition = IfCondition::NoName;
            return parse;
        }
        const char* end = skip_word(p);
        parse.condition = IfCondition::Exist;
        parse.name.assign(p, end);
        command = end;
    } else if (match_keyword(p, "ERRORLEVEL", 10)) {
        if (*p == 0) {
            parse.condition = IfCondition::NoNumber;
            return parse;
        }
        parse.condition = IfCondition::ErrorLevel;
        parse.level = errorlevel_number(p);
        command = p;
    } else {
        const char* equals = find_word_end(p, "==");
        if (*equals == 0) {
            parse.condition = IfCondition::NoEquals;
            return parse;
        }
        parse.first.assign(p, equals);
        // Delimiters between the first string and "==" would otherwise count in the comparison.
        trim_trailing_delimiters(parse.first);
        const char* second = skip_delimiters(equals + 2);
        const char* second_end = find_word_end(second, nullptr);
        parse.condition = IfCondition::Compare;
        parse.second.assign(second, second_end);
        command = second_end;
    }
    // Relative to the text passed in; when nothing follows the condition it is the offset of the
    // closing NUL.
    parse.command = size_t(skip_delimiters(command) - text);
    return parse;
}

bool if_line_runs_for(const std::string& line) {
    const char* p = skip_delimiters(line.c_str());
    while (match_keyword(p, "IF", 2)) {
        // Each nested IF is parsed from its own start, so its command offset is added to this p,
        // not to the start of the line.
        IfParse parse = parse_if(p);
        if (parse.condition != IfCondition::Exist && parse.condition != IfCondition::ErrorLevel &&
            parse.condition != IfCondition::Compare)
            return false;
        p += parse.command;
    }
    // With no IF matched p still stands at the start, so a plain FOR line gives false.
    return p != skip_delimiters(line.c_str()) && after_for_keyword(p).has_value();
}

}  // namespace zorvane::shell
