// Boots the virtual PC with the host options and runs its first program.
#pragma once

#include "host/host_options.hpp"

namespace zorvane {

// Returns the host exit status: the first program's exit code (or, for a shell, the status
// it reports), or 2 when it could not be started.
int run_virtual_pc(const HostOptions& options);

}  // namespace zorvane
