// Country information from DOS, case mapping, file-name characters, date, time and number
// formatting, and the DATE and TIME commands. A native INT 21h hook stands in for the
// kernel's country and clock functions while a test body runs (to give other countries, a
// fixed clock, or none of them); the other calls go on to the kernel.
#include "shell/dialogue/country_format.hpp"
#include "shell/dialogue/current_directory.hpp"
#include "shell/dos/country_services.hpp"

#include <gtest/gtest.h>

#include "platform/machine/layout.hpp"
#include "shell/commands/date_time_commands.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/messages/resource_format.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

// The settings that tests vary; the defaults are those of USA.
struct FakeCountry {
    uint16_t date_format = 0;
    char date_separator = '-';
    char time_separator = ':';
    char decimal_separator = '.';
    uint8_t time_format = 0;
};

// One country for each date order. Only USA uses the 12-hour clock, and only GERMANY has a decimal
// comma.
const FakeCountry USA{0, '-', ':', '.', 0};
const FakeCountry GERMANY{1, '.', ':', ',', 1};
const FakeCountry JAPAN{2, '/', ':', '.', 1};

// The stand-in for the kernel's country and clock functions.
struct FakeDos {
    // Setting either switch to false makes that group of functions fail with carry set and AX = 1,
    // as on a DOS that lacks them.
    bool serve_country = true;
    bool serve_clock = true;
    FakeCountry country = USA;
    // Fields are day, month, year and weekday with Sunday as 0, so this is Tuesday, 22 December
    // 2026.
    dos::Date date{22, 12, 2026, 2};
    dos::Time time{9, 5, 7, 25};
    GuestAddress tables{};  // upper-case table, file-name table
    // Count the calls that set the clock, so a test can tell an untouched clock from one set to
    // the same value.
    int date_sets = 0, time_sets = 0;
    GuestAddress ivt = layout::ivt_entry(0x21);
    // The vector found at install, needed to pass calls on and to undo the hook.
    uint32_t kernel_vector = 0;

    // Builds the two tables in guest memory and then hooks INT 21h. The shell process must be
    // running, because the memory for the tables comes from DOS.
    void install(Shell& sh, DosKernel& kernel) {
        GuestMemory& m = kernel.memory();
        // 20h paragraphs are 512 bytes: the case table takes 130 bytes from offset 0, and the
        // file-name table starts at 100h.
        uint16_t seg = dos_alloc_block(sh, 0x20, ALLOC_FIRST_FIT);
        tables = GuestAddress{seg, 0};
        // Case table: 128 entries for 80h..FFh, mapping 82h to 90h.
        m.write16(tables, 128);
        // Every character first maps to itself. The entry for 82h is then at 2 + (82h - 80h),
        // behind the length word.
        for (uint16_t i = 0; i < 128; ++i) m.write8(tables.plus(uint16_t(2 + i)), uint8_t(0x80 + i));
        m.write8(tables.plus(2 + 2), 0x90);
        // File-name character table.
        GuestAddress f = tables.plus(0x100);
        // The length leaves out its own two bytes: 8 bytes of header fields plus 14 terminators
        // make 22.
        m.write16(f, 22);
        m.write8(f.plus(3), 0x01);
        m.write8(f.plus(4), 0xFF);
        m.write8(f.plus(6), 0x00);
        m.write8(f.plus(7), 0x20);
        const char terminators[] = ".\"/\\[]:|<>+=;,";
        // The closing zero of the C string is not a terminator character, hence the minus one here
        // and the shorter loop.
        m.write8(f.plus(9), uint8_t(sizeof terminators - 1));
        for (size_t i = 0; i + 1 < sizeof terminators; ++i)
            m.write8(f.plus(uint16_t(10 + i)), uint8_t(terminators[i]));

        // Must be read before the hook is written over it.
        kernel_vector = m.read32(ivt);
        GuestAddress hook =
            kernel.cpu().add_service(ServiceKind::Interrupt, "fake DOS", [this, &kernel, &m](Registers& r) {
                // A served call ends here with its results in the registers; the rest go on to the
                // kernel.
                if (serve(m, r)) return;
                uint32_t mine = m.read32(ivt);
                // The kernel's vector is put back while dos_call runs, so an INT 21h issued
                // through the vector in that time reaches the kernel and does not enter this hook
                // again.
                m.write32(ivt, kernel_vector);
                kernel.dos_call(r);
                m.write32(ivt, mine);
            });
        // Done last, when the tables are complete and the kernel's vector is saved.
        m.write32(ivt, far_pointer_value(hook));
    }

