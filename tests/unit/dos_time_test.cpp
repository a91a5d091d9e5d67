// DOS packed dates and times to host times and back, in a zone with summer time: the same
// instant as the C library's own conversion of local time gives, on both sides of a
// change of the offset.
#include "platform/dos/dos_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zorvane {
namespace {

// Runs the body with the process's time zone set to `zone`, then puts the old one back.
template <typename Body>
void in_zone(const char* zone, Body body) {
    const char* old = std::getenv("TZ");
    std::string saved = old != nullptr ? old : "";
    setenv("TZ", zone, 1);
    tzset();
    body();
    if (old != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

uint16_t dos_date(int year, int month, int day) {
    return uint16_t(((year - 1980) << 9) | (month << 5) | day);
}
uint16_t dos_time(int hour, int minute, int second) {
    return uint16_t((hour << 11) | (minute << 5) | (second / 2));
}

TEST(DosTime, LocalTimesGiveTheInstantMktimeGives) {
    struct Case {
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {1980, 1, 1, 0, 0, 0},    {1999, 12, 31, 23, 59, 58}, {2024, 2, 29, 12, 30, 10},
        {2024, 3, 31, 1, 59, 58}, {2024, 3, 31, 3, 0, 0},     {2024, 7, 1, 8, 0, 0},
        {2024, 10, 27, 1, 0, 0},  {2024, 10, 27, 3, 30, 0},   {2107, 12, 31, 23, 59, 58},
    };
    in_zone("Europe/Berlin", [&] {
        for (const Case& c : cases) {
            tm local{};
            local.tm_year = c.year - 1900;
            local.tm_mon = c.month - 1;
            local.tm_mday = c.day;
            local.tm_hour = c.hour;
            local.tm_min = c.minute;
            local.tm_sec = c.second;
            local.tm_isdst = -1;
            time_t expected = mktime(&local);
            time_t got =
                from_dos_time(dos_date(c.year, c.month, c.day), dos_time(c.hour, c.minute, c.second));
            EXPECT_EQ(got, expected) << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                     << c.minute;
            DosDateTime back = to_dos_time(got);
            EXPECT_EQ(back.date, dos_date(c.year, c.month, c.day));
            EXPECT_EQ(back.time, dos_time(c.hour, c.minute, c.second));
        }
    });
}

TEST(DosTime, ImpossibleFieldsGiveMinusOne) {
    EXPECT_EQ(from_dos_time(dos_date(2024, 0, 1), 0), -1);
    EXPECT_EQ(from_dos_time(dos_date(2024, 13, 1), 0), -1);
    EXPECT_EQ(from_dos_time(dos_date(2024, 1, 0), 0), -1);
    EXPECT_EQ(from_dos_time(dos_date(2024, 1, 1), dos_time(24, 0, 0)), -1);
    EXPECT_EQ(from_dos_time(dos_date(2024, 1, 1), dos_time(0, 60, 0)), -1);
}

}  // namespace
}  // namespace zorvane
