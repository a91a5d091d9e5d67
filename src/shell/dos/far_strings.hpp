// The reader of the far strings (%Fs) of messages from guest memory.
#pragma once

#include "platform/machine/guest_memory.hpp"
#include "shell/text/message_format.hpp"

namespace zorvane::shell {

// Reads far strings from memory (which must outlive the reader), never beyond the end of
// their segment nor of guest memory.
FarStringReader guest_far_strings(const GuestMemory& memory);

}  // namespace zorvane::shell