    // The kernel's own functions again, before the process ends.
    void remove(Shell& sh) { sh.memory().write32(ivt, kernel_vector); }

    // Returns true when the call was answered here, false when the kernel should handle it. A
    // failed call also counts as answered: its result is the carry flag with AX = 1.
    bool serve(GuestMemory& m, Registers& r) {
        r.set_carry(false);
        // Functions 2Ah to 2Dh get and set the date and the time.
        if (!serve_clock && (r.ah() >= 0x2A && r.ah() <= 0x2D)) {
            r.set_carry(true);
            r.ax = 1;
            return true;
        }
        switch (r.ah()) {
            case 0x2A:
                r.cx = date.year, r.set_dh(date.month), r.set_dl(date.day), r.set_al(date.weekday);
                return true;
            case 0x2B:
                ++date_sets;
                // The weekday is kept, not worked out from the new date. That is why expected
                // dates in the tests carry weekday 2 whatever the day.
                date = dos::Date{r.dl(), r.dh(), r.cx, date.weekday};
                r.set_al(0);
                return true;
            case 0x2C:
                r.set_ch(time.hour), r.set_cl(time.minute), r.set_dh(time.second), r.set_dl(time.hundredths);
                return true;
            case 0x2D:
                ++time_sets;
                time = dos::Time{r.ch(), r.cl(), r.dh(), r.dl()};
                r.set_al(0);
                return true;
            // Country information is answered below the switch, since its subfunctions share a
            // buffer.
            case 0x65: break;
            default: return false;
        }
        if (!serve_country) {
            r.set_carry(true);
            r.ax = 1;
            return true;
        }
        GuestAddress b{r.es, r.di};
        // ES:DI is the caller's buffer and CX its size. Clearing it first leaves a zero after each
        // one-character string written below.
        m.fill(b.linear(), 0, r.cx);
        m.write8(b, r.al());
        switch (r.al()) {
            case 0x01:
                // The country number and code page are fixed, so they stay 49 and 437 whichever
                // FakeCountry is in use.
                m.write16(b.plus(3), 49);
                m.write16(b.plus(5), 437);
                m.write16(b.plus(7), country.date_format);
                m.write8(b.plus(9), '$');
                m.write8(b.plus(14), ',');
                m.write8(b.plus(16), uint8_t(country.decimal_separator));
                m.write8(b.plus(18), uint8_t(country.date_separator));
                m.write8(b.plus(20), uint8_t(country.time_separator));
                m.write8(b.plus(24), country.time_format);
                m.write8(b.plus(29), ';');
                break;
            case 0x02:
            // Both case tables, for text and for file names, are the same one here. The far
            // pointer follows the subfunction number in byte 0.
            case 0x04: m.write32(b.plus(1), far_pointer_value(tables)); break;
            case 0x05: m.write32(b.plus(1), far_pointer_value(tables.plus(0x100))); break;
            // Other subfunctions fail the way DOS does for an invalid function.
            default: r.set_carry(true), r.ax = 1; break;
        }
        return true;
    }
};

