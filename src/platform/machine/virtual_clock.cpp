// The virtual clock over the host's local time.
#include "platform/machine/virtual_clock.hpp"

#include <sys/time.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace zorvane {

namespace {

constexpr int64_t US_PER_DAY = int64_t(86400) * 1000000;

// Seconds are shifted by tm_gmtoff, the host zone's offset east of UTC with daylight saving
// included, so dividing the result by a day yields local days.
int64_t host_local_us() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &local);
    return (int64_t(secs) + local.tm_gmtoff) * 1000000 + tv.tv_usec;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts a leap day at the end of the year. For 1980-01-01,
    // y becomes 1979, era 4, yoe 379, doy 306 and doe 138732, giving 3652 days.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

}  // namespace

bool valid_dos_date(uint16_t year, uint8_t month, uint8_t day) {
    // The month must be checked before it indexes the table below.
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
    static const uint8_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    uint8_t limit = uint8_t(days[month - 1] + (month == 2 && leap ? 1 : 0));
    return day <= limit;
}

VirtualClock::VirtualClock() = default;

int64_t VirtualClock::local_microseconds() const { return host_local_us() + offset_us_; }

DateTime VirtualClock::now() const {
    int64_t us = local_microseconds();
    int64_t days = us / US_PER_DAY;
    int64_t in_day = us % US_PER_DAY;
    // Civil date from days since the epoch.
    int64_t z = days + 719468;
    // The inverse of days_from_civil: an era is 400 years or 146097 days, and doe is the day
    // within it.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days counted so far, so that the division by 365 gives the year of the
    // era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month 0 is March here. A doy of 306 gives mp 10, so d is 1 and m is 1: the first of January.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so the calendar year is one
    // higher.
    y += m <= 2;
    DateTime t{};
    t.year = uint16_t(y);
    t.month = uint8_t(m);
    t.day = uint8_t(d);
    t.hour = uint8_t(in_day / 3600000000);
    t.minute = uint8_t(in_day / 60000000 % 60);
    t.second = uint8_t(in_day / 1000000 % 60);
    t.hundredths = uint8_t(in_day / 10000 % 100);
    t.weekday = uint8_t((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

bool VirtualClock::set_date(uint16_t year, uint8_t month, uint8_t day) {
    if (!valid_dos_date(year, month, day)) return false;
    // The time of day is carried over, so a new date leaves it running on.
    int64_t in_day = local_microseconds() % US_PER_DAY;
    int64_t target = days_from_civil(year, month, day) * US_PER_DAY + in_day;
    offset_us_ += target - local_microseconds();
    return true;
}

bool VirtualClock::set_time(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths) {
    if (hour > 23 || minute > 59 || second > 59 || hundredths > 99) return false;
    int64_t us = local_microseconds();
    // Cutting back to midnight keeps the virtual date while the time changes.
    int64_t day_start = us - us % US_PER_DAY;
    int64_t target =
        day_start + ((int64_t(hour) * 60 + minute) * 60 + second) * 1000000 + int64_t(hundredths) * 10000;
    offset_us_ += target - us;
    return true;
}

uint32_t VirtualClock::ticks_since_midnight() const {
    // Multiplying before dividing keeps the fraction, and a full day's product still fits in 64
    // bits. Noon gives 786520 ticks.
    int64_t in_day = local_microseconds() % US_PER_DAY;
    // 1193180 / 65536 ticks per second.
    return uint32_t(in_day * 1193180 / (int64_t(65536) * 1000000));
}

void VirtualClock::wait_milliseconds(uint32_t ms) {
    if (fast_waits_) {
        // The jump stays in the offset, so later readings include it just as if the time had
        // passed.
        offset_us_ += int64_t(ms) * 1000;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace zorvane
