// The PC's clock: it starts at the host's local time and runs with host time, but setting
// the date or time moves only this clock, never the host's. Waits can run fast (for tests):
// then the clock jumps ahead instead of sleeping.
#pragma once

#include <cstdint>

namespace zorvane {

struct DateTime {
    uint16_t year;  // 1980..2099
    uint8_t month;  // 1..12
    uint8_t day;    // 1..31
    uint8_t hour, minute, second, hundredths;
    uint8_t weekday;  // 0 = Sunday
};

class VirtualClock {
public:
    VirtualClock();

    DateTime now() const;
    // false when the value is not a valid DOS date (1980-2099) or time.
    bool set_date(uint16_t year, uint8_t month, uint8_t day);
    bool set_time(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths);

    // BIOS timer ticks (18.2065 per second) since midnight of the virtual day.
    uint32_t ticks_since_midnight() const;

    // Lets virtual time pass: sleeps on the host, or with fast waits just moves ahead.
    void wait_milliseconds(uint32_t ms);
    void set_fast_waits(bool fast) { fast_waits_ = fast; }
    bool fast_waits() const { return fast_waits_; }

    // Virtual microseconds since the Unix epoch, in local time.
    int64_t local_microseconds() const;

private:
    int64_t offset_us_ = 0;  // virtual local time minus host local time
    bool fast_waits_ = false;
};

// Whether a date is a valid calendar date in the DOS range.
bool valid_dos_date(uint16_t year, uint8_t month, uint8_t day);

}  // namespace zorvane