MessageTexts country_texts() {
    // Most texts are their own number in angle brackets with the arguments inside, so expected
    // output shows which message was printed and with what. The weekday names start at 136 for
    // Sunday.
    return {{1, "<1:%s>"},       {3, "<3:%s>"},       {15, "<15:%c>"},   {17, "<17>"},
            {50, "<50>"},        {51, "<51>"},        {100, "<100:%s>"}, {101, "<101:%s%s>"},
            {102, "<102:%s%s>"}, {103, "<103:%s%s>"}, {104, "<104:%s>"}, {105, " pm"},
            {106, " am"},        {107, "<107>"},      {136, "Sun"},      {137, "Mon"},
            {138, "Tue"},        {139, "Wed"},        {140, "Thu"},      {141, "Fri"},
            {142, "Sat"}};
}

// A machine whose shell file carries the test messages and whose DOS answers come from the fake.
// Tests adjust the fake, call run, and read the output afterwards.
struct CountryMachine {
    explicit CountryMachine(std::string input = "") {
        // The code bytes are only filler; what matters is the message catalogue appended to them
        // as a resource.
        auto image = std::vector<uint8_t>(16, 0x90);
        append_resource(image, 0, 0, *build_catalogue(country_texts()));
        pc.write_file("SHELL.COM", image);
        // The lines the user will type, read by the prompts of DATE and TIME.
        pc.console().input = std::move(input);
    }
    // Runs body with the fake and the catalogue loaded.
    void run(const std::function<void(Shell&, FakeDos&)>& body) {
        pc.run([&](Shell& sh) {
            // Names the file written by the constructor and has to be set before the catalogue is
            // loaded.
            sh.comspec_path = "C:\\SHELL.COM";
            load_catalogue(sh);
            fake.install(sh, pc.kernel());
            // Restores the kernel's vector when the body ends, also if it leaves early through a
            // failed assertion, and while the shell process still exists.
            struct Removal {
                FakeDos& fake;
                Shell& sh;
                ~Removal() { fake.remove(sh); }
            } removal{fake, sh};
            body(sh, fake);
        });
    }
    std::string output() { return pc.console().output; }
    Machine pc;
    // Belongs to the machine so that settings can be changed before run. The hook keeps a pointer
    // to it.
    FakeDos fake;
};

TEST(Country, WithoutDosTablesTheFailureRulesApply) {
    CountryMachine m;
    m.fake.serve_country = false;
    m.run([&](Shell& sh, FakeDos&) {
        const CountryInfo& c = load_country_info(sh);
        // The record counts as loaded even though DOS refused; its fields then hold the fallback
        // values checked here.
        EXPECT_TRUE(c.loaded);
        EXPECT_EQ(c.date_format, 0);
        EXPECT_STREQ(c.date_separator, "");
        EXPECT_EQ(c.upcase_count, 0);
        // Without a table only the ASCII letters are converted, and 82h stays as it is.
        EXPECT_EQ(country_upcase(sh, 'a'), 'A');
        EXPECT_EQ(country_upcase(sh, 0x82), 0x82);
        EXPECT_EQ(country_filename_upcase(sh, 'z'), 'Z');
        EXPECT_TRUE(is_filename_char(sh, 'A'));
        EXPECT_TRUE(is_filename_char(sh, 0x82));
        EXPECT_FALSE(is_filename_char(sh, '+'));
        EXPECT_FALSE(is_filename_char(sh, ' '));
        // The separators are empty, so month, day and year run together: 12, 22, 2026.
        EXPECT_EQ(format_date(sh, 0, 2026, 12, 22), "12222026");
        EXPECT_EQ(format_time(sh, 0, 13, 5, 9, 7), " 1050970 pm");
    });
}

