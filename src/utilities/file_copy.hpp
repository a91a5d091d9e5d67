// Copying one file so that nothing is lost: the bytes go to a new file beside the target,
// which takes the target's name (in one step, replacing an old file) only once complete.
#pragma once

#include <optional>
#include <string>

#include "utilities/utility.hpp"

namespace zorvane::utilities {

// Copies source to target with its date and time; nothing on success, else what went
// wrong as a message ("Insufficient disk space for X"). On a failure the target is as it
// was and no temporary file is left.
std::optional<std::string> copy_complete(UtilityContext& u, const std::string& source,
                                         const std::string& target);

}  // namespace zorvane::utilities
