// INT 21h date, time and verify flag: the date and time are the virtual clock's, so that
// setting them never touches the host's clock.
#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"

namespace zorvane {

DosError DosKernel::int21_get_date(Registers& r) {  // AH=2Ah
    DateTime t = clock_->now();
    r.cx = t.year;
    r.set_dh(t.month);
    r.set_dl(t.day);
    r.set_al(t.weekday);
    return DosError::None;
}

DosError DosKernel::int21_set_date(Registers& r) {  // AH=2Bh
    r.set_al(clock_->set_date(r.cx, r.dh(), r.dl()) ? 0x00 : 0xFF);
    return DosError::None;
}

DosError DosKernel::int21_get_time(Registers& r) {  // AH=2Ch
    DateTime t = clock_->now();
    r.set_ch(t.hour);
    r.set_cl(t.minute);
    r.set_dh(t.second);
    r.set_dl(t.hundredths);
    return DosError::None;
}

DosError DosKernel::int21_set_time(Registers& r) {  // AH=2Dh
    r.set_al(clock_->set_time(r.ch(), r.cl(), r.dh(), r.dl()) ? 0x00 : 0xFF);
    return DosError::None;
}

DosError DosKernel::int21_set_verify(Registers& r) {  // AH=2Eh
    memory_.write8(kernel_data::at(kernel_data::VERIFY_FLAG), r.al() ? 1 : 0);
    return DosError::None;
}

DosError DosKernel::int21_get_verify(Registers& r) {  // AH=54h
    r.set_al(memory_.read8(kernel_data::at(kernel_data::VERIFY_FLAG)));
    return DosError::None;
}

}  // namespace zorvane