TEST(Country, FromDosTables) {
    CountryMachine m;
    m.run([&](Shell& sh, FakeDos&) {
        // Asking for the record loads it from DOS on first use.
        const CountryInfo& c = country_info(sh);
        EXPECT_EQ(c.country_id, 49);
        EXPECT_EQ(c.code_page, 437);
        EXPECT_STREQ(c.currency_symbol, "$");
        EXPECT_STREQ(c.list_separator, ";");
        EXPECT_EQ(c.upcase_count, 128);
        EXPECT_EQ(country_upcase(sh, 0x82), 0x90);
        EXPECT_EQ(country_upcase(sh, 0x81), 0x81);
        EXPECT_EQ(country_upcase(sh, 'q'), 'Q');
        EXPECT_EQ(country_filename_upcase(sh, 0x82), 0x90);
        struct Case {
            uint8_t c;
            bool allowed;
        };
        // The space and 10h fall in the excluded range 00h to 20h, and the punctuation is in the
        // terminator list. 82h is permitted because the range reaches FFh.
        const Case cases[] = {{'A', true},  {'~', true},   {0x82, true}, {' ', false}, {0x10, false},
                              {'+', false}, {'\\', false}, {',', false}, {'.', false}};
        for (const Case& k : cases) EXPECT_EQ(is_filename_char(sh, k.c), k.allowed) << int(k.c);
    });
}

TEST(Country, FromTheKernelsOwnTables) {
    CountryMachine m;
    // Calls the inner machine directly, past CountryMachine::run, so no hook is installed and the
    // kernel's own tables answer.
    m.pc.run([&](Shell& sh) {
        const CountryInfo& c = country_info(sh);
        EXPECT_TRUE(c.loaded);
        EXPECT_NE(c.upcase_count, 0);
        EXPECT_EQ(country_upcase(sh, 'q'), 'Q');
        EXPECT_EQ(country_filename_upcase(sh, 'z'), 'Z');
        EXPECT_TRUE(is_filename_char(sh, 'A'));
        EXPECT_FALSE(is_filename_char(sh, '+'));
        EXPECT_FALSE(is_filename_char(sh, ' '));
        auto d = dos::get_date(sh);
        ASSERT_TRUE(d);
        EXPECT_LE(d->weekday, 6);
    });
}

TEST(Country, DatesAndTimesFollowTheCountry) {
    struct Case {
        FakeCountry country;
        std::vector<std::string> expected;
    };
    // Expected texts are in the order of the calls below. On the 12-hour clock hour 0 shows as 12
    // am and 13 as 1 pm; the 24-hour countries get no suffix. A one-digit hour is padded with a
    // space.
    const Case cases[] = {
        {USA, {"12-22-2026", "12:05:09.70 am", "12:05:09.70a", "12:05 am", " 1:30:00 pm", "12:00:00.25 pm"}},
        {GERMANY, {"22.12.2026", " 0:05:09,70", " 0:05:09,70", " 0:05", "13:30:00", "12:00:00,25"}},
        {JAPAN, {"2026/12/22", " 0:05:09.70", " 0:05:09.70", " 0:05", "13:30:00", "12:00:00.25"}},
    };
    for (const Case& k : cases) {
        CountryMachine m;
        m.fake.country = k.country;
        m.run([&](Shell& sh, FakeDos&) {
            // A second argument of 1 shortens the suffix to one letter, and seconds of -1 leave
            // out everything after the minutes. Hundredths of 0 are not shown.
            std::vector<std::string> got = {
                format_date(sh, 0, 2026, 12, 22).value_or("?"),
                format_time(sh, 0, 0, 5, 9, 7).value_or("?"),
                format_time(sh, 1, 0, 5, 9, 7).value_or("?"),
                format_time(sh, 0, 0, 5, -1, 7).value_or("?"),
                format_time(sh, 0, 13, 30, 0, 0).value_or("?"),
                format_time(sh, 0, 12, 0, 0, 25).value_or("?"),
            };
            EXPECT_EQ(got, k.expected);
        });
    }
}

