// Host times as DOS packs them in directory entries: date (year-1980)<<9 | month<<5 | day,
// time hours<<11 | minutes<<5 | seconds/2, in local time; clamped to 1980-2107.
#pragma once

#include <cstdint>
#include <ctime>

namespace zorvane {

struct DosDateTime {
    uint16_t date = 0x21;  // 1980-01-01
    uint16_t time = 0;
};

// A broken-down local time as DOS packs it.
inline DosDateTime to_dos_time(const tm& local) {
    int year = local.tm_year + 1900;
    if (year < 1980) return {};
    if (year > 2107) return {uint16_t((127 << 9) | (12 << 5) | 31), uint16_t((23 << 11) | (59 << 5) | 29)};
    DosDateTime d;
    d.date = uint16_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    d.time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return d;
}

inline DosDateTime to_dos_time(time_t t) {
    // The files of a directory often share their time to the second, and the conversion to
    // local time is much of the cost of a find next: the last one is kept.
    thread_local bool known = false;
    thread_local time_t known_time = 0;
    thread_local DosDateTime known_result;
    if (known && known_time == t) return known_result;
    tm local{};
    if (localtime_r(&t, &local) == nullptr) return {};
    known = true;
    known_time = t;
    known_result = to_dos_time(local);
    return known_result;
}

// Nothing valid (month 0, hour 24, ...) gives -1.
inline time_t from_dos_time(uint16_t date, uint16_t time) {
    tm local{};
    local.tm_year = ((date >> 9) & 0x7F) + 80;
    local.tm_mon = ((date >> 5) & 0x0F) - 1;
    local.tm_mday = date & 0x1F;
    local.tm_hour = (time >> 11) & 0x1F;
    local.tm_min = (time >> 5) & 0x3F;
    local.tm_sec = (time & 0x1F) * 2;
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday == 0 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 59)
        return -1;
    // As mktime, without its look at the host's time-zone file on every call: the offset
    // from UTC is the one local time has at that moment (asked twice, for a time next to a
    // change of the offset).
    time_t as_utc = timegm(&local);
    if (as_utc == -1) return -1;
    tm probe{};
    if (localtime_r(&as_utc, &probe) == nullptr) return -1;
    time_t t = as_utc - probe.tm_gmtoff;
    if (localtime_r(&t, &probe) == nullptr) return -1;
    return as_utc - probe.tm_gmtoff;
}

}  // namespace zorvane
