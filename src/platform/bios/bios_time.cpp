// INT 1Ah: the tick count (00h, 01h) and the real-time clock (02h-05h), all read from and
// written to the virtual clock.
#include "platform/bios/bios_time.hpp"

#include "platform/machine/bios_data.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

constexpr int64_t US_PER_DAY = int64_t(86400) * 1000000;

GuestAddress bda(uint16_t offset) { return {layout::BIOS_DATA_SEGMENT, offset}; }

int64_t day_of(const VirtualClock& clock) {
    int64_t us = clock.local_microseconds();
    return us >= 0 ? us / US_PER_DAY : (us - US_PER_DAY + 1) / US_PER_DAY;
}

}  // namespace

int bcd_to_number(uint8_t bcd) {
    if ((bcd & 0x0F) > 9 || (bcd >> 4) > 9) return -1;
    return (bcd >> 4) * 10 + (bcd & 0x0F);
}

uint8_t number_to_bcd(int value) { return uint8_t(((value / 10) % 10) << 4 | (value % 10)); }

BiosTime::BiosTime(GuestMemory& memory, VirtualClock& clock)
    : memory_(memory), clock_(clock), last_day_(day_of(clock)) {}

void BiosTime::install(Cpu& cpu) {
    GuestAddress entry =
        cpu.add_service(ServiceKind::Interrupt, "BIOS time", [this](Registers& r) { int1a(r); });
    memory_.write32(layout::ivt_entry(0x1A), far_pointer_value(entry));
    cpu.add_slice_handler([this] { refresh_tick_count(); });
    refresh_tick_count();
}

void BiosTime::refresh_tick_count() {
    int64_t day = day_of(clock_);
    if (day > last_day_) memory_.write8(bda(bios_data::TIMER_OVERFLOW), 1);
    last_day_ = day;
    memory_.write32(bda(bios_data::TIMER_TICKS), clock_.ticks_since_midnight());
}

void BiosTime::int1a(Registers& r) {
    switch (r.ah()) {
        case 0x00: {  // read the tick count; AL = midnight flag, which reading clears
            refresh_tick_count();
            uint32_t ticks = memory_.read32(bda(bios_data::TIMER_TICKS));
            r.cx = uint16_t(ticks >> 16);
            r.dx = uint16_t(ticks);
            r.set_al(memory_.read8(bda(bios_data::TIMER_OVERFLOW)));
            memory_.write8(bda(bios_data::TIMER_OVERFLOW), 0);
            return;
        }
        case 0x01: {  // set the tick count from CX:DX
            uint32_t ticks = uint32_t(r.cx) << 16 | r.dx;
            if (ticks >= TICKS_PER_DAY) return;
            // Hundredths rounded up, so that reading the count back gives the ticks set.
            int64_t hundredths = (int64_t(ticks) * 6553600 + 1193179) / 1193180;
            int64_t secs = hundredths / 100;
            clock_.set_time(uint8_t(secs / 3600), uint8_t(secs / 60 % 60), uint8_t(secs % 60),
                            uint8_t(hundredths % 100));
            memory_.write8(bda(bios_data::TIMER_OVERFLOW), 0);
            last_day_ = day_of(clock_);
            refresh_tick_count();
            return;
        }
        case 0x02: {  // read the real-time clock: CH hour, CL minute, DH second (BCD)
            DateTime t = clock_.now();
            r.set_ch(number_to_bcd(t.hour));
            r.set_cl(number_to_bcd(t.minute));
            r.set_dh(number_to_bcd(t.second));
            r.set_dl(0);  // no daylight saving
            r.set_carry(false);
            return;
        }
        case 0x03: {  // set the real-time clock's time
            int h = bcd_to_number(r.ch()), m = bcd_to_number(r.cl()), s = bcd_to_number(r.dh());
            bool ok = h >= 0 && m >= 0 && s >= 0 && clock_.set_time(uint8_t(h), uint8_t(m), uint8_t(s), 0);
            if (ok) {
                last_day_ = day_of(clock_);
                refresh_tick_count();
            }
            r.set_carry(!ok);
            return;
        }
        case 0x04: {  // read the real-time clock's date: CH century, CL year, DH month, DL day (BCD)
            DateTime t = clock_.now();
            r.set_ch(number_to_bcd(t.year / 100));
            r.set_cl(number_to_bcd(t.year % 100));
            r.set_dh(number_to_bcd(t.month));
            r.set_dl(number_to_bcd(t.day));
            r.set_carry(false);
            return;
        }
        case 0x05: {  // set the real-time clock's date
            int century = bcd_to_number(r.ch()), year = bcd_to_number(r.cl());
            int month = bcd_to_number(r.dh()), day = bcd_to_number(r.dl());
            bool ok = century >= 0 && year >= 0 && month >= 0 && day >= 0 &&
                      clock_.set_date(uint16_t(century * 100 + year), uint8_t(month), uint8_t(day));
            if (ok) last_day_ = day_of(clock_);
            r.set_carry(!ok);
            return;
        }
        default: r.set_carry(true); return;
    }
}

}  // namespace zorvane