TEST(Country, TodayAndNowAndReload) {
    CountryMachine m;
    m.run([&](Shell& sh, FakeDos& fake) {
        EXPECT_EQ(date_text(sh), "Tue 12-22-2026");
        EXPECT_EQ(time_text(sh), " 9:05:07.25 am");
        // The record is kept until country_info_current is cleared (CHCP, a program).
        fake.country = GERMANY;
        EXPECT_EQ(time_text(sh), " 9:05:07.25 am");
        // Marks the record as out of date, so the next call asks DOS again and picks up the German
        // settings for time and date alike.
        sh.country.current = false;
        EXPECT_EQ(time_text(sh), " 9:05:07,25");
        EXPECT_EQ(date_text(sh), "Tue 22.12.2026");
    });
}

TEST(Country, ClockFailureShowsOutOfMemory) {
    CountryMachine m;
    m.fake.serve_clock = false;
    m.run([&](Shell& sh, FakeDos&) {
        EXPECT_FALSE(date_text(sh));  // a kernel without a clock
        EXPECT_FALSE(time_text(sh));
    });
    // Each failed call prints message 17 once and returns no text.
    EXPECT_EQ(m.output(), "<17><17>");
}

TEST(Country, GroupedNumbers) {
    struct Case {
        uint32_t value;
        const char* text;
    };
    // Covers both sides of each group boundary: 999 has no separator, 100000 has none in front,
    // and 4294967295 is the largest 32-bit value.
    const Case cases[] = {{0, "0"},
                          {7, "7"},
                          {999, "999"},
                          {1000, "1,000"},
                          {1234567, "1,234,567"},
                          {4294967295u, "4,294,967,295"},
                          {100000, "100,000"}};
    for (const Case& c : cases) EXPECT_EQ(format_number_grouped(c.value), c.text) << c.value;
}

TEST(Country, GroupedNumbersBeyond32BitsWithSeparator) {
    struct Case {
        uint64_t value;
        const char* separator;
        const char* text;
    };
    // An empty separator falls back to the comma. 4294967296 is the first value that needs more
    // than 32 bits, and the 20 digits below it are the 64-bit maximum.
    const Case cases[] = {{0, ".", "0"},
                          {999, ".", "999"},
                          {1000, ".", "1.000"},
                          {4294967296ull, ",", "4,294,967,296"},
                          {7516192767ull, ".", "7.516.192.767"},
                          {18446744073709551615ull, ",", "18,446,744,073,709,551,615"},
                          {1234567, "", "1,234,567"},
                          {1234567, "'", "1'234'567"}};
    for (const Case& c : cases) EXPECT_EQ(format_number_grouped(c.value, c.separator), c.text) << c.value;
}

TEST(Country, CurrentDrive) {
    CountryMachine m;
    m.run([&](Shell& sh, FakeDos&) {
        // A drive is given as a letter in either case or as a number counted from 1 for A:.
        EXPECT_EQ(change_drive(sh, 'c'), 0);
        EXPECT_EQ(change_drive(sh, 3), 0);  // drive number 3 = C:
        EXPECT_EQ(change_drive(sh, 'q'), 1);
    });
    // Only the missing drive prints a message, and it names the letter in upper case.
    EXPECT_EQ(m.output(), "<15:Q>");
}

