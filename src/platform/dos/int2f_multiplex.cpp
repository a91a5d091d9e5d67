// INT 2Fh, the multiplex interrupt: the services the PC offers there (the XMS driver's
// detection); every other call returns with its registers unchanged.
#include "platform/dos/kernel.hpp"

namespace zorvane {

void DosKernel::multiplex(Registers& r) {
    bool answered = xms_ && xms_->multiplex(r);
    if (!answered && logging_all()) {
        std::fprintf(config_.log, "INT 2Fh AX=%04Xh: nothing answered, registers unchanged\n", r.ax);
        std::fflush(config_.log);
    }
}

}  // namespace zorvane
