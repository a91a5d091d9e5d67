// INT 2Fh, the multiplex interrupt: the services the PC offers there (the XMS driver's
// detection); every other call returns with its registers unchanged.
#include "platform/dos/kernel.hpp"

namespace zorvane {

void DosKernel::multiplex(Registers& r) {
    if (xms_) xms_->multiplex(r);
}

}  // namespace zorvane