TEST(DateTime, ParseDate) {
    struct Case {
        FakeCountry country;
        const char* text;
        DateParse result;
        dos::Date date;  // when valid
    };
    // The country sets the order of the numbers, and missing ones come from today's date, so "5"
    // is 5 December 2026. Years below 80 get 2000 added and those from 80 to 199 get 1900, so 199
    // means 2099. 2100 is not a leap year. 67536 is 65536 + 2000 and must not pass as 2000 by
    // losing its upper bits.
    const Case cases[] = {
        {GERMANY, "24.12.03", DateParse::Valid, {24, 12, 2003, 2}},
        {GERMANY, "5", DateParse::Valid, {5, 12, 2026, 2}},
        {USA, "2-29-2000", DateParse::Valid, {29, 2, 2000, 2}},
        {USA, "2-29-2024", DateParse::Valid, {29, 2, 2024, 2}},
        {USA, "2-29-2023", DateParse::Invalid, {}},
        {USA, "2-29-2100", DateParse::Invalid, {}},
        {USA, "2-31-2026", DateParse::Invalid, {}},
        {USA, "1-1-79", DateParse::Valid, {1, 1, 2079, 2}},
        {USA, "1-1-80", DateParse::Valid, {1, 1, 1980, 2}},
        {USA, "1-1-199", DateParse::Valid, {1, 1, 2099, 2}},
        {USA, "1-1-200", DateParse::Invalid, {}},
        {USA, "1-1-1979", DateParse::Invalid, {}},
        {USA, "13-1-2000", DateParse::Invalid, {}},
        {USA, "3-4", DateParse::Valid, {4, 3, 2026, 2}},
        {JAPAN, "2001/2/3", DateParse::Valid, {3, 2, 2001, 2}},
        {USA, "", DateParse::NotADate, {}},
        {USA, "tomorrow", DateParse::NotADate, {}},
        {USA, "1-1-2000x", DateParse::NotADate, {}},
        {USA, "1-1-67536", DateParse::Invalid, {}},
    };
    for (const Case& c : cases) {
        CountryMachine m;
        m.fake.country = c.country;
        m.run([&](Shell& sh, FakeDos&) {
            dos::Date d;
            EXPECT_EQ(parse_date(sh, c.text, d), c.result) << c.text;
            // For the other results the content of d is not part of the check.
            if (c.result == DateParse::Valid) {
                EXPECT_EQ(d.day, c.date.day) << c.text;
                EXPECT_EQ(d.month, c.date.month) << c.text;
                EXPECT_EQ(d.year, c.date.year) << c.text;
            }
        });
    }
}

TEST(DateTime, ParseTime) {
    struct Case {
        const char* text;
        TimeParse result;
        dos::Time time;
    };
    // Missing parts are 0, and 12 am is hour 0 while 12 pm stays 12. Hours above 12 do not go with
    // pm. 256 must be refused and not wrap to 0 in a byte. The suffix needs its m, so "1:30p" is
    // no time at all.
    const Case cases[] = {
        {"1:30pm", TimeParse::Valid, {13, 30, 0, 0}},
        {"1:30 p.m.", TimeParse::Valid, {13, 30, 0, 0}},
        {"13:30", TimeParse::Valid, {13, 30, 0, 0}},
        {"12:00am", TimeParse::Valid, {0, 0, 0, 0}},
        {"12:00PM", TimeParse::Valid, {12, 0, 0, 0}},
        {"23:59:59.99", TimeParse::Valid, {23, 59, 59, 99}},
        {"13:00pm", TimeParse::OutOfRange, {}},
        {"12", TimeParse::OneNumber, {}},
        {"256:00", TimeParse::OutOfRange, {}},
        {"10:60", TimeParse::OutOfRange, {}},
        {"1:2:3.100", TimeParse::OutOfRange, {}},
        {"", TimeParse::NoNumber, {}},
        {"pm", TimeParse::NoNumber, {}},
        {"1:30p", TimeParse::NotATime, {}},
        {"noon", TimeParse::NotATime, {}},
        {"123456:00", TimeParse::NotATime, {}},
    };
    for (const Case& c : cases) {
        CountryMachine m;
        m.run([&](Shell& sh, FakeDos&) {
            dos::Time t;
            EXPECT_EQ(parse_time(sh, c.text, t), c.result) << c.text;
            if (c.result == TimeParse::Valid) {
                EXPECT_EQ(t.hour, c.time.hour) << c.text;
                EXPECT_EQ(t.minute, c.time.minute) << c.text;
                EXPECT_EQ(t.second, c.time.second) << c.text;
                EXPECT_EQ(t.hundredths, c.time.hundredths) << c.text;
            }
        });
    }
}

TEST(DateTime, DateCommand) {
    struct Case {
        const char* args;
        const char* input;
        uint16_t status;
        const char* output;
        dos::Date date;
    };
    // /T only shows the date. Without arguments the command shows it and prompts, the prompt
    // carrying the two date separators. An empty answer keeps the date; an impossible one prints
    // message 50 and prompts again. A valid argument sets the date silently, an invalid one leads
    // to the prompt, and a bad switch returns 1.
    const Case cases[] = {
        {"/T", "", 0, "<100:Tue 12-22-2026>", {22, 12, 2026, 2}},
        {"/d", "", 0, "<100:Tue 12-22-2026>", {22, 12, 2026, 2}},
        {"", "1-2-2001\r\n", 0, "<100:Tue 12-22-2026><101:-->", {2, 1, 2001, 2}},
        {"", "", 0, "<100:Tue 12-22-2026><101:-->", {22, 12, 2026, 2}},
        {"", "2-31-2026\r\n3-1-2026\r\n", 0, "<100:Tue 12-22-2026><101:--><50><101:-->", {1, 3, 2026, 2}},
        {"7-4-2000", "", 0, "", {4, 7, 2000, 2}},
        {"2-30-2000", "", 0, "<50><101:-->", {22, 12, 2026, 2}},
        {"/T:x", "", 1, "<3:T>", {22, 12, 2026, 2}},
        {"/Q", "", 1, "<1:Q>", {22, 12, 2026, 2}},
    };
    for (const Case& c : cases) {
        // A new machine for each case, so a date set by one case does not reach the next.
        CountryMachine m(c.input);
        m.run([&](Shell& sh, FakeDos& fake) {
            EXPECT_EQ(cmd_date(sh, c.args), c.status) << c.args;
            EXPECT_EQ(fake.date.day, c.date.day) << c.args;
            EXPECT_EQ(fake.date.month, c.date.month) << c.args;
            EXPECT_EQ(fake.date.year, c.date.year) << c.args;
        });
        EXPECT_EQ(m.output(), c.output) << c.args;
    }
}

TEST(DateTime, TimeCommand) {
    struct Case {
        const char* args;
        const char* input;
        const char* output;
        dos::Time time;
        // How many times the clock must have been set; 0 proves that a refused or empty answer
        // never reached DOS.
        int sets;
    };
    // A lone "12" is not accepted as a time: message 51 and the prompt follow, and the empty line
    // then leaves the clock alone. In the fourth case the argument and "x" are both refused before
    // 6:7 is set. The answer "pm" has no number and ends the command like an empty line, without
    // message 51.
    const Case cases[] = {
        {"/t", "", "<104: 9:05:07.25 am>", {9, 5, 7, 25}, 0},
        {"1:30pm", "", "", {13, 30, 0, 0}, 1},
        {"12", "\r\n", "<51><107>", {9, 5, 7, 25}, 0},
        {"13:00pm", "x\r\n6:7\r\n", "<51><107><51><107>", {6, 7, 0, 0}, 1},
        {"", "pm\r\n", "<104: 9:05:07.25 am><107>", {9, 5, 7, 25}, 0},
    };
    for (const Case& c : cases) {
        CountryMachine m(c.input);
        m.run([&](Shell& sh, FakeDos& fake) {
            // The status is 0 in all these cases, including those where the user gave up without
            // setting a time.
            EXPECT_EQ(cmd_time(sh, c.args), 0) << c.args;
            EXPECT_EQ(fake.time.hour, c.time.hour) << c.args;
            EXPECT_EQ(fake.time.minute, c.time.minute) << c.args;
            EXPECT_EQ(fake.time_sets, c.sets) << c.args;
        });
        EXPECT_EQ(m.output(), c.output) << c.args;
    }
}

}  // namespace
}  // namespace zorvane::shell
